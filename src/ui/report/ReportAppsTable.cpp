/*
 * Draws the report's most active apps as a header, one line per app and an optional footer. The
 * header and the app lines both fill a Line, and its inColumns lays out the cells, so one set of
 * widths serves them all. body() decides once whether the destination column is shown and passes
 * that choice to the header, the rows and the spoken labels, which have to agree.
 */
#include "ui/report/ReportAppsTable.h"

#include "ui/kit/Kit.h"
#include "ui/report/ReportTable.h"

namespace halvorin {

namespace {

using AppRow = WeeklyReport::AppRow;

/// One line of the table, the header's included.
struct Line {
    View app;
    View camera;
    View mic;
    View screen;
    View destination;
    View newAccess;

    View inColumns(bool withDestination) const
    {
        // Each branch needs as many widths as cells, in the same order. Without the destination
        // the remaining columns get larger shares.
        const View cells = withDestination
            ? Grid({1.4, 0.55, 0.55, 0.55, 1.4, 1.3}, 12, {app, camera, mic, screen, destination, newAccess})
            : Grid({1.8, 0.6, 0.6, 0.6, 1.5}, 12, {app, camera, mic, screen, newAccess});
        return cells.lineLimit(1).height(20).padding(16, 0);
    }
};

View header(bool withDestination)
{
    const Line titles{Text("Most active apps"), Text("Camera"), Text("Mic"), Text("Screen"), Text("Top destination"),
        Text("New access")};
    return titles.inColumns(withDestination)
        .size(11.5)
        .semibold()
        .color(Brand::textSecondary)
        .padding(0, 9)
        .background(Brand::tableHeaderFill);
}

View countCell(int count)
{
    // A zero is drawn as the placeholder that also marks a missing destination or no new access.
    return Text(count == 0 ? AppRow::nothing : QString::number(count)).tabular().color(Brand::textBody);
}

View newAccessCell(const AppRow& app)
{
    if (app.newAccess == AppRow::nothing)
        return Text(app.newAccess).size(12).color(Brand::textSecondary);
    return Pill(app.newAccess, app.needsReview ? Tone::warn : Tone::plain).maxWidth(unlimited);
}

/// The row as one sentence that names each column with its figure: "Meet: camera 2, microphone 2, screen 0, no new
/// access".
QString spokenRow(const AppRow& app, bool withDestination)
{
    const auto count = [](const QString& column, int count) { return column + " " + QString::number(count); };
    QStringList cells{count("camera", app.camera), count("microphone", app.mic), count("screen", app.screen)};
    // The destination is spoken only when its column is drawn, so that the sentence matches what
    // is on screen.
    if (withDestination)
        cells.append(app.destination == AppRow::nothing ? "no top destination" : "top destination " + app.destination);
    cells.append(app.newAccess == AppRow::nothing ? "no new access" : "new access " + app.newAccess);
    return ShownName::withName(app.name, ": " + cells.join(", ")).text();
}

// The result is filled by position, so the cells must keep the order of Line's fields. The
// destination cell is built even if inColumns then leaves it out.
Line appLine(const AppRow& app, const std::optional<MacText>& path)
{
    return {
        HStack(
            8, {AppIcon(path, app.name, 20, true), AppName(app.name).medium().tooltip(ShownName::cleaned(app.name))}),
        countCell(app.camera),
        countCell(app.mic),
        countCell(app.screen),
        Text(app.destination).size(11.5).monospaced().color(Brand::textSecondary),
        newAccessCell(app),
    };
}

} // namespace

View ReportAppsTable::body() const
{
    // One app with a destination is enough to show the column, even if the report has no
    // connections. With neither, the column would hold nothing but placeholders.
    const bool withDestination = report.hasConnections
        || std::ranges::any_of(report.apps, [](const AppRow& app) { return app.destination != AppRow::nothing; });
    const auto row = [&](const AppRow& app) {
        // The path and the right to open a page come from the full app list. An app that is not in
        // it still gets its line, but without a path and with an empty action, and `listed` must
        // not be dereferenced then.
        const auto listed = std::ranges::find(report.appList, app.bundleID.key(), &WeeklyReport::AppListRow::id);
        const bool hasPage = listed != report.appList.end();
        const View line = appLine(app, hasPage ? listed->path : std::nullopt)
                              .inColumns(withDestination)
                              .padding(0, 8)
                              .accessibilityLabel(spokenRow(app, withDestination));
        return TableRow(line, hasPage ? Action(std::bind_front(open, app.bundleID)) : Action()).key(app.id());
    };
    const View unused =
        EmptyNote("No camera, microphone or screen use recorded this week.").fillWidth().padding(16, 12);
    // With 8 rows out of 23 apps the footer reads "Show all 23 apps"; with 8 out of 8, or without
    // a showAll action, there is none.
    const bool hasMore = showAll && std::ssize(report.apps) < report.allAppsCount;

    return VStack(0,
        {
            header(withDestination),
            when(report.apps.empty(), TableRow(unused)),
            forEach(report.apps, row),
            when(hasMore, TableFooter("Show all " + QString::number(report.allAppsCount) + " apps", showAll)),
        })
        .outlinedBox(10);
}

} // namespace halvorin
