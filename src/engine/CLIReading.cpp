#include "engine/CLIReading.h"

#include "base/Unicode.h"
#include "readers/AppNames.h"

#include <algorithm>

namespace halvorin {

namespace {

std::vector<CLIState::Host> hostsOf(const QString& toolID, const QSet<CLIAgents::Running>& running, const Files& files)
{
    QStringList paths;
    for (const CLIAgents::Running& entry : running) {
        if (entry.toolID == toolID && entry.hostPath)
            paths.append(entry.hostPath->unshown());
    }
    std::ranges::sort(paths, Unicode::less);

    std::vector<CLIState::Host> hosts;
    for (const QString& path : paths) {
        if (const auto bundleID = AppNames::bundleIdentifier(path, files))
            hosts.push_back({*bundleID, AppNames::bundleName(path, files)});
    }
    return hosts;
}

} // namespace

std::vector<CLIReading> readCLIAgents(const std::vector<AICatalog::CLITool>& tools, CLIAgents::MCPCache& cache,
    const ProcessTable& processes, const Files& files)
{
    if (tools.empty())
        return {};
    const auto located = CLIAgents::locate(tools, CLIAgents::searchDirectories(files), files);
    const auto running = CLIAgents::running(tools, CLIAgents::processes(processes), located);

    std::vector<CLIReading> readings;
    for (const AICatalog::CLITool& tool : tools) {
        const bool isInstalled = located.contains(tool.id);
        const bool isRunning = std::ranges::count(running, tool.id, &CLIAgents::Running::toolID) > 0;
        if (!isInstalled && !isRunning)
            continue;
        readings.push_back({
            .tool = tool,
            .path = isInstalled ? std::optional(located[tool.id]) : std::nullopt,
            .runningIn = hostsOf(tool.id, running, files),
            .mcpServers = CLIAgents::mcpServers(tool, cache, files),
            .isRunning = isRunning,
        });
    }
    return readings;
}

} // namespace halvorin
