#pragma once

#include "engine/Fmt.h"
#include "engine/Source.h"
#include "insights/Week.h"
#include "insights/WeeklyReport.h"

#include <QHash>
#include <QSet>

/// Puts history into words. Every function reads its arguments and nothing else, and none can fail. `targetNames`
/// holds the names of the apps that Automation grants control, by bundle identifier.
namespace halvorin::Insights {

// Who has access

struct AccessInput {
    /// Revoked grants and removed items are left out.
    std::vector<PermissionRecord> permissions;
    std::vector<LoginItemRecord> loginItems;
    std::vector<KeyboardAppRecord> keyboardApps;
    QHash<MacText, MacText> targetNames;
    /// What was first seen in this week is new, unless it belongs to the baseline. A row first seen later is listed,
    /// but not new. Without a week nothing is new.
    std::optional<Week> week;
};

/// One group for each kind of access that some app holds.
std::vector<WeeklyReport::AccessGroup> accessGroups(const AccessInput& input, const Fmt& fmt);
/// What was already there when watching began, in one sentence; nothing when there is nothing to tell.
std::optional<QString> foundOnYourMac(const std::vector<WeeklyReport::AccessGroup>& groups, int aiApps);

// What changed

struct ChangeInput {
    Date weekStart;
    /// The first instant after the week. What happened outside the week is left out.
    Date weekEnd;
    std::vector<PermissionRecord> permissions;
    std::vector<LoginItemRecord> loginItems;
    std::vector<AppRecord> newApps;
    QHash<MacText, MacText> targetNames;
};

/// Ordered by kind, and within a kind the latest first.
std::vector<WeeklyReport::Change> changes(const ChangeInput& input, const Fmt& fmt);

// Sessions. One that still lasts is measured up to `now`; one of an unknown sensor gets no row.

/// How long the sensor was in use over all the sessions.
Seconds sensorSeconds(const std::vector<SensorSession>& sessions, Sensor sensor, Date now);
/// The week's sessions under the day on which they started, the latest first. Days without any are left out.
std::vector<WeeklyReport::ActivityDay> sessionRows(
    const std::vector<SensorSession>& sessions, Date weekStart, Date now, const Fmt& fmt);
/// The sessions' rows, in the order given.
std::vector<SessionRow> appSessions(const std::vector<SensorSession>& sessions, Date now, const Fmt& fmt);

// How the report opens

struct CoverageInput {
    Date weekStart;
    Date now;
    /// When watching began.
    Date watchStart;
    /// The raw values of the sources that were read, by day key.
    QHash<QString, QSet<QString>> coverage;
    /// The sources that should have been read.
    std::vector<Source> sources = {allCases<Source>.begin(), allCases<Source>.end()};
    std::optional<Date> erasedAt;
};

struct Coverage {
    QString text;
    bool warn = false;
    int watchedDays = 0;
    /// The days that have begun, leaving out those before the first run and those erased.
    int expectedDays = 0;
    /// The names of the sources that were not read on some watched day.
    QStringList missing;

    bool operator==(const Coverage&) const = default;
};

/// The source as the user knows it: "App permissions".
QString sourceName(Source source);
/// How much of the week was really watched.
Coverage coverageLine(const CoverageInput& input, const Calendar& calendar);

struct HeadlineInput {
    /// How many of the week's alerts wait for review, and how many there are.
    int toReview = 0;
    int alerts = 0;
    std::vector<WeeklyReport::Change> changes;
    /// Microphone and camera sessions that began while the Mac was locked.
    int lockedSessions = 0;
    int remoteSessions = 0;
    Seconds cameraSeconds = 0s;
    int cameraDays = 0;
    Seconds micSeconds = 0s;
    /// From the week's `Coverage`.
    std::optional<int> watchedDays;
    std::optional<int> expectedDays;
    QStringList missing;
};

/// The report's opening paragraph. It calls a week quiet only when all of it was watched.
QString headline(const HeadlineInput& input);

// Beside an alert

struct ContextInput {
    AlertRecord alert;
    std::optional<MacText> path;
    std::optional<QString> signer;
    std::optional<Date> installed;
    bool isRunning = false;
    /// The session that a `remote` or `mic` alert is about.
    std::optional<SensorSession> session;
    /// Absent when it is not known.
    std::optional<bool> causeStillThere;
    Date now;
    bool remoteQuiet = false;
};

AlertContext alertContext(const ContextInput& input, const Fmt& fmt);
/// What the user can do about the alert, naming its app.
QString advice(const AlertRecord& alert);

// The page of an app that is no AI app

struct AppInput {
    AppRecord app;
    std::optional<Date> installed;
    std::vector<PermissionRecord> permissions;
    QHash<MacText, MacText> targetNames;
    /// Those of the last seven days.
    std::vector<SensorSession> sessions;
    /// Removed items are left out.
    std::vector<LoginItemRecord> loginItems;
    /// Newest first, like the alerts.
    std::vector<AppEvent> events;
    std::vector<AlertRecord> alerts;
    Date now;
};

AIAppState appDetail(const AppInput& input, const Fmt& fmt);
/// "Last used 2 hours ago", or "No use recorded yet".
QString lastUseLine(const AppRecord& app, Date now, const Fmt& fmt);
/// It was last in the foreground 30 days ago or more.
bool isNotUsedLately(const AppRecord& app, Date now);

} // namespace halvorin::Insights
