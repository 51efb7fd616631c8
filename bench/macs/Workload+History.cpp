/*
 * Turns a Workload's sizes into rows of the history database, through one Historian that
 * recordHistory drives. Apps go in first, because a grant looks up the stored name of its client.
 * Sessions go in last, since they raise whatever alerts the grants and launch items left short of
 * the total. Dates follow from a thing's number and the count of its kind, so nothing is random.
 * One running count of stored alerts picks the kind and state of the next, and is checked at the
 * end.
 */
#include "Workload.h"
#include "engine/AlertDrafts.h"
#include "engine/Source.h"

namespace halvorin::bench {

using testing::TestApp;

namespace {

/// Spreads each kind of thing evenly over the workload's days.
class Historian {
public:
    Historian(const Workload& workload, Connection& db, const Clock& clock, Date now)
        : m_workload(workload)
        , m_db(db)
        , m_fmt(clock)
        , m_now(now)
    {
    }

    void recordApps()
    {
        for (int number = 0; number < m_workload.apps; ++number) {
            const TestApp app = m_workload.app(number);
            // Lower numbers were used more recently: of 150 apps, app 0 gets moment(149, 150) and
            // app 149 gets moment(0, 150), the start of the period. moment(0, 1) is that same
            // start, so no app is first seen after its last use.
            const Date used = moment(m_workload.apps - 1 - number, m_workload.apps);
            const Date firstSeen = number % 4 == 0 ? used : moment(0, 1);
            const MacText bundleID(app.bundleID), name(app.name), path(app.path());
            AppDatabase::noteApp(m_db, bundleID, name, path, false, firstSeen);
            AppDatabase::noteApp(m_db, bundleID, name, path, true, used);
        }
    }

    void recordCoverage()
    {
        // Both ends count, so 30 days give 31 keys: the period starts partway through a day, and
        // that day needs coverage too.
        for (int day = 0; day <= m_workload.days; ++day) {
            const QString key = AppDatabase::dayKey(m_fmt.calendar.startOfDay(m_now, -day), m_fmt.calendar);
            for (const Source source : allCases<Source>)
                AppDatabase::markCoverage(m_db, key, rawValue(source));
        }
    }

    /// Half the grants and half the launch items arrived while watching, each with its alert if it calls for one.
    void recordChanges()
    {
        for (int number = 0; number < m_workload.grants; number += 2)
            recordGrant(m_workload.grant(number), MacText(m_workload.app(0).name), moment(number, m_workload.grants));
        const auto items = AppDatabase::activeLoginItems(m_db);
        for (size_t number = 0; number < items.size(); number += 2)
            recordLaunchItem(items[number], moment(int(number), int(items.size())));
    }

    /// Some of them raise the alerts that are still wanting.
    void recordSessions()
    {
        // Taken before the loop, as m_alerts grows inside it. The products below outgrow an int in
        // the largest workload, with 200,000 sessions times 16,000 alerts or more, hence qint64.
        const qint64 alerts = m_workload.alerts - m_alerts;
        const int count = m_workload.sessions;
        for (int number = 0; number < count; ++number) {
            const Date started = moment(number, count);
            // True exactly `alerts` times, evenly spaced, as long as `alerts` is from 0 to
            // `count`. With 50 alerts over 1,000 sessions, number 19 gives 1 > 0 and raises one,
            // then 39, 59 and so on.
            if ((number + 1) * alerts / count > number * alerts / count)
                recordAlarmingSession(usedApp(number), started);
            else
                recordSession(usedApp(number), allCases<Sensor>[size_t(number % 7 % 3)], started, false);
        }
    }

    int alertCount() const { return m_alerts; }

private:
    // Number 0 falls at the start of the period, and number `count` would fall ten minutes before
    // now, so a session of three minutes still ends in the past. With 30 days and a count of 2,
    // number 1 is 15 days and 5 minutes ago.
    Date moment(int number, int count) const
    {
        const Seconds span = std::chrono::days(m_workload.days);
        return m_now - span + (span - 10min) * number / count;
    }

    // Of four sessions in a row, two go to a favourite and two to an app chosen by number / 2.
    // Numbers 120 and 121 give favourite 30 % 30 = 0; 122 and 123 give app 61 of 150.
    TestApp usedApp(int number) const
    {
        return m_workload.app(number % 4 < 2 ? number / 4 % Workload::favourites : number / 2 % m_workload.apps);
    }

    /// Of ten alerts, one still waits, three were found fine and the others were reviewed.
    void raise(const AlertDraft& draft, Date at)
    {
        using enum AlertState;
        const int fate = m_alerts % 10;
        // Only an alert that the database took is counted, so after a refused draft the next one
        // gets the same fate.
        if (AppDatabase::insertAlert(m_db, draft, at, fate == 0 ? new_ : fate <= 3 ? fine : reviewed))
            ++m_alerts;
    }

    void recordGrant(const TCCGrant& grant, const MacText& targetName, Date at)
    {
        const PermissionKey key = grant.key();
        // value() throws if the client has no row, so recordApps must have run.
        const MacText name = AppDatabase::app(m_db, key.client).value().name;
        AppDatabase::savePermission(m_db, {key.client, key.service, key.target, name, at});
        if (const auto draft = AlertDrafts::permissionGranted(grant, name, targetName, false, {}))
            raise(*draft, at);
    }

    void recordLaunchItem(LoginItemRecord row, Date at)
    {
        row.firstSeen = at;
        row.baseline = false;
        AppDatabase::saveLoginItem(m_db, row);
        raise(AlertDrafts::launchItemAdded({row.path, row.label, row.owner, row.program.value(), true}), at);
    }

    SensorSession recordSession(const TestApp& app, Sensor sensor, Date started, bool locked)
    {
        const Attribution use = {sensor, MacText(app.bundleID), MacText(app.name)};
        AppDatabase::startSession(m_db, use, started, locked);
        return AppDatabase::endSession(m_db, use, started + 3min).value();
    }

    void recordAlarmingSession(const TestApp& app, Date started)
    {
        // The kinds take turns by the number of alerts stored so far. The remote session is held
        // by the remote control app, not by `app`, and the locked one is alerted at its end, so it
        // must have ended first.
        if (m_alerts % 3 == 0) {
            const TestApp remote = m_workload.app(Workload::remoteControlApp);
            recordSession(remote, Sensor::screen, started, false);
            raise(AlertDrafts::remoteSession(MacText(remote.bundleID), MacText(remote.name), started, m_fmt), started);
        } else if (m_alerts % 3 == 1) {
            const SensorSession session = recordSession(app, Sensor::mic, started, true);
            raise(AlertDrafts::sensorWhileLocked(session, *session.ended, false).value(), *session.ended);
        } else {
            recordSession(app, Sensor::camera, started, false);
            // One alert is raised for each period of disuse, so no two may be the same.
            const Date lastUse = m_now - std::chrono::days(m_workload.days + 30 + m_alerts / 3);
            // The last use lies at least 30 days before the period. With 30 days and m_alerts at
            // 101 it is 93 days ago, and the next sleeper, at 104, gets 94.
            raise(AlertDrafts::sleeper(MacText(app.bundleID), MacText(app.name), Sensor::camera, lastUse, started)
                      .value(),
                started);
        }
    }

    const Workload& m_workload;
    Connection& m_db;
    Fmt m_fmt;
    Date m_now;
    int m_alerts = 0;
};

} // namespace

// Throws if the total is off: the changes alone raised too many, the sessions were too few for the
// rest, or the database refused a draft.
void Workload::recordHistory(Connection& db, const testing::TestMac& mac, Date now) const
{
    Historian historian(*this, db, mac.time, now);
    historian.recordApps();
    historian.recordCoverage();
    historian.recordChanges();
    historian.recordSessions();
    if (historian.alertCount() != alerts)
        throw std::runtime_error("the history has " + std::to_string(historian.alertCount()) + " alerts");
}

} // namespace halvorin::bench
