#include "app/AppModel.h"
#include "app/History.h"
#include "engine/Notifier.h"
#include "insights/WeeklyReport.h"

namespace halvorin {

namespace {

constexpr auto consideredWeekKey = "report_posted";
constexpr auto postedAtKey = "report_posted_at";
constexpr int noticeHour = 7;
constexpr auto leastTimeBetweenNotices = std::chrono::days(5);

Date noticeTime(Date weekStart, const Calendar& calendar)
{
    const DateParts monday = calendar.parts(weekStart);
    return calendar.date({monday.year, monday.month, monday.day, noticeHour});
}

} // namespace

void AppModel::postWeeklyReportIfDue(Date now)
{
    if (!*m_history || !m_notifier)
        return;
    const Calendar calendar = m_platform.clock.calendar();
    const Date thisWeek = calendar.startOfWeek(now);
    if (now < noticeTime(thisWeek, calendar))
        return;

    // Also kept in memory: a history that cannot be written must not bring the notice back at every tick.
    const QString week = AppDatabase::dayKey(thisWeek, calendar);
    if (std::exchange(m_consideredWeek, week) == week
        || m_history->read(AppDatabase::metaValue, consideredWeekKey) == week)
        return;
    m_history->write(AppDatabase::setMetaValue, consideredWeekKey, week);

    const auto postedAt = m_history->read(AppDatabase::metaDate, postedAtKey);
    if (postedAt && now >= *postedAt && now - *postedAt < leastTimeBetweenNotices)
        return;
    // A clock set back brings round again the week whose notice this run gave, and the wall clock cannot tell.
    const Seconds sinceBoot = m_platform.clock.sinceBoot();
    if (m_lastNoticeSinceBoot && sinceBoot - *m_lastNoticeSinceBoot < leastTimeBetweenNotices)
        return;
    m_lastNoticeSinceBoot = sinceBoot;
    m_history->write(AppDatabase::setMetaValue, postedAtKey, now.isoText());

    if (!m_preferences.reportNotification() || m_history->firstRunDate(now) >= thisWeek)
        return;
    if (const auto report = buildWeeklyReport(calendar.startOfDay(thisWeek, -7), now))
        m_notifier->postWeeklyReport(report->summaryLine());
}

Date AppModel::reportWeekStart(Date now) const
{
    const Calendar calendar = m_platform.clock.calendar();
    if (const auto id = focusedAlertID()) {
        // A blanked alert is in no report, and an erase has moved its date to 1970.
        if (const auto alert = m_history->read(AppDatabase::alert, *id); alert && !alert->title.isEmpty())
            return calendar.startOfWeek(alert->created);
    }

    const Date thisWeek = calendar.startOfWeek(now);
    const bool isAboutThisWeek = reportTarget().kind != ReportTarget::Kind::overview
        || !m_history->read(AppDatabase::alerts, AppDatabase::AlertFilter{AlertState::new_, thisWeek}).empty();
    return isAboutThisWeek || m_history->firstRunDate(now) >= thisWeek ? thisWeek : calendar.startOfDay(thisWeek, -7);
}

Date AppModel::earliestReportWeek(Date now) const
{
    const Calendar calendar = m_platform.clock.calendar();
    return std::max(m_preferences.oldestKeptWeek(now, calendar), calendar.startOfWeek(m_history->firstRunDate(now)));
}

} // namespace halvorin
