#pragma once

#include "engine/Fmt.h"
#include "insights/WeeklyReport.h"

/// Turns one week's history into the figures, the day chart and the tables of its report.
namespace halvorin::ReportBuilder {

struct Input {
    /// Monday 00:00.
    Date weekStart;
    std::vector<SensorSession> sessions;
    /// The sessions of the week before, to compare with.
    std::vector<SensorSession> previousSessions;
    /// The week's alerts, in every state.
    std::vector<AlertRecord> alerts;
    /// How many apps read keystrokes during the week.
    int keyboardApps = 0;
    std::vector<PermissionRecord> newPermissions;
    std::vector<LoginItemRecord> newLoginItems;
    /// The names of the apps that Automation grants control, by bundle identifier.
    QHash<MacText, MacText> targetNames;
    std::vector<AIAppState> aiApps;
    /// Each app's busiest host, by app key.
    QHash<MacText, QString> topHosts;
    int activeApps = 0;
    int allAppsCount = 0;
    int historyDays = 0;
    /// Where sessions that still last are taken to end.
    Date now;
    /// When watching began.
    std::optional<Date> firstRun;
    /// How many of `keyboardApps` were first seen during the week.
    int newKeyboardApps = 0;
    /// Where the kept history begins.
    std::optional<Date> keptFrom;
};

/// Fills the report from `weekStart` to `historyDays`. It compares with the week before only when all of that week
/// lies after the first run and is still kept.
WeeklyReport build(const Input& input, const Fmt& fmt);

/// The figure of one sensor; with `compare`, it says how the count differs from the week before.
WeeklyReport::Stat sensorStat(WeeklyReport::Stat::Kind kind, Sensor sensor, const Input& input, bool compare);
int sensorCount(Sensor sensor, const std::vector<SensorSession>& sessions);

} // namespace halvorin::ReportBuilder
