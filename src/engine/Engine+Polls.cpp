#include "engine/Engine.h"

namespace halvorin {

/// Runs `task` every `interval`, leaving the system a fifth of it to group its wake-ups.
void Engine::repeat(Seconds interval, Scheduler::Task task)
{
    m_subscriptions.push_back(m_platform.scheduler.every(interval, interval / 5, std::move(task)));
}

/// Reads and applies at once, and from then on reads off the main thread, never twice at the same time.
/// `makeRead` runs on the main thread and returns the read, which must not refer to the engine.
template <typename MakeRead, typename Apply>
void Engine::pollInBackground(Seconds interval, MakeRead makeRead, Apply apply)
{
    apply(makeRead()());
    repeat(interval, [this, makeRead, apply, isReading = std::make_shared<bool>(false)] {
        if (std::exchange(*isReading, true))
            return;
        m_platform.scheduler.inBackground(makeRead(), m_lifetime.guard([apply, isReading](auto result) {
            *isReading = false;
            apply(std::move(result));
        }));
    });
}

void Engine::startPolls()
{
    const Files& files = m_platform.files;
    const ProcessTable& processes = m_platform.processTable;
    const Clock& clock = m_platform.clock;
    const auto always = [](auto read) { return [read] { return read; }; };
    const auto runAndRepeat = [this](Seconds interval, const Scheduler::Task& task) {
        task();
        repeat(interval, task);
    };

    // The order counts: a new grant is judged by the AI apps and agents, and a new listener by the grants.

    const QStringList appFolders = {"/Applications", files.home() + "/Applications"};
    pollInBackground(300s, always([appFolders, &files] { return InstalledApps::scan(appFolders, files); }),
        [this](std::vector<InstalledApps::Found> found) {
            m_lastAppScan = std::move(found);
            updateInstalledAIApps();
        });

    const auto cache = std::make_shared<CLIAgents::MCPCache>();
    const auto makeAgentRead = [this, cache, &processes, &files] {
        return [tools = m_catalog.tools(), cache, &processes, &files] {
            return readCLIAgents(tools, *cache, processes, files);
        };
    };
    pollInBackground(
        15s, makeAgentRead, [this, &clock](const auto& readings) { recordCLIReadings(readings, clock.now()); });

    pollInBackground(10s, always([&files] { return TCCReader::readAll(files); }),
        [this, &clock](const TCCReading& reading) { recordPermissions(reading, clock.now()); });

    const QStringList launchFolders = {
        files.home() + "/Library/LaunchAgents", "/Library/LaunchAgents", "/Library/LaunchDaemons"};
    pollInBackground(30s, always([launchFolders, &files] { return LaunchItems::scan(launchFolders, files); }),
        [this, &clock](const LaunchItems::Scan& scan) { recordLaunchItems(scan, clock.now()); });

    runAndRepeat(15s, [this, &clock, &processes, &files] {
        const auto listeners = EventTaps::listeners(
            m_platform.eventTaps, m_platform.codeSignatures, processes, m_platform.workspace, files);
        if (listeners)
            recordKeyboardListeners(*listeners, clock.now());
    });
    runAndRepeat(15s, [this, &clock] { checkLockedSessions(clock.now()); });
    runAndRepeat(60s, [this, &clock] { heartbeat(clock.now()); });
}

} // namespace halvorin
