/*
 * Builds the report of one week. buildWeeklyReport() loads the week's records into WeekRecords,
 * has ReportBuilder make the base of the report from them, and then sets the parts that the
 * helpers here work out. The order counts: target names come before the helpers that use them, the
 * alert lists before the contexts made for them, and changes and coverage before the headline. The
 * helpers leave the records as they are and return new values. Reads that failed on the way do not
 * stop the report but leave a notice in it.
 */
#include "app/AlertContexts.h"
#include "app/AppModel.h"
#include "base/Unicode.h"
#include "engine/DedupeKey.h"
#include "engine/Engine.h"
#include "insights/ReportBuilder.h"
#include "insights/Week.h"

#include <set>

namespace halvorin {

namespace {

/// What the history holds for the report of one week.
struct WeekRecords {
    // Members are initialized in the order in which they are declared, so days and start are ready
    // when end is worked out, and end is ready for the reads that take it. The sessions are read
    // from seven days earlier, so one query serves both this week and the one before.
    WeekRecords(const History& history, Date start, Date now, const Calendar& calendar)
        : days(start, calendar)
        , start(start)
        , end(days.dayEnd(Week::dayCount - 1))
        , now(now)
        , firstRun(history.firstRunDate(now))
        , erasedAt(history.read(AppDatabase::erasedAt))
        , permissionChanges(history.read(AppDatabase::permissionChanges, start, end))
        , activePermissions(history.read(AppDatabase::activePermissions))
        , loginItems(history.read(AppDatabase::allLoginItems))
        , keyboardApps(history.read(AppDatabase::keyboardApps))
        , apps(history.read(AppDatabase::allApps))
        , alerts(history.read(AppDatabase::alerts, AppDatabase::AlertFilter{.from = start, .to = end}))
        , waitingAlerts(history.read(AppDatabase::alerts, AppDatabase::AlertFilter{AlertState::new_}))
        , topHosts(history.read(AppDatabase::netTotals, start, end))
    {
        // A session belongs to the week in which it started.
        for (SensorSession& session : history.read(AppDatabase::sessions, calendar.startOfDay(start, -7), end))
            (session.started < start ? previousSessions : sessions).push_back(std::move(session));

        // One key for each day of the week, made by the same dayKey() under which the coverage is
        // looked up.
        QStringList dayKeys;
        for (size_t day = 0; day < Week::dayCount; ++day)
            dayKeys.append(AppDatabase::dayKey(days.dayStart(day), calendar));
        coverage = history.read(AppDatabase::coverage, dayKeys);
    }

    bool contains(Date date) const { return days.contains(date); }
    // A baseline record is never counted as brought by the week, even when it was first seen
    // within it.
    bool brought(const auto& record) const { return !record.baseline && contains(record.firstSeen); }

    // Looks at this week's sessions only, not at previousSessions; an app with many sessions
    // appears once.
    QSet<MacText> appsWithSessions() const
    {
        QSet<MacText> bundleIDs;
        for (const SensorSession& session : sessions)
            bundleIDs.insert(session.bundleID);
        return bundleIDs;
    }

    Week days;
    Date start;
    // Must stay declared after days and before the records, whose reads use it.
    Date end;
    Date now;
    Date firstRun;
    std::optional<Date> erasedAt;
    std::vector<PermissionRecord> permissionChanges;
    std::vector<PermissionRecord> activePermissions;
    std::vector<LoginItemRecord> loginItems;
    std::vector<KeyboardAppRecord> keyboardApps;
    std::vector<AppRecord> apps;
    std::vector<AlertRecord> alerts;
    /// Of every week.
    std::vector<AlertRecord> waitingAlerts;
    QHash<MacText, QString> topHosts;
    // Started at or after start; earlier ones go to previousSessions, even if they ran on into
    // this week.
    std::vector<SensorSession> sessions;
    std::vector<SensorSession> previousSessions;
    QHash<QString, QSet<QString>> coverage;
    // Left empty by the constructor. buildWeeklyReport() fills it before it calls the helpers,
    // which would otherwise work without names.
    QHash<MacText, MacText> targetNames;
};

// Takes its own copy, so the caller's records stay whole while those that fail the test are
// erased.
template <typename Record>
std::vector<Record> where(std::vector<Record> records, auto test)
{
    std::erase_if(records, std::not_fn(test));
    return records;
}

int count(const auto& records, auto test)
{
    return int(std::ranges::count_if(records, test));
}

ReportBuilder::Input builderInput(const WeekRecords& week)
{
    // Starts from the apps with sessions and adds those last in the foreground this week. Being a
    // set, it counts an app that meets both conditions once.
    QSet<MacText> activeApps = week.appsWithSessions();
    for (const AppRecord& app : week.apps) {
        if (app.lastForeground && week.contains(*app.lastForeground))
            activeApps.insert(app.bundleID);
    }
    // Tests whether the time from first to last seen touches the week. An app first seen two weeks
    // before the start and last seen on its second day counts; one first seen at week.end or later
    // does not. Without a lastSeen, the first sighting stands for both ends.
    const auto listenedThisWeek = [&](const KeyboardAppRecord& app) {
        return app.firstSeen < week.end && app.lastSeen.value_or(app.firstSeen) >= week.start;
    };
    // New permissions and login items leave out what has since been revoked or removed, so
    // something that came and went within the week is not among them. The count of new keyboard
    // apps has no such condition.
    return {
        .weekStart = week.start,
        .sessions = week.sessions,
        .previousSessions = week.previousSessions,
        .alerts = week.alerts,
        .keyboardApps = count(week.keyboardApps, listenedThisWeek),
        .newPermissions =
            where(week.permissionChanges, [&](const auto& grant) { return week.brought(grant) && !grant.revokedAt; }),
        .newLoginItems =
            where(week.loginItems, [&](const auto& item) { return week.brought(item) && !item.removedAt; }),
        .targetNames = week.targetNames,
        .topHosts = week.topHosts,
        .activeApps = int(activeApps.size()),
        .allAppsCount = int(week.apps.size()),
        .now = week.now,
        .firstRun = week.firstRun,
        .newKeyboardApps = count(week.keyboardApps, [&](const auto& app) { return week.brought(app); }),
    };
}

std::vector<WeeklyReport::Change> changes(const WeekRecords& week, const Fmt& fmt)
{
    // What the first hour finds was there before, and the system's own apps come and go with its updates.
    const auto isNew = [&](const AppRecord& app) {
        // The comparison is strict: after a first run at 10:00, an app first seen at exactly 11:00
        // is still taken as found and not as new.
        return app.firstSeen > week.firstRun + 1h && !app.bundleID.startsWith(u"com.apple.");
    };
    auto changes = Insights::changes(
        {week.start, week.end, week.permissionChanges, week.loginItems, where(week.apps, isNew), week.targetNames},
        fmt);

    // Collected by app name, because that is what a change is compared by below; access() goes by
    // bundle ID where a row has one.
    QSet<MacText> waitingApps;
    for (const AlertRecord& alert : week.waitingAlerts) {
        if (isAboutGrant(alert.alertType()) || alert.alertType() == AlertType::startup)
            waitingApps.insert(alert.appName);
    }
    using enum WeeklyReport::Change::Kind;
    // Only something gained or added can need review. The alerts that decide it may come from any
    // week, as long as they still wait.
    for (WeeklyReport::Change& change : changes)
        change.needsReview = (change.kind == gained || change.kind == added) && waitingApps.contains(change.app);
    return changes;
}

std::vector<WeeklyReport::AccessGroup> access(const WeekRecords& week, const Fmt& fmt)
{
    QSet<MacText> waitingApps;
    QSet<MacText> waitingOwners;
    // An alert names its app through its dedupe key: the client if the key describes a grant,
    // otherwise the key's second segment. If there is no second segment, value(1) gives an empty
    // entry, which matches no row, since rows without a bundle ID are looked up among the owners
    // instead.
    for (const AlertRecord& alert : week.waitingAlerts) {
        const auto grant = DedupeKey::grantOf(alert.dedupeKey);
        waitingApps.insert(grant ? grant->client : DedupeKey::segments(alert.dedupeKey).value(1));
        // Rows without a bundle ID can only be matched by name, so the owners of launch items are
        // kept in a set of their own.
        if (DedupeKey::launchItemPathOf(alert.dedupeKey))
            waitingOwners.insert(alert.appName);
    }

    auto groups = Insights::accessGroups(
        {week.activePermissions, week.loginItems, week.keyboardApps, week.targetNames, week.days}, fmt);
    for (WeeklyReport::AccessGroup& group : groups) {
        for (WeeklyReport::AccessRow& row : group.rows) {
            // Two conditions must hold: the row is new and an alert about it still waits. An old
            // row stays unmarked even if its app has a waiting alert.
            row.needsReview = row.isNew
                && (row.bundleID.isEmpty() ? waitingOwners.contains(row.app) : waitingApps.contains(row.bundleID));
        }
    }
    return groups;
}

// Reads the report's changes and alert counts, so those must be set before this is called.
QString headline(const WeekRecords& week, const WeeklyReport& report, const Insights::Coverage& coverage)
{
    // With no day on which watching was expected, there is nothing to sum up and the headline
    // stays empty.
    if (coverage.expectedDays == 0)
        return {};
    // Sessions keep their sensor as text, so the comparisons below use the raw values.
    const QString camera = rawValue(Sensor::camera);
    const QString screen = rawValue(Sensor::screen);
    // A set of days and not a count of sessions: three camera sessions on one day and one on
    // another make two camera days.
    std::set<std::optional<size_t>> cameraDays;
    for (const SensorSession& session : week.sessions) {
        if (session.sensor == camera)
            cameraDays.insert(week.days.dayOf(session.started));
    }
    // Screen sessions are left out of the locked ones, while remote sessions are counted from the
    // week's alerts and not from its sessions.
    return Insights::headline({
        .toReview = report.newAlertCount(),
        .alerts = int(week.alerts.size()),
        .changes = report.changes,
        .lockedSessions = count(week.sessions, [&](const auto& use) { return use.locked && use.sensor != screen; }),
        .remoteSessions = count(week.alerts, [](const auto& alert) { return alert.alertType() == AlertType::remote; }),
        .cameraSeconds = Insights::sensorSeconds(week.sessions, Sensor::camera, week.now),
        .cameraDays = int(cameraDays.size()),
        .micSeconds = Insights::sensorSeconds(week.sessions, Sensor::mic, week.now),
        .watchedDays = coverage.watchedDays,
        .expectedDays = coverage.expectedDays,
        .missing = coverage.missing,
    });
}

// Picks the grants that earn an app the tag "Sensitive access" in appList().
bool isSensitive(const PermissionRecord& grant)
{
    using enum TCCService;
    const auto service = fromRawValue<TCCService>(grant.service);
    return service == allFiles || service == accessibility || service == screenCapture || service == listenEvent;
}

std::vector<WeeklyReport::AppListRow> appList(const WeekRecords& week, const Engine* engine, const Fmt& fmt)
{
    // Both sets are built once, so the loop below needs only a lookup for each app.
    const QSet<MacText> withSessions = week.appsWithSessions();
    QSet<MacText> withSensitiveAccess;
    for (const PermissionRecord& grant : where(week.activePermissions, isSensitive))
        withSensitiveAccess.insert(grant.client);

    std::vector<WeeklyReport::AppListRow> rows;
    for (const AppRecord& app : week.apps) {
        QStringList tags;
        // Without an engine there is no catalog to ask, and only the key of a command-line app can
        // bring this tag.
        if (isCLIAppKey(app.bundleID) || (engine && engine->catalog().match(app.bundleID, app.name)))
            tags.append("AI");
        if (withSensitiveAccess.contains(app.bundleID))
            tags.append("Sensitive access");
        // Covers the week of the report, while the tag for sensitive access comes from the
        // permissions in activePermissions.
        if (withSessions.contains(app.bundleID))
            tags.append("Used camera, mic or screen");
        if (Insights::isNotUsedLately(app, week.now))
            tags.append("Not used lately");
        rows.push_back({app.bundleID, app.name, app.path, Insights::lastUseLine(app, week.now, fmt), tags});
    }
    return rows;
}

/// Each alert that the report lists, once.
std::vector<const AlertRecord*> listedAlerts(const WeeklyReport& report)
{
    // An alert of this week that still waits is in both alerts and toReview; the first list that
    // holds it wins. The pointers lead into the report's own lists, so those must not change or
    // move while the result is in use.
    QSet<AlertID> seen;
    std::vector<const AlertRecord*> listed;
    for (const auto* alerts : {&report.alerts, &report.toReview, &report.accepted}) {
        for (const AlertRecord& alert : *alerts) {
            // Alerts without an ID are passed over, which is what lets contexts() use the ID
            // without a test.
            if (alert.id && !seen.contains(*alert.id)) {
                seen.insert(*alert.id);
                listed.push_back(&alert);
            }
        }
    }
    return listed;
}

// Each alert must have an ID, as those from listedAlerts() do.
QHash<AlertID, AlertContext> contexts(
    const std::vector<const AlertRecord*>& alerts, AlertContexts facts, Date now, const Fmt& fmt)
{
    QHash<AlertID, AlertContext> contexts;
    contexts.reserve(qsizetype(alerts.size()));
    for (const AlertRecord* alert : alerts)
        contexts.insert(*alert->id, facts.of(*alert, now, fmt));
    return contexts;
}

} // namespace

// Gives nothing only when there is no history to read. When single reads fail, there is still a
// report, with a notice and the coverage warning set.
std::optional<WeeklyReport> AppModel::buildWeeklyReport(Date weekStart, Date now) const
{
    const History& history = observedHistory();
    if (!history)
        return std::nullopt;
    const Fmt fmt = this->fmt();
    // Taken before WeekRecords makes its reads, so that the comparison at the end covers them too.
    const int failedReads = history.failedReads();

    WeekRecords week(history, weekStart, now, fmt.calendar);
    week.targetNames = targetNames(week.permissionChanges);
    // Adds to the names from the week's changes; where both know a target, the name from the
    // active permissions replaces the other. Both steps must come before builderInput(), which
    // copies the names.
    week.targetNames.insert(targetNames(week.activePermissions));

    ReportBuilder::Input input = builderInput(week);
    input.aiApps = aiApps();
    input.historyDays = int(m_preferences.historyDays());
    // The later of the two limits wins: with weeks kept from the 1st and an erase on the 10th,
    // records count from the 10th. Without an erase, the distant past never wins over the kept
    // weeks.
    input.keptFrom =
        std::max(m_preferences.oldestKeptWeek(now, fmt.calendar), week.erasedAt.value_or(Date::distantPast()));
    WeeklyReport report = ReportBuilder::build(input, fmt);

    // Waiting alerts of every week, not just of this one. They must be in place before
    // listedAlerts() collects what needs a context.
    report.toReview = week.waitingAlerts;
    report.accepted = fineAlerts();
    report.changes = changes(week, fmt);
    report.activity = Insights::sessionRows(week.sessions, weekStart, now, fmt);
    report.access = access(week, fmt);
    report.appList = appList(week, engine(), fmt);
    // Asks about all time, so a week without connections still counts as having them if any other
    // week does.
    report.hasConnections = !history.read(AppDatabase::netTotals, Date::distantPast(), Date::distantFuture()).isEmpty();
    // Points into the three alert lists of the report, so these stay untouched until the contexts
    // are made.
    const std::vector<const AlertRecord*> listed = listedAlerts(report);
    report.contexts = contexts(listed,
        {history, week.apps, week.activePermissions, listed, m_platform, m_engine ? &m_engine->names() : nullptr,
            *m_signerCache},
        now, fmt);

    const Insights::Coverage coverage = Insights::coverageLine({.weekStart = weekStart,
                                                                   .now = now,
                                                                   .watchStart = week.firstRun,
                                                                   .coverage = week.coverage,
                                                                   .erasedAt = week.erasedAt},
        fmt.calendar);
    report.coverage = coverage.text;
    report.coverageWarn = coverage.warn;
    report.watchedDays = coverage.watchedDays;
    report.expectedDays = coverage.expectedDays;
    // Comes after changes, toReview and coverage, since it draws on all of them.
    report.headline = headline(week, report, coverage);

    // A week that could not be read must not pass for a quiet one.
    if (history.failedReads() != failedReads) {
        // Asked with true, so that the failed read is among the notices; back() needs at least
        // one.
        report.setupNotice = failureNotices(true).back().text;
        report.coverageWarn = true;
    }
    // Comes last, so a failure that the tray already shows replaces the notice about this report's
    // reads. With an open history, buildTray() sets the flag only when there are failure notices,
    // and puts these before the advice, so front() is one of them.
    if (tray().watchingIncomplete)
        report.setupNotice = tray().notices.front().text;
    return report;
}

} // namespace halvorin
