/*
 * Lays out the AI-apps window: a header with the filter, the list of apps, and the page of the
 * shown one. Typing in the filter and pressing a row only write to `AIAppsChoice`; `body` then
 * derives everything from it, first the visible apps and then the shown one among them. The list
 * and the page therefore agree on which app is selected.
 */
#include "ui/aiapps/AIAppsContent.h"

#include "base/Unicode.h"
#include "engine/Fmt.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace halvorin {

namespace {

// Used both as the text of the empty pane and as the status for accessibility.
const QString noMatch = QStringLiteral("No app matches the filter");

View header(AIAppsChoice& choice, const Action& openReport)
{
    const FilterField filter{
        .prompt = "Filter",
        .text = *choice.filter,
        .onChange = [&choice](const QString& text) { choice.filter.set(text); },
        .width = 150,
        .clearable = false,
        .label = "Filter AI apps",
    };
    const View report = Button("Weekly Report", LinkButtonStyle{.inset = true}, openReport);
    return WindowHeader{.title = "AI apps", .trailing = HStack(8, {when(bool(openReport), report), filter})};
}

// Name and subtitle may be cut to one line, so the tooltip repeats both. The dot is clear when
// nothing is flagged, which keeps its place in the row.
View appRow(const AIAppState& app, bool selected, Action select, std::vector<MenuItem> menu)
{
    const View texts =
        VStack(Align::leading, 1, {AppName(app.name).semibold(), Text(app.sub).size(11.5).color(Brand::textSecondary)});
    const View label =
        HStack(9, {AIAppIcon{app, 30}, texts, Spacer(0), Dot(app.flagged ? Brand::amber : Brand::clear, 7)});
    return Button(label.lineLimit(1).padding(8, 7), HoverStyle{7, selected}, std::move(select))
        .tooltip(ShownName::cleaned(app.name) + " · " + app.sub)
        .accessibilitySelected(selected)
        .accessibilityValue(app.flagged ? "Needs review" : "")
        .contextMenu(std::move(menu))
        .key(app.id());
}

// `total` counts the apps before filtering, so the number does not change while the user types.
View listColumn(size_t total, const View& rows)
{
    const View count =
        Text("On this Mac · " + QString::number(total)).size(11.5).semibold().color(Brand::textSecondary);
    return VStack(Align::leading, 2,
        {
            count.padding({.left = 18, .right = 18, .top = 2, .bottom = 6}),
            ScrollView(VStack(2, {rows}).padding(10, 0)),
        })
        .padding(0, 14)
        .width(200)
        .background(Brand::chromeBackground);
}

// With `hasApps` the filter has hidden them all, and the explanation about supported apps is left
// out.
View emptyState(bool hasApps)
{
    const View explanation =
        Text("Halvorin looks for known AI apps and command-line agents, such as Claude, ChatGPT, Cursor, Claude Code "
             "and Gemini CLI. When one is installed, it appears here with what it can do.");
    return VStack(6,
        {
            Text(hasApps ? noMatch : "No AI apps found on this Mac").size(15).semibold(),
            when(!hasApps, explanation.color(Brand::textSecondary).maxWidth(340, Align::center)),
        })
        .textAlignment(TextAlignment::center)
        .fill();
}

} // namespace

std::vector<AIAppState> AIAppsChoice::visible(std::vector<AIAppState> apps) const
{
    // Matches the cleaned name, the same text that the row's tooltip shows, and not the stored
    // one.
    std::erase_if(apps, [this](const AIAppState& app) {
        return !Unicode::containsIgnoringCase(ShownName::cleaned(app.name), *filter);
    });
    // Stable, so each group keeps its order: with B and D flagged, A, B, C, D becomes B, D, A, C.
    std::ranges::stable_partition(apps, &AIAppState::flagged);
    return apps;
}

// The result points into `visible`, so it is valid only as long as that vector is alive and
// unchanged.
const AIAppState* AIAppsChoice::shown(const std::vector<AIAppState>& visible) const
{
    if (visible.empty())
        return nullptr;
    // Without a selection, or when the filter hides the selected app, nothing matches and the
    // first one is shown. The selection itself is not changed, so its app returns when the filter
    // lets it through.
    const auto selected =
        std::ranges::find_if(visible, [this](const AIAppState& app) { return app.bundleID == *selection; });
    return selected == visible.end() ? &visible.front() : &*selected;
}

View AIAppsContent::body() const
{
    const std::vector<AIAppState> visible = choice.visible(apps);
    const AIAppState* shown = choice.shown(visible);
    // An app's menu offers what its page does, which depends on the files that the window sees.
    const auto shownIndex = shown ? std::optional(size_t(shown - visible.data())) : std::nullopt;
    // The rows work on a copy of `visible`, where a pointer into the original would match nothing;
    // hence the index. `choice` is captured by reference, because pressing a row must write to the
    // window's own.
    const View rows =
        Reader([visible, shownIndex, &choice = choice, review = review, reveal = reveal](const ViewContext& context) {
            return forEach(visible, [&](const AIAppState& app, size_t index) {
                return appRow(
                    app, index == shownIndex, [&choice, key = app.bundleID] { choice.selection.set(key); },
                    AIAppActions(app, review, reveal, context.files));
            });
        });
    const View pane = shown ? AIAppDetail{*shown, review, reveal} : emptyState(!apps.empty());
    // Empty without a filter, so the status speaks only of filtering: either that nothing matches
    // or how many apps are left.
    const QString status = choice.filter->isEmpty() ? QString()
        : visible.empty()                           ? noMatch
                                                    : counted(std::ssize(visible), "app");
    return VStack(0, {header(choice, openReport), HStack(0, {listColumn(apps.size(), rows), VerticalDivider(), pane})})
        .background(Brand::windowBackground)
        .accessibilityStatus(status);
}

} // namespace halvorin
