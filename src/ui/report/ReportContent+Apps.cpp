/*
 * Shows the list of recorded apps with its filter field, and the page of one app chosen from it.
 * The filter text lives in the shared state: the field writes it, and appList reads it to pick the
 * rows. A page is looked up by bundle identifier and drawn with the same card as the AI apps,
 * under a button that leads back to the list.
 */
#include "base/Unicode.h"
#include "ui/kit/Kit.h"
#include "ui/report/ReportContent.h"

namespace halvorin {

namespace {

using AppListRow = WeeklyReport::AppListRow;

// Tags beyond this number are folded into one "+n" pill.
constexpr qsizetype tagLimit = 2;
const QString noAppMatches = QStringLiteral("No app matches the filter.");

QString tagHelp(const QString& tag)
{
    static const QHash<QString, QString> help = {
        {"Sensitive access", "Can read all files, control the Mac, record the screen or read typing."},
        {"AI", "An AI app or agent from Halvorin's list."},
        {"Used camera, mic or screen", "Used the camera, microphone or screen this week."},
        {"Not used lately", "Not opened for 30 days or more."},
    };
    // A tag without an explanation gets its own text as the tooltip.
    return help.value(tag, tag);
}

View appTagPill(const QString& tag)
{
    return Pill(tag, tag == "AI" ? Tone::ok : Tone::plain).small().tooltip(tagHelp(tag)).key(tag);
}

View appLine(const AppListRow& app)
{
    // With five tags, two are drawn as pills and the other three become "+3", with their names in
    // the tooltip. With two or fewer this list is empty and the extra pill is left out.
    const QStringList moreTags = app.tags.mid(tagLimit);
    const auto morePill = [&] {
        return Pill("+" + QString::number(moreTags.size()), Tone::plain).small().tooltip(moreTags.join(", "));
    };
    return HStack(10,
        {
            AppIcon(app.path, app.name, 22, true),
            AppName(app.name).medium().tooltip(ShownName::cleaned(app.name)),
            forEach(app.tags.mid(0, tagLimit), appTagPill),
            when(!moreTags.isEmpty(), morePill),
            Spacer(12),
            Text(app.detail).size(12).color(Brand::textSecondary).fixedSize(),
            Symbol("chevron.right").size(9).bold().color(Brand::textFaint),
        })
        .lineLimit(1)
        .padding(16, 8);
}

// The name can be copied for every app; the identifier and the Finder entry appear only when the
// app has them. Each action holds its own copy of the text or path, so the menu does not depend on
// the row.
std::vector<MenuItem> appRowMenu(const AppListRow& app, const ReportActions& actions)
{
    std::vector<MenuItem> items{{"Copy name", std::bind_front(actions.copyText, ShownName::cleaned(app.name))}};
    if (!app.bundleID.isEmpty())
        items.push_back({"Copy identifier", std::bind_front(actions.copyText, ShownName::cleaned(app.bundleID))});
    if (app.path)
        items.push_back({"Show in Finder", std::bind_front(actions.reveal, *app.path)});
    return items;
}

// Escape does the same as a click.
View allAppsButton(Action showList)
{
    const View label = HStack(4, {Symbol("chevron.left").size(10).bold(), Text("All apps")})
                           .size(12.5)
                           .medium()
                           .color(Brand::accent)
                           .padding(6, 0)
                           .height(24);
    return Button(label, HoverStyle{6}, std::move(showList)).shortcut(Qt::Key_Escape);
}

} // namespace

View ReportContent::appList() const
{
    const QString& filter = *m_state->appFilter;
    // Without a filter no name is matched, so none has to be made ready to show.
    std::vector<AppListRow> apps;
    // Names are matched in the cleaned form that the tooltip and "Copy name" use, not as recorded.
    std::ranges::copy_if(report().appList, std::back_inserter(apps), [&](const AppListRow& app) {
        return filter.isEmpty() || Unicode::containsIgnoringCase(ShownName::cleaned(app.name), filter);
    });

    const FilterField field{
        .prompt = "Filter apps",
        .text = filter,
        .onChange = [state = m_state](const QString& text) { state->appFilter.set(text); },
        .clearable = false,
    };
    const auto row = [*this](const AppListRow& app, size_t index) {
        const View button = Button(appLine(app), HoverStyle{}, std::bind_front(openApp(), app.bundleID));
        return VStack(0, {when(index > 0, Divider(Brand::faintLine)), button.contextMenu(appRowMenu(app, actions()))});
    };
    // Must be worked out before the list is built, which moves `apps` away. It stays empty without
    // a filter, so a result is reported only when the user has narrowed the list.
    const QString status = filter.isEmpty() ? QString()
        : apps.empty()                      ? noAppMatches
                                            : counted(std::ssize(apps), "app");
    // An empty result has two causes: nothing is recorded at all, or the filter matches none of
    // the recorded apps.
    const View list = apps.empty() ? emptyNote(report().appList.empty() ? "No apps recorded yet." : noAppMatches)
                                   : LazyList(std::move(apps), &AppListRow::id, row).outlinedBox(10);
    return VStack(Align::leading, 16, {field, list}).accessibilityStatus(status);
}

// What the appPage action returns takes precedence; the report's AI app details are searched only
// when it has nothing. The result is empty if neither knows the app.
std::optional<AIAppState> ReportContent::selectedAppPage(const MacText& bundleID) const
{
    if (auto page = actions().appPage(bundleID))
        return page;
    const auto listed = std::ranges::find(report().aiDetails, bundleID, &AIAppState::bundleID);
    return listed == report().aiDetails.end() ? std::nullopt : std::optional(*listed);
}

View ReportContent::appPageContent(const MacText& bundleID) const
{
    const std::optional<AIAppState> page = selectedAppPage(bundleID);
    // The way back is there whether or not a page was found. Passing no change limit makes the
    // card show all changes, unlike the cards in the AI apps section.
    return VStack(Align::leading, 14,
        {
            allAppsButton(showSection(Section::apps)),
            page ? appCard(*page, std::nullopt).outlinedBox(10)
                 : emptyNote("Halvorin has nothing recorded about this app yet."),
        })
        .defaultFocus();
}

} // namespace halvorin
