/*
 * Builds the pages that describe one app: its permissions, sessions, events and alerts.
 * buildAIApps() makes a page for each installed AI app and then for each command-line agent,
 * without their sessions. appReport() answers for one app: it takes the ready page and adds the
 * sessions when the app is among those, and otherwise builds a page from the history. An app
 * without a record of its own gets one inferred from its other traces.
 */
#include "app/AppModel.h"
#include "app/History.h"
#include "base/Unicode.h"
#include "engine/Engine.h"
#include "insights/AIAppBuilder.h"
#include "insights/Insights.h"

namespace halvorin {

namespace {

constexpr int eventsOnAPage = 200;
constexpr auto aWeek = std::chrono::weeks(1);

/// The newest first.
std::vector<AlertRecord> alertsAbout(const std::vector<MacText>& bundleIDs, const History& history)
{
    std::vector<AlertRecord> alerts;
    for (const MacText& bundleID : bundleIDs)
        std::ranges::move(history.read(AppDatabase::alertsOfApp, bundleID), std::back_inserter(alerts));
    // The lists are joined app by app, so the whole has to be sorted again. The ID decides between
    // alerts of the same moment, which keeps their order steady from one build to the next.
    std::ranges::sort(
        alerts, std::greater(), [](const AlertRecord& alert) { return std::pair(alert.created, alert.id); });
    return alerts;
}

std::vector<PermissionRecord> permissionsOf(const std::vector<MacText>& clients, const History& history)
{
    std::vector<PermissionRecord> permissions;
    for (const MacText& client : clients)
        std::ranges::move(history.read(AppDatabase::permissionsOfClient, client), std::back_inserter(permissions));
    return permissions;
}

std::vector<AIAppState::Host> hostsOf(
    const MacText& bundleID, const History& history, Date now, const Calendar& calendar)
{
    std::vector<AIAppState::Host> hosts;
    for (const NetHostRecord& record : history.read(AppDatabase::netHosts, bundleID)) {
        const Date today = calendar.startOfDay(now);
        // Reads one day's counts, from the start of today to the start of tomorrow in the user's
        // calendar. The same start goes to hostPoints(), so the points and the total cover the
        // same day.
        const auto counts =
            history.read(AppDatabase::netCounts, bundleID, record.host, today, calendar.startOfDay(now, 1));
        qint64 total = 0;
        for (const AppDatabase::NetCount& count : counts)
            total += count.count;
        // A host is marked as new when it is not part of the baseline and was first seen less than
        // a week ago. After six days it still is; after exactly seven it is not.
        hosts.push_back({record.host, Fmt::requests(total), AIAppBuilder::hostPoints(counts, today),
            !record.baseline && now - record.firstSeen < aWeek});
    }
    return hosts;
}

/// Adds the app to the history when it is not there yet.
std::optional<AppRecord> recordOf(const InstalledAIApp& installed, const History& history, const Files& files, Date now)
{
    const MacText& bundleID = installed.app.bundleID;
    // An empty bundle ID returns here as well, so that no record is written under an empty key.
    if (auto app = history.read(AppDatabase::app, bundleID); app || bundleID.isEmpty())
        return app;
    history.write(AppDatabase::noteApp, bundleID, AppNames::bundleName(installed.path, files),
        std::optional(installed.path), false, now);
    // Read back instead of put together here, so the page shows the record as the history holds
    // it.
    return history.read(AppDatabase::app, bundleID);
}

std::optional<Date> creationDate(const std::optional<MacText>& path, const Files& files)
{
    return path ? AppNames::fileCreationDate(*path, files) : std::nullopt;
}

// The member pointer chooses which text of each host is taken, and the result keeps the order of
// the hosts.
std::vector<MacText> each(const std::vector<CLIState::Host>& hosts, MacText CLIState::Host::*field)
{
    std::vector<MacText> values;
    std::ranges::transform(hosts, std::back_inserter(values), field);
    return values;
}

std::vector<MacText> namesOf(const std::vector<CLIState::Host>& hosts)
{
    std::vector<MacText> names;
    std::ranges::transform(hosts, std::back_inserter(names), &CLIState::Host::name);
    return names;
}

std::vector<const CLIState*> agentsByName(const Engine& engine)
{
    std::vector<const CLIState*> agents;
    for (const auto& [id, state] : engine.cliStates())
        agents.push_back(&state);
    // The sort is stable, so agents with equal names keep the order in which the engine lists
    // them. The pointers lead to states outside this list, so they must not be kept beyond the
    // pass that uses them.
    std::ranges::stable_sort(agents, Unicode::less, [](const CLIState* agent) { return agent->tool.name; });
    return agents;
}

/// For an app that the history knows only by its grants, its listening or its sessions.
std::optional<AppRecord> inferredRecord(const MacText& bundleID, const std::vector<PermissionRecord>& permissions,
    const std::vector<SensorSession>& sessions, const History& history, const Engine* engine, Date now)
{
    // The first seen date starts as now and is corrected by the permissions alone. An app known
    // just by its listening or its sessions therefore keeps the current time.
    AppRecord app = {.bundleID = bundleID, .firstSeen = now};
    const auto keyboardApps = history.read(AppDatabase::keyboardApps);
    const auto listener = std::ranges::find(keyboardApps, bundleID, &KeyboardAppRecord::bundleID);
    // The name comes from the first source that has a record: permissions, then keyboard
    // listeners, then sessions. An empty name in that source is not made up for by a later one,
    // and the app then gets no record.
    if (!permissions.empty()) {
        app.name = permissions.front().appName;
        // The permissions need not come in order of time, so the earliest date is searched for.
        app.firstSeen = std::ranges::min(permissions, {}, &PermissionRecord::firstSeen).firstSeen;
    } else if (listener != keyboardApps.end()) {
        app.name = listener->name;
    } else if (!sessions.empty()) {
        app.name = sessions.front().appName;
    }
    if (app.name.isEmpty())
        return std::nullopt;

    // Some clients are known by the path of their program instead of a bundle ID, and such a key
    // serves as the path itself. Others are looked up by the engine's names; without an engine the
    // path stays empty.
    if (bundleID.startsWith(u"/"))
        app.path = bundleID;
    else if (const auto location = engine ? engine->names().url(bundleID) : std::nullopt)
        app.path = MacText(*location);
    return app;
}

} // namespace

std::vector<AIAppState> AppModel::buildAIApps(Date now, const Fmt& fmt)
{
    // Without an engine, or with neither apps nor agents found, there is nothing to build and the
    // history is not read.
    if (!m_engine || (m_engine->installedAIApps().empty() && m_engine->cliStates().empty()))
        return {};
    const History& history = *m_history;
    const Files& files = m_platform.files;
    std::vector<AIAppState> pages;

    for (const InstalledAIApp& installed : m_engine->installedAIApps()) {
        const MacText& bundleID = installed.app.bundleID;
        const auto permissions = permissionsOf({bundleID}, history);
        const AIAppBuilder::Input input = {
            .catalogApp = installed.app,
            .app = recordOf(installed, history, files, now),
            .installed = creationDate(installed.path, files),
            .permissions = permissions,
            .targetNames = targetNames(permissions),
            .hosts = hostsOf(bundleID, history, now, fmt.calendar),
            .events = history.read(AppDatabase::eventsOfApp, bundleID, eventsOnAPage),
            .alerts = alertsAbout({bundleID}, history),
            .now = now,
        };
        pages.push_back(AIAppBuilder::build(input, fmt));
    }

    for (const CLIState* agent : agentsByName(*m_engine)) {
        const MacText key = cliAppKey(agent->tool.id);
        // An agent runs inside other apps, such as a terminal, and macOS gives its permissions to
        // those. Permissions and alerts are therefore read for the known hosts, while the agent's
        // events are under its own key.
        const std::vector<MacText> hostIDs = each(agent->knownHosts, &CLIState::Host::bundleID);
        const auto permissions = permissionsOf(hostIDs, history);
        const AIAppBuilder::CLIInput input = {
            .tool = agent->tool,
            .app = history.read(AppDatabase::app, key),
            .installed = creationDate(agent->path, files),
            .runningIn = namesOf(agent->runningIn),
            .knownHosts = namesOf(agent->knownHosts),
            .isRunning = agent->isRunning,
            .permissions = permissions,
            .targetNames = targetNames(permissions),
            .mcpServers = agent->mcpServers,
            .events = history.read(AppDatabase::eventsOfApp, key, eventsOnAPage),
            .alerts = alertsAbout(hostIDs, history),
            .now = now,
        };
        pages.push_back(AIAppBuilder::buildCLI(input, fmt));
    }
    // What the history holds about permissions may be out of date while the current ones cannot be
    // read, so every page is marked, those of agents included.
    if (permissionsProblem())
        std::ranges::for_each(pages, AIAppBuilder::markAccessUnknown);
    return pages;
}

std::optional<AIAppState> AppModel::appReport(const MacText& bundleID, Date now) const
{
    const History& history = observedHistory();
    // Covers the last week and one minute ahead, so that a session recorded at this very moment is
    // not cut off.
    const auto sessions = history.read(AppDatabase::sessionsOfApp, bundleID, now - aWeek, now + 1min);
    if (const auto aiApp = std::ranges::find(aiApps(), bundleID, &AIAppState::bundleID); aiApp != aiApps().end()) {
        // Works on a copy, so adding the sessions leaves the shared page unchanged.
        AIAppState page = *aiApp;
        page.sessions = Insights::appSessions(sessions, now, fmt());
        return page;
    }

    const auto permissions = permissionsOf({bundleID}, history);
    auto app = history.read(AppDatabase::app, bundleID);
    if (!app)
        app = inferredRecord(bundleID, permissions, sessions, history, engine(), now);
    // Neither a record nor a name could be found, so there is no page to show.
    if (!app)
        return std::nullopt;

    auto loginItems = history.read(AppDatabase::activeLoginItems);
    // Login items name their owner by text and not by bundle ID, so they are matched by the app's
    // name. Two apps with equivalent names would share their items.
    std::erase_if(loginItems, [&](const LoginItemRecord& item) { return !item.owner.equivalent(app->name); });
    const Insights::AppInput input = {
        .app = *app,
        .installed = creationDate(app->path, m_platform.files),
        .permissions = permissions,
        .targetNames = targetNames(permissions),
        .sessions = sessions,
        .loginItems = loginItems,
        .events = history.read(AppDatabase::eventsOfApp, bundleID, eventsOnAPage),
        .alerts = history.read(AppDatabase::alertsOfApp, bundleID),
        .now = now,
    };
    AIAppState page = Insights::appDetail(input, fmt());
    if (m_engine && permissionsProblem())
        AIAppBuilder::markAccessUnknown(page);
    return page;
}

} // namespace halvorin
