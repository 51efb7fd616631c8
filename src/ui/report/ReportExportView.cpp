/*
 * Draws one block of the exported week at a fixed width. body() passes the view to content(),
 * which chooses by the block's kind: the stats, chart and apps read the whole report with the
 * components that the window uses, while alerts and changes show just the slice that the block
 * carries.
 */
#include "ui/report/ReportExportView.h"

#include "ui/kit/Kit.h"
#include "ui/report/ChangeList.h"
#include "ui/report/DayChart.h"
#include "ui/report/ReportAlertRow.h"
#include "ui/report/ReportAppsTable.h"
#include "ui/report/ReportHeadline.h"
#include "ui/report/ReportTable.h"
#include "ui/report/StatStrip.h"

namespace halvorin {

namespace {

View brandRow(const QString& day)
{
    return HStack(8,
        {
            LogoMark(18),
            Text("Halvorin").semibold(),
            Spacer(),
            Text("Made " + day).size(11.5).color(Brand::textSecondary),
        });
}

// Takes its icon, subtitle and status from ReportAlertRow, so that their wording has one source.
View alertLine(const AlertRecord& alert, const Fmt& fmt)
{
    const View title = NamedText(alert.shownTitle()).size(13).semibold().color(Brand::textPrimary);
    return HStack(Align::top, 12,
        {
            IconTile(ReportAlertRow::symbolName(alert.type), Brand::textSecondary, Brand::plainFill, 26),
            VStack(Align::leading, 1, {title, StyledText(ReportAlertRow::subtitle(alert, fmt))}),
            Spacer(8),
            Text(ReportAlertRow::statusText(alert)).fixedSize(),
        })
        .size(12)
        .color(Brand::textSecondary)
        .padding(16, 9);
}

View alertBox(const QString& title, const std::vector<AlertRecord>& alerts, const Fmt& fmt)
{
    const View lines = forEach(alerts, [&](const AlertRecord& alert) { return TableRow(alertLine(alert, fmt)); });
    return VStack(Align::leading, 0, {TableHeader(title), lines}).outlinedBox(10);
}

View content(const ReportExportView& view)
{
    // The names bind by position, so they must follow the order of the view's members; the static
    // width is not one of them.
    const auto& [report, block, fmt, now] = view;
    // A list cut in two is headed "Alerts this week" and then "Alerts this week, continued"; only
    // the alerts and the changes use this.
    const QString continued = block.first ? "" : ", continued";

    using Kind = ReportExportBlock::Kind;
    switch (block.kind) {
    case Kind::header: return VStack(Align::leading, 14, {brandRow(fmt.weekdayAndDate(now)), ReportHeadline{report}});
    case Kind::stats: return ReportStatStrip{report};
    case Kind::chart: return View(ReportDayChart{report}).outlinedBox(10);
    case Kind::alerts: return alertBox("Alerts this week" + continued, block.alerts, fmt);
    case Kind::changes:
        return ReportChanges{.report = report, .rows = block.changes, .title = "Changes this week" + continued};
    case Kind::apps: return ReportAppsTable{report};
    case Kind::footer:
        return Text("Made on this Mac by Halvorin. Nothing in this report was sent anywhere.")
            .size(11)
            .color(Brand::textSecondary);
    }
    Q_UNREACHABLE();
}

} // namespace

View ReportExportView::body() const
{
    return content(*this).width(width, Align::leading).background(Brand::windowBackground);
}

} // namespace halvorin
