#pragma once

#include "base/MacText.h"
#include "platform/Files.h"
#include "platform/ProcessTable.h"
#include "readers/AICatalog.h"

#include <QHash>
#include <QSet>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

/// Where the catalogue's command-line agents are installed, inside which apps they run, and which MCP servers they
/// are given. May be used on any thread.
namespace halvorin::CLIAgents {

struct ProcessEntry {
    ProcessID pid = 0;
    ProcessID parent = 0;
    /// The kernel's short name.
    MacText name;
    /// The executable; empty when the kernel does not tell.
    MacText path;
    /// The first eight of a script interpreter, starting with its own name; none for any other program.
    QList<MacText> arguments;

    bool operator==(const ProcessEntry&) const = default;
};

/// One tool running in one host.
struct Running {
    QString toolID;
    /// The bundle of the nearest app among the tool's ancestors, whose permissions it enjoys.
    std::optional<MacText> hostPath;

    bool operator==(const Running&) const = default;
};

inline size_t qHash(const Running& running, size_t seed = 0)
{
    return qHashMulti(seed, running.toolID, running.hostPath.value_or(MacText()));
}

/// From a tool's id to its executable, with symbolic links resolved.
using Located = QHash<QString, QString>;

/// The folders in which command-line tools are usually installed, whether or not they exist.
QStringList searchDirectories(const Files& files);
/// For each tool the first of its commands that is found, in the first folder that has it.
Located locate(const std::vector<AICatalog::CLITool>& tools, const QStringList& folders, const Files& files);
std::vector<ProcessEntry> processes(const ProcessTable& table);
/// A process counts for the first tool that it matches, and for none when it lies inside an application bundle.
QSet<Running> running(
    const std::vector<AICatalog::CLITool>& tools, const std::vector<ProcessEntry>& processes, const Located& located);

/// Sorted and without duplicates; nothing when the configuration cannot be judged.
using ServerNames = std::optional<QStringList>;

/// Spares parsing a configuration file again while it is unchanged. Threads may share one.
class MCPCache {
public:
    std::optional<ServerNames> lookup(
        const AICatalog::CLITool::MCPSource& source, const FileInfo::Revision& revision) const;
    void store(const AICatalog::CLITool::MCPSource& source, const FileInfo::Revision& revision, ServerNames names);

private:
    mutable std::mutex m_mutex;
    /// By path, format and key.
    std::map<std::tuple<QString, QString, QString>, std::pair<FileInfo::Revision, ServerNames>> m_entries;
};

/// The servers in a tool's configuration file: none when it has no such file, and nothing when the file is there but
/// cannot be read or judged now, so that the caller keeps what it knew.
ServerNames mcpServers(const AICatalog::CLITool& tool, MCPCache& cache, const Files& files);
/// The members of `key` in a "json" or "toml" text; none for any other format. A name too long to keep whole is cut
/// into a key (`clippedKey`), which tells it from every other.
ServerNames serverNames(const QString& text, const QString& format, const QString& key);
/// A server's name, as `serverNames` keeps it, as it is shown: one that was cut ends in an ellipsis, not in its key's
/// digest.
MacText shownServerName(const MacText& name);

} // namespace halvorin::CLIAgents
