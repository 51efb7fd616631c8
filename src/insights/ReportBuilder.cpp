/*
 * Condenses one week's records into a report: figures, a chart of days and tables of apps. `build`
 * first gathers the apps with new alerts, because both the new-access figure and the app rows need
 * that set. Apps are matched by the canonical form of their names, which lets sessions, grants,
 * login items and alerts meet without a shared identifier. Nothing is kept between calls.
 */
#include "insights/ReportBuilder.h"

#include "base/Unicode.h"
#include "engine/ServiceLabels.h"
#include "insights/AIAppBuilder.h"
#include "insights/Insights.h"
#include "insights/Week.h"
#include "insights/Wording.h"

#include <algorithm>

namespace halvorin::ReportBuilder {

namespace {

using Stat = WeeklyReport::Stat;
using AppRow = WeeklyReport::AppRow;

/// App names in their canonical spelling.
using Names = QSet<MacText>;

constexpr size_t appRowLimit = 5;

// The order decides what an app's row says: `appRows` writes the labels in this order and the last
// one stays. An app granted both the microphone and accessibility shows the latter. A service that
// is not listed here gives no label.
constexpr std::array servicesWeakestFirst = {TCCService::microphone, TCCService::camera, TCCService::postEvent,
    TCCService::listenEvent, TCCService::screenCapture, TCCService::appleEvents, TCCService::accessibility,
    TCCService::allFiles};

/// Counts the session in a row that has a column for each sensor.
void countIn(auto& row, const SensorSession& session)
{
    const auto sensor = fromRawValue<Sensor>(session.sensor);
    // An unknown sensor leaves `sensor` empty, which equals none of the three, so the session adds
    // nothing.
    row.camera += sensor == Sensor::camera;
    row.mic += sensor == Sensor::mic;
    row.screen += sensor == Sensor::screen;
}

Names appsToReview(const std::vector<AlertRecord>& alerts)
{
    Names names;
    for (const AlertRecord& alert : alerts) {
        if (alert.isNew())
            names.insert(alert.appName.canonical());
    }
    return names;
}

bool knowsAllOfPreviousWeek(const Input& input, const Calendar& calendar)
{
    const Date previousStart = calendar.startOfDay(input.weekStart, -7);
    // A missing bound counts as early enough. If the first run fell on the Wednesday of the
    // previous week, that week is only partly known, and its lower counts would make this week
    // look like a rise.
    return input.firstRun.value_or(previousStart) <= previousStart
        && input.keptFrom.value_or(previousStart) <= previousStart;
}

Stat keyboardStat(const Input& input)
{
    Stat stat{
        Stat::Kind::keyboard, QString::number(input.keyboardApps), plural(input.keyboardApps, "app") + " read typing"};
    if (input.newKeyboardApps > 0)
        stat.flag = QString::number(input.newKeyboardApps) + " new";
    else
        stat.more = "None of them is new";
    return stat;
}

Stat remoteStat(const Input& input)
{
    // Counts the week's alerts of this type in whatever state; `Input` carries no list of remote
    // sessions.
    const auto count = std::ranges::count(input.alerts, AlertType::remote, &AlertRecord::alertType);
    return {Stat::Kind::remote, QString::number(count), plural(count, "session")};
}

Stat newAccessStat(const Input& input, const Names& toReview)
{
    // Gathering names in a set makes an app with two grants and a login item count once.
    Names apps;
    for (const PermissionRecord& grant : input.newPermissions)
        apps.insert(grant.appName.canonical());
    for (const LoginItemRecord& item : input.newLoginItems)
        apps.insert(item.owner.canonical());
    return {
        .kind = Stat::Kind::newAccess,
        .value = QString::number(apps.size()),
        .note = apps.isEmpty() ? "nothing new" : plural(apps.size(), "app") + " this week",
        .warn = apps.intersects(toReview),
    };
}

std::vector<Stat> stats(const Input& input, const Names& toReview, const Calendar& calendar)
{
    const bool compare = knowsAllOfPreviousWeek(input, calendar);
    return {
        sensorStat(Stat::Kind::camera, Sensor::camera, input, compare),
        sensorStat(Stat::Kind::microphone, Sensor::mic, input, compare),
        sensorStat(Stat::Kind::screen, Sensor::screen, input, compare),
        keyboardStat(input),
        remoteStat(input),
        newAccessStat(input, toReview),
    };
}

std::vector<WeeklyReport::Day> dayRows(const Input& input, const Fmt& fmt)
{
    const Week week(input.weekStart, fmt.calendar);
    std::vector<WeeklyReport::Day> days;
    // Every day gets its entry before the counting starts, so a day without sessions still appears
    // in the chart and the result of `dayOf` can serve as the index.
    for (size_t day = 0; day < Week::dayCount; ++day)
        days.push_back({.label = fmt.weekday(week.dayStart(day))});
    for (const SensorSession& session : input.sessions) {
        if (const auto day = week.dayOf(session.started))
            countIn(days[*day], session);
    }
    return days;
}

QString newAccessLabel(TCCService service, const QString& targetName)
{
    return service == TCCService::appleEvents ? "Controls " + targetName : serviceLabel(service);
}

/// A row for every app that used a sensor or gained access, in no order.
std::vector<AppRow> appRows(const Input& input, const Names& toReview)
{
    QHash<MacText, AppRow> rows;
    // Finds or creates the app's row; the spelling given last becomes its name. The reference
    // holds only until the next insertion into the hash, so it must be used up before `rowOf` is
    // called again.
    const auto rowOf = [&](const MacText& name) -> AppRow& {
        AppRow& row = rows[name.canonical()];
        row.name = name;
        return row;
    };
    // The review mark is set together with a label, so an app with sensor use alone does not get
    // it.
    const auto noteAccess = [&](const MacText& name, const QString& label) {
        AppRow& row = rowOf(name);
        row.newAccess = label;
        row.needsReview = toReview.contains(name.canonical());
    };

    for (const SensorSession& session : input.sessions) {
        AppRow& row = rowOf(session.appName);
        countIn(row, session);
        row.bundleID = session.bundleID;
    }
    // Each label replaces the weaker ones before it.
    for (const LoginItemRecord& item : input.newLoginItems)
        noteAccess(item.owner, WeeklyReport::AccessGroup::loginItemsTitle);
    // The services form the outer loop so that strength wins over the order of the grants. With
    // the loops swapped, the last grant would decide the label.
    for (const TCCService service : servicesWeakestFirst) {
        const QString rawService = rawValue(service);
        for (const PermissionRecord& grant : input.newPermissions) {
            if (grant.service == rawService)
                noteAccess(grant.appName,
                    newAccessLabel(service, ShownName::plain(Wording::targetName(grant, input.targetNames))));
        }
    }
    // Looks up without creating, so a grant of an unlisted service adds no row. Where a session
    // has already given an identifier, the grant's replaces it.
    for (const PermissionRecord& grant : input.newPermissions) {
        if (const auto row = rows.find(grant.appName.canonical()); row != rows.end())
            row->bundleID = grant.client;
    }
    // Has to follow the loops above, which settle the identifiers. A row known only from a login
    // item has none and is passed over.
    for (AppRow& row : rows) {
        if (!row.bundleID.isEmpty())
            row.destination = input.topHosts.value(row.bundleID, AppRow::nothing);
    }
    return {rows.cbegin(), rows.cend()};
}

bool isMoreActive(const AppRow& a, const AppRow& b)
{
    const auto uses = [](const AppRow& row) { return row.camera + row.mic + row.screen; };
    // Two camera and three microphone uses (5) rank above four screen uses (4). Apps that only
    // gained access have 0 and come after all that used a sensor.
    if (uses(a) != uses(b))
        return uses(a) > uses(b);
    // Names that differ only in case need an order too, or their rows would swap places from run to run.
    const auto order = a.name.compareInLocale(b.name);
    return order != 0 ? order < 0 : MacOrder::less(a.name, b.name);
}

std::vector<AppRow> mostActive(const std::vector<AppRow>& rows)
{
    // Sized beforehand because `partial_sort_copy` fills just the space it is given: eight rows
    // yield five, three rows yield three.
    std::vector<AppRow> top(std::min(rows.size(), appRowLimit));
    std::ranges::partial_sort_copy(rows, top, isMoreActive);
    return top;
}

std::vector<WeeklyReport::AIRow> aiRows(const std::vector<AIAppState>& apps)
{
    std::vector<WeeklyReport::AIRow> rows;
    for (const AIAppState& app : apps) {
        const auto [detail, detailIsHost] = AIAppBuilder::rowDetail(app);
        rows.push_back({
            .name = app.name,
            .can = AIAppBuilder::canText(app),
            .detail = detail,
            .detailIsHost = detailIsHost,
            .status = app.status,
            .tone = app.tone,
            .bundleID = app.bundleID,
            .path = app.path,
        });
    }
    return rows;
}

} // namespace

WeeklyReport build(const Input& input, const Fmt& fmt)
{
    const Names toReview = appsToReview(input.alerts);
    return {
        .weekStart = input.weekStart,
        .rangeShort = fmt.weekRange(input.weekStart),
        .rangeLong = fmt.spanText(input.weekStart),
        .activeApps = input.activeApps,
        .alerts = input.alerts,
        .stats = stats(input, toReview, fmt.calendar),
        .days = dayRows(input, fmt),
        .aiApps = aiRows(input.aiApps),
        .aiDetails = input.aiApps,
        .apps = mostActive(appRows(input, toReview)),
        .allAppsCount = input.allAppsCount,
        .historyDays = input.historyDays,
    };
}

Stat sensorStat(Stat::Kind kind, Sensor sensor, const Input& input, bool compare)
{
    const QString rawSensor = rawValue(sensor);
    int count = 0;
    int locked = 0;
    Seconds longest = 0s;
    // Uses of 20 and 45 minutes give a count of 2 and a longest of 45 minutes; the total below
    // comes to 65.
    for (const SensorSession& session : input.sessions) {
        if (session.sensor != rawSensor)
            continue;
        ++count;
        locked += session.locked;
        longest = std::max(longest, Wording::sessionLength(session, input.now));
    }

    const Seconds total = Insights::sensorSeconds(input.sessions, sensor, input.now);
    // Without `compare` the previous week's sessions are not read at all, so a partly known week
    // yields no misleading difference.
    return {
        .kind = kind,
        .value = QString::number(count),
        .note = count > 0 ? Wording::dotted({plural(count, "use"), Fmt::duration(total)}) : "not used",
        .more = Wording::dotted({
            compare ? Fmt::weekDelta(count, sensorCount(sensor, input.previousSessions)) : QString(),
            longest > 0s ? "Longest " + Fmt::duration(longest) : QString(),
        }),
        .flag = locked > 0 ? std::optional(QString::number(locked) + " while locked") : std::nullopt,
    };
}

int sensorCount(Sensor sensor, const std::vector<SensorSession>& sessions)
{
    return int(std::ranges::count(sessions, rawValue(sensor), &SensorSession::sensor));
}

} // namespace halvorin::ReportBuilder
