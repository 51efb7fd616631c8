#pragma once

#include "engine/Fmt.h"
#include "insights/AIAppState.h"
#include "readers/AICatalog.h"
#include "store/AppDatabase.h"

#include <QHash>

/// Words the pages of AI apps and command-line agents. Events and alerts are given newest first, and `targetNames`
/// holds the names of the apps that Automation grants control, by bundle identifier.
namespace halvorin::AIAppBuilder {

struct Input {
    AICatalog::Match catalogApp;
    std::optional<AppRecord> app;
    /// When its bundle was created.
    std::optional<Date> installed;
    /// Its grants that are in force.
    std::vector<PermissionRecord> permissions;
    QHash<MacText, MacText> targetNames;
    std::vector<AIAppState::Host> hosts;
    std::vector<AppEvent> events;
    std::vector<AlertRecord> alerts;
    Date now;
};

struct CLIInput {
    AICatalog::CLITool tool;
    std::optional<AppRecord> app;
    /// When its executable was created.
    std::optional<Date> installed;
    /// The names of the apps that it runs inside now, and of all that it has been seen inside.
    std::vector<MacText> runningIn;
    std::vector<MacText> knownHosts;
    bool isRunning = false;
    /// The grants of `knownHosts`: an agent can do what its terminal can.
    std::vector<PermissionRecord> permissions;
    QHash<MacText, MacText> targetNames;
    std::vector<MacText> mcpServers;
    std::vector<AIAppState::Host> hosts;
    std::vector<AppEvent> events;
    /// The alerts of `knownHosts`.
    std::vector<AlertRecord> alerts;
    Date now;
};

AIAppState build(const Input& input, const Fmt& fmt);
AIAppState buildCLI(const CLIInput& input, const Fmt& fmt);

/// For a page built while the permissions cannot be read: it no longer says that access is absent or that nothing is
/// new.
void markAccessUnknown(AIAppState& page);

/// The four cells of "Can do".
std::vector<AIAppState::Capability> capabilities(
    const std::vector<PermissionRecord>& permissions, const QHash<MacText, MacText>& targetNames);
/// The apps that the grants allow to control, each once, in the order of the user's language.
std::vector<MacText> controls(
    const std::vector<PermissionRecord>& permissions, const QHash<MacText, MacText>& targetNames);
/// The counts summed into twelve steps of two hours from `start`.
std::vector<qint64> hostPoints(const std::vector<AppDatabase::NetCount>& counts, Date start);

struct RowDetail {
    QString detail;
    bool detailIsHost = false;

    bool operator==(const RowDetail&) const = default;
};

/// The second line of the app's row in the weekly report.
RowDetail rowDetail(const AIAppState& state);
/// The strongest of the page's capabilities in a few words: "all files", "controls Finder", "no special access".
QString canText(const AIAppState& page);

} // namespace halvorin::AIAppBuilder
