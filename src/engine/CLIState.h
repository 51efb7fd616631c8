#pragma once

#include "base/Date.h"
#include "base/MacText.h"
#include "readers/AICatalog.h"

namespace halvorin {

/// What is known of one command-line agent.
struct CLIState {
    /// An app inside which an agent ran, and whose permissions it thereby had.
    struct Host {
        MacText bundleID;
        MacText name;
        std::optional<Date> lastSeen;

        bool operator==(const Host&) const = default;
    };

    AICatalog::CLITool tool;
    /// Its executable, when that was found.
    std::optional<MacText> path;
    bool isRunning = false;
    /// Where it runs now, without `lastSeen`. It can also run inside no app at all.
    std::vector<Host> runningIn;
    /// Where it ran in the last 30 days, in the order in which they were first seen.
    std::vector<Host> knownHosts;
    /// The names of its tool servers, as its configuration gives them.
    std::vector<MacText> mcpServers;

    bool operator==(const CLIState&) const = default;
};

/// The app key under which the history knows an agent.
inline MacText cliAppKey(const QString& toolID)
{
    return MacText("cli:" + toolID);
}

inline bool isCLIAppKey(const MacText& appKey)
{
    return appKey.startsWith(cliAppKey({}));
}

} // namespace halvorin
