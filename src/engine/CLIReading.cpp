/*
 * Joins the installed tools with the running processes into one reading per tool. Directories and
 * processes are searched once for all tools, and each tool then picks its share from the results.
 */
#include "engine/CLIReading.h"

#include "base/Unicode.h"
#include "readers/AppNames.h"

#include <algorithm>

namespace halvorin {

namespace {

std::vector<CLIState::Host> hostsOf(const QString& toolID, const QSet<CLIAgents::Running>& running, const Files& files)
{
    std::vector<MacText> paths;
    for (const CLIAgents::Running& entry : running) {
        if (entry.toolID == toolID && entry.hostPath)
            paths.push_back(*entry.hostPath);
    }
    // A set has no fixed order. Sorting makes two polls of the same state yield equal readings.
    std::ranges::sort(paths, MacOrder::less);

    std::vector<CLIState::Host> hosts;
    for (const MacText& path : paths) {
        // A path without a bundle identifier is left out, since hosts are told apart by it.
        if (const auto bundleID = AppNames::bundleIdentifier(path, files))
            hosts.push_back({MacText(*bundleID), AppNames::bundleName(path, files)});
    }
    return hosts;
}

// Keeps "could not be judged" apart from an empty list, which means that there are no servers.
std::optional<std::vector<MacText>> texts(const std::optional<QStringList>& names)
{
    if (!names)
        return std::nullopt;
    return std::vector<MacText>(names->begin(), names->end());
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
        // A tool can be running without having been located; its reading then has no path.
        readings.push_back({
            .tool = tool,
            .path = isInstalled ? std::optional(MacText(located[tool.id])) : std::nullopt,
            .runningIn = hostsOf(tool.id, running, files),
            .mcpServers = texts(CLIAgents::mcpServers(tool, cache, files)),
            .isRunning = isRunning,
        });
    }
    return readings;
}

} // namespace halvorin
