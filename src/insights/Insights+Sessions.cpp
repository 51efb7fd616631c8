/*
 * Turns stored sensor sessions into total times and display rows. `sessionRows` sorts the sessions
 * into the days of a week and hands each day that has some to `activityOn`, which builds its rows
 * through `rowOf`; `appSessions` applies `rowOf` to a flat list. Lengths are measured against the
 * `now` passed in, so the results of one call agree with each other.
 */
#include "base/Keys.h"
#include "insights/Insights.h"
#include "insights/Week.h"
#include "insights/Wording.h"

#include <algorithm>

namespace halvorin::Insights {

namespace {

Seconds timeInUse(const SensorSession& session, Date now)
{
    // A negative length counts as zero, so that it cannot lower a total.
    return std::max<Seconds>(Wording::sessionLength(session, now), 0s);
}

std::optional<SessionRow> rowOf(const SensorSession& session, const QString& day, Date now, const Fmt& fmt)
{
    const auto sensor = fromRawValue<Sensor>(session.sensor);
    if (!sensor)
        return std::nullopt;
    const QString start = fmt.time(session.started);
    // Sessions without a stored id share the 0, so the app key, sensor and start in milliseconds
    // have to tell them apart.
    return SessionRow{
        .id = joinedKey({QString::number(session.id.value_or(0)), session.bundleID.key(), session.sensor,
            QString::number(session.started.millisecondsSince1970())}),
        .app = session.appName,
        .bundleID = session.bundleID,
        .sensor = *sensor,
        .day = day,
        .time = session.ended ? start + "–" + fmt.time(*session.ended) : "since " + start,
        .length = Fmt::duration(Wording::sessionLength(session, now)),
        .locked = session.locked,
    };
}

WeeklyReport::ActivityDay activityOn(
    Date dayStart, std::vector<const SensorSession*> sessions, Date now, const Fmt& fmt)
{
    std::ranges::stable_sort(sessions, std::greater(), &SensorSession::started);

    WeeklyReport::ActivityDay day{.label = fmt.weekdayAndDate(dayStart)};
    Seconds total = 0s;
    for (const SensorSession* session : sessions) {
        total += timeInUse(*session, now);
        if (auto row = rowOf(*session, day.label, now, fmt))
            day.rows.push_back(std::move(*row));
    }
    day.total = Wording::dotted({counted(std::ssize(sessions), "session"), Fmt::duration(total)});
    return day;
}

} // namespace

Seconds sensorSeconds(const std::vector<SensorSession>& sessions, Sensor sensor, Date now)
{
    const QString rawSensor = rawValue(sensor);
    Seconds total = 0s;
    // Adds session by session: two apps on the microphone from 10:00 to 10:30 and from 10:15 to
    // 10:45 make 60 minutes, not 45.
    for (const SensorSession& session : sessions) {
        if (session.sensor == rawSensor)
            total += timeInUse(session, now);
    }
    return total;
}

std::vector<WeeklyReport::ActivityDay> sessionRows(
    const std::vector<SensorSession>& sessions, Date weekStart, Date now, const Fmt& fmt)
{
    const Week week(weekStart, fmt.calendar);
    std::array<std::vector<const SensorSession*>, Week::dayCount> byDay;
    for (const SensorSession& session : sessions) {
        // A session belongs wholly to the day on which it started, even if it runs past midnight;
        // one that started outside the week is dropped. The buckets point into `sessions`, which
        // outlives them.
        if (const auto day = week.dayOf(session.started))
            byDay[*day].push_back(&session);
    }

    std::vector<WeeklyReport::ActivityDay> days;
    // Runs from the last day down to 0; comparing before the decrement keeps the unsigned index
    // from wrapping inside the body.
    for (size_t day = Week::dayCount; day-- > 0;) {
        if (!byDay[day].empty())
            days.push_back(activityOn(week.dayStart(day), std::move(byDay[day]), now, fmt));
    }
    return days;
}

std::vector<SessionRow> appSessions(const std::vector<SensorSession>& sessions, Date now, const Fmt& fmt)
{
    std::vector<SessionRow> rows;
    for (const SensorSession& session : sessions) {
        if (auto row = rowOf(session, fmt.weekdayAndDate(session.started), now, fmt))
            rows.push_back(std::move(*row));
    }
    return rows;
}

} // namespace halvorin::Insights
