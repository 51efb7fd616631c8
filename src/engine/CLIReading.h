#pragma once

#include "engine/CLIState.h"
#include "readers/CLIAgents.h"

namespace halvorin {

/// What one poll finds of one command-line agent.
struct CLIReading {
    AICatalog::CLITool tool;
    std::optional<MacText> path;
    /// One per bundle, in the order of their paths.
    std::vector<CLIState::Host> runningIn;
    /// Nothing when the configuration cannot be judged this time.
    std::optional<std::vector<MacText>> mcpServers;
    bool isRunning = false;

    bool operator==(const CLIReading&) const = default;
};

/// A reading for each tool that is installed or running, from one search and one look at the process table.
/// May be called on any thread.
std::vector<CLIReading> readCLIAgents(const std::vector<AICatalog::CLITool>& tools, CLIAgents::MCPCache& cache,
    const ProcessTable& processes, const Files& files);

} // namespace halvorin
