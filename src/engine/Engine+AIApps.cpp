/*
 * Keeps the command-line agents and the installed AI apps up to date, and tells from them which
 * apps host an agent. Readings replace `m_cliStates` as a whole, while the last app scan and the
 * catalogue give `m_installedAIApps`. Each is swapped in only when it differs. `isAgentHost` asks
 * the catalogue first and then the known hosts in `m_cliStates`.
 */
#include "base/Unicode.h"
#include "engine/CLIRecord.h"
#include "engine/Engine.h"

namespace halvorin {

void Engine::recordCLIReadings(const std::vector<CLIReading>& readings, Date now)
{
    std::map<QString, CLIState> states;
    std::optional<WriteFailure> failure;
    for (const CLIReading& reading : readings) {
        const auto error = loggedFailure(m_platform.log, "Recording command-line agents", [&] {
            const auto record =
                m_db.read([&](const Connection& db) { return CLIRecord(db, reading, now, !m_clockJumpAt); });
            // Known even when it cannot be saved: a grant to its host must still count as a grant to an agent.
            states[reading.tool.id] = record.state();
            if (record.needsSaving())
                m_db.write([&](Connection& db) { record.save(db); });
        });
        if (error)
            failure = error->cause();
    }
    // The next reading stores what this one could not.
    const bool failingChanged = std::exchange(m_agentsFailure, failure).has_value() != failure.has_value();
    // Only the presence of a failure is compared, so one cause following another does not count as
    // a change.
    if (states != m_cliStates || failingChanged) {
        m_cliStates = std::move(states);
        onChange();
    }
}

void Engine::updateInstalledAIApps()
{
    std::vector<InstalledAIApp> apps;
    QSet<MacText> seen;
    const auto add = [&](const MacText& bundleID, const AICatalog::Match& entry, const MacText& path) {
        // Bundle IDs are compared without regard to case, so two spellings of one ID give one
        // entry. The scan runs first, so its path wins over the one the system names.
        seen.insert(bundleID.caseFolded());
        apps.push_back({entry, path});
    };
    for (const InstalledApps::Found& found : m_lastAppScan) {
        if (const auto entry = m_catalog.match(found.bundleID, found.name);
            entry && !seen.contains(found.bundleID.caseFolded()))
            add(found.bundleID, *entry, found.path);
    }
    // The system also knows apps that lie outside the scanned folders.
    for (const AICatalog::App& entry : m_catalog.apps) {
        const MacText bundleID(entry.bundleID);
        if (seen.contains(bundleID.caseFolded()))
            continue;
        if (const auto path = m_names.url(bundleID))
            add(bundleID, entry, MacText(*path));
    }
    // The order is part of the comparison below, so the list must be sorted before it.
    std::ranges::stable_sort(apps, MacOrder::lessInLocale, [](const InstalledAIApp& entry) { return entry.app.name; });

    if (apps != m_installedAIApps) {
        m_installedAIApps = std::move(apps);
        onChange();
    }
}

bool Engine::isAgentHost(const MacText& bundleID) const
{
    return m_catalog.match(bundleID, m_names.displayName(bundleID)) || !cliAgentsRunning(bundleID).isEmpty();
}

// Names the agents that ran inside this app in the last 30 days, including those that have ended,
// since it reads `knownHosts` and not `runningIn`. The map is ordered by tool ID, so the names
// need a sort of their own.
QStringList Engine::cliAgentsRunning(const MacText& bundleID) const
{
    QStringList names;
    for (const auto& [id, state] : m_cliStates) {
        if (std::ranges::count(state.knownHosts, bundleID, &CLIState::Host::bundleID) > 0)
            names.append(state.tool.name);
    }
    std::ranges::sort(names, Unicode::less);
    return names;
}

} // namespace halvorin
