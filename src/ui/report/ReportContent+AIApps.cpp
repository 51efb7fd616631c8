/*
 * Draws the AI apps in two forms: a short box with a few rows, and a full list of cards. Both work
 * on a copy of the report's data and move the entries that need attention to the front, leaving
 * the report's own order alone. The cards come from appCard, which also serves the page of a
 * single app.
 */
#include "ui/aiapps/AIAppDetail.h"
#include "ui/kit/Kit.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

namespace {

using AIRow = WeeklyReport::AIRow;

constexpr size_t aiRowLimit = 4;
constexpr size_t cardChangeLimit = 5;

View aiAppIcon(const AIRow& row, const std::vector<AIAppState>& pages)
{
    // An app without an entry in `pages` falls back to the plain app icon, drawn from the row's
    // own path and name.
    const auto page = std::ranges::find(pages, row.bundleID, &AIAppState::bundleID);
    return page == pages.end() ? AppIcon(row.path, row.name, 28, false) : View(AIAppIcon{*page, 28});
}

View aiAppRow(const AIRow& row, const View& icon, Action open)
{
    const View texts = VStack(Align::leading, 1,
        {
            StyledText(
                {{ShownName::isolated(row.name), Brand::textPrimary, Weight::semibold, true}, {" · " + row.can}}),
            Text(row.detail).size(11.5).monospaced(row.detailIsHost),
        });
    const View label =
        HStack(10, {icon, texts.color(Brand::textSecondary).lineLimit(1), Spacer(0), Pill(row.status, row.tone)});
    return VStack(0,
        {
            Divider(Brand::faintLine),
            Button(label.padding(0, 9), HoverStyle{6}, std::move(open)).accessibilityHint("Opens this app's page"),
        })
        .key(row.id());
}

} // namespace

View ReportContent::aiAppsBox() const
{
    // A copy, since the rows are reordered and cut below.
    std::vector<AIRow> rows = report().aiApps;
    // Warnings move up before the cut, so that the limit drops them last. The partition is stable:
    // with six rows of which the second and the sixth warn, the box shows 2, 6, 1, 3.
    std::ranges::stable_partition(rows, [](const AIRow& row) { return row.tone == Tone::warn; });
    // Taken before the cut, because the button names the full number: six apps give four rows and
    // "Show all 6 AI apps", while four apps give no button.
    const size_t count = rows.size();
    // Without the minimum, a list shorter than the limit would be padded with empty rows.
    rows.resize(std::min(count, aiRowLimit));

    const View header = HStack(defaultSpacing,
        {SectionLabel("AI apps"), Spacer(), Text("what each one can do").size(11.5).color(Brand::textSecondary)});
    const auto row = [this](const AIRow& row) {
        return aiAppRow(row, aiAppIcon(row, report().aiDetails), std::bind_front(openApp(), row.bundleID));
    };
    const View showAll =
        Button("Show all " + QString::number(count) + " AI apps", LinkButtonStyle{}, showSection(Section::aiApps));

    return VStack(Align::leading, 0,
        {
            header.padding({.bottom = 6}),
            when(rows.empty(), EmptyNote("No AI apps found on this Mac.").padding(0, 10).fillWidth()),
            forEach(rows, row),
            when(count > aiRowLimit, Group({Divider(Brand::faintLine), showAll.fillWidth().padding(0, 3)})),
        })
        .padding({.left = 16, .right = 16, .top = 14, .bottom = 6})
        .fill(Align::top)
        .outlinedBox(10);
}

View ReportContent::aiAppsContent() const
{
    std::vector<AIAppState> apps = report().aiDetails;
    if (apps.empty())
        return emptyNote("No AI apps or command-line agents found on this Mac.");
    // Flagged apps come first, and each part keeps the report's order.
    std::ranges::stable_partition(apps, &AIAppState::flagged);

    // Holds a copy of this view rather than a pointer to it, so a card can be built after this
    // call has returned.
    const auto card = [*this](const AIAppState& app) {
        return appCard(app, cardChangeLimit)
            .background(app.flagged ? Brand::attentionFill : Brand::clear)
            .outlinedBox(10);
    };
    return LazyList(std::move(apps), &AIAppState::id, card, 16);
}

// Without a change limit the card gets the app's own number of changes as its limit, so none is
// held back. The review action keeps a pointer to the navigation object, which must outlive the
// card.
View ReportContent::appCard(const AIAppState& app, std::optional<size_t> changeLimit) const
{
    const AIAppDetailBody page{
        .app = app,
        .changeLimit = changeLimit.value_or(app.changes.size()),
        .review = std::bind_front(&ReportNavigation::openAlert, &navigation()),
        .reveal = actions().reveal,
    };
    return View(page).padding(18, 16).fillWidth();
}

} // namespace halvorin
