/*
 * Builds the opening section of the report, from the headline down to the table of apps.
 * overviewContent() puts the week's title and any setup notice on top, then picks one of two
 * bodies by watchedDays: watchedWeek() with figures, chart, changes and apps, or unwatchedWeek()
 * with a note on why there is nothing. Both bodies take their alerts from overviewAlerts(), so an
 * alert that still waits from another week shows up even when this week recorded nothing.
 */
#include "ui/kit/Kit.h"
#include "ui/report/ChangeList.h"
#include "ui/report/DayChart.h"
#include "ui/report/ReportAppsTable.h"
#include "ui/report/ReportContent.h"
#include "ui/report/ReportHeadline.h"
#include "ui/report/StatStrip.h"

#include <set>

namespace halvorin {

namespace {

constexpr size_t alertLimit = 3;
constexpr size_t changeLimit = 6;

/// The week's alerts, those that wait for review first, and then those of other weeks that still wait.
std::vector<AlertRecord> overviewAlerts(const WeeklyReport& report)
{
    std::vector<AlertRecord> alerts = report.alerts;
    // The partition is stable, so the report's own order stays within the new alerts and within
    // the rest.
    std::ranges::stable_partition(alerts, &AlertRecord::isNew);

    // The ids are gathered before anything is added, so an alert found in both lists is kept once,
    // at its place among the week's own.
    std::set<std::optional<AlertID>> thisWeek;
    for (const AlertRecord& alert : alerts)
        thisWeek.insert(alert.id);
    std::ranges::copy_if(report.toReview, std::back_inserter(alerts),
        [&](const AlertRecord& alert) { return !thisWeek.contains(alert.id); });
    return alerts;
}

View headlineRow(const WeeklyReport& report)
{
    const View sampleBadge = Text("Sample data")
                                 .size(11.5)
                                 .medium()
                                 .color(Brand::textSecondary)
                                 .padding(9, 3)
                                 .background(Brand::plainFill, capsule);
    return HStack(Align::top, defaultSpacing, {ReportHeadline{report}, Spacer(), when(report.isSample, sampleBadge)});
}

View setupNoticeRow(const QString& notice, Action openSetup)
{
    return HStack(10,
        {
            Symbol("exclamationmark.triangle").color(Brand::warn),
            Text(notice).color(Brand::textBody).accessibilityLive(true),
            Spacer(),
            Button("Set up", SecondaryButtonStyle{}, std::move(openSetup)),
        })
        .padding(16, 10)
        .background(Brand::attentionFill)
        .outlinedBox(10);
}

} // namespace

View ReportContent::overviewContent() const
{
    return Group({
        headlineRow(report()),
        when(report().setupNotice,
            [this](const QString& notice) { return setupNoticeRow(notice, actions().openSetup); }),
        report().watchedDays == 0 ? unwatchedWeek() : watchedWeek(),
    });
}

View ReportContent::watchedWeek() const
{
    std::vector<AlertRecord> alerts = overviewAlerts(report());
    // The full count is taken before the list is cut, as the title and the button need it: with 5
    // alerts, 3 are listed and the button says "See all 5 in Alerts".
    const size_t count = alerts.size();
    alerts.resize(std::min(count, alertLimit));
    // Only an alert from another week can take the count past the week's own: 2 of this week and 1
    // of another give 3 > 2, and so the longer title.
    const QString title =
        count > report().alerts.size() ? "Waiting for review, and this week's alerts" : "Alerts this week";
    const View seeAll =
        Button("See all " + QString::number(count) + " in Alerts", LinkButtonStyle{}, showSection(Section::alerts));

    return Group({
        VStack(Align::leading, 8, {alertList(title, std::move(alerts)), when(count > alertLimit, seeAll)}),
        ReportStatStrip{report(), std::bind_front(&ReportNavigation::openStat, &navigation())},
        HStack(Align::top, 12, {View(ReportDayChart{report()}).fillHeight().outlinedBox(10), aiAppsBox()})
            .fixedHeight(),
        when(!report().changes.empty(),
            ReportChanges{.report = report(), .limit = changeLimit, .title = "Changes this week", .open = openApp()}),
        ReportAppsTable{report(), openApp(), showSection(Section::apps)},
    });
}

View ReportContent::unwatchedWeek() const
{
    // No limit applies here: the list is whole, so it needs no button to see the rest.
    const std::vector<AlertRecord> alerts = overviewAlerts(report());
    return Group({
        emptyNote(report().expectedDays == 0 ? "There is nothing to show for this week."
                                             : "Halvorin was not running this week, so nothing was recorded. It starts "
                                               "by itself at login when that is on in Settings."),
        when(!alerts.empty(), alertList("Waiting for review", alerts)),
    });
}

} // namespace halvorin
