/*
 * Finds the installed tools and tells which processes are theirs. `locate` looks for executables
 * in the folders from `searchDirectories`, `processes` takes a snapshot of the process table, and
 * `running` joins the two: `toolOf` matches a process to a tool, and `hostOf` climbs its parents
 * to an app. Nothing is kept between calls; the caller passes each result on.
 */
#include "readers/CLIAgents.h"

#include "platform/MacTextForPlatform.h"
#include "readers/AppNames.h"
#include "readers/Paths.h"

#include <algorithm>

namespace halvorin::CLIAgents {

namespace {

using Tool = AICatalog::CLITool;
using ProcessIndex = QHash<ProcessID, const ProcessEntry*>;

// Counts the interpreter's own name, so a script is recognised only among the seven arguments
// after it.
constexpr qsizetype mostArguments = 8;
// Ends the climb even if the parents in a snapshot form a ring.
constexpr int mostAncestors = 32;

// Decides both whose arguments `processes` fetches and whose `scriptName` looks at, so the two
// agree.
bool isInterpreter(const QString& name)
{
    constexpr QStringView interpreters[] = {u"node", u"bun", u"deno", u"python", u"python3", u"ruby"};
    return std::ranges::count(interpreters, name) > 0;
}

std::optional<QString> firstExecutable(const QStringList& commands, const QStringList& folders, const Files& files)
{
    // Commands come before folders: the first command in the last folder wins over the second
    // command in the first.
    for (const QString& command : commands) {
        for (const QString& folder : folders) {
            const QString candidate = folder + '/' + command;
            const auto file = files.info(candidate);
            // Links are resolved because `toolOf` compares the result with the path of a running
            // executable.
            if (file && file->kind == FileInfo::Kind::regular && file->executable)
                return files.resolvingLinks(candidate);
        }
    }
    return std::nullopt;
}

/// "cli" for `node --inspect /opt/x/cli.js`; empty for a process that runs no script.
QString scriptName(const ProcessEntry& process)
{
    // The test for no arguments also keeps `begin() + 1` within the list; the first element is the
    // interpreter's own name.
    if (process.arguments.isEmpty() || !isInterpreter(forPlatform(process.name)))
        return {};
    const auto script = std::find_if(process.arguments.begin() + 1, process.arguments.end(),
        [](const MacText& argument) { return !argument.startsWith(u"-"); });
    return script == process.arguments.end() ? QString() : Paths::stem(forPlatform(*script));
}

const Tool* toolOf(const ProcessEntry& process, const std::vector<Tool>& tools, const Located& located)
{
    const QString script = scriptName(process);
    const auto tool = std::ranges::find_if(tools, [&](const Tool& candidate) {
        // A tool that was not located yields an empty string here, which would equal the path of a
        // process whose path is unknown; hence the test for an empty path.
        return candidate.commands.contains(forPlatform(process.name))
            || (!process.path.isEmpty() && located.value(candidate.id) == forPlatform(process.path))
            || (!script.isEmpty() && candidate.commands.contains(script));
    });
    // A process inside an app bundle is dropped even when its name matches, since it is part of an
    // app and not a command-line tool.
    return tool == tools.end() || AppNames::enclosingBundle(forPlatform(process.path)) ? nullptr : &*tool;
}

std::optional<MacText> hostOf(const ProcessEntry& process, const ProcessIndex& index)
{
    const ProcessEntry* ancestor = &process;
    for (int step = 0; step < mostAncestors; ++step) {
        // The climb starts at the parent, not at the process itself. It ends at process 1, or
        // where the parent is not in the snapshot.
        ancestor = ancestor->parent > 1 ? index.value(ancestor->parent) : nullptr;
        if (!ancestor)
            break;
        // The nearest ancestor inside an app decides, but with the outermost bundle around it, so
        // a helper nested in an app stands for that app.
        if (auto bundle = AppNames::enclosingBundle(forPlatform(ancestor->path)))
            return MacText(*bundle);
    }
    return std::nullopt;
}

} // namespace

QStringList searchDirectories(const Files& files)
{
    const QString home = files.home();
    // The order matters: for one command, `locate` takes the first folder that has it.
    QStringList folders = {home + "/.local/bin", "/opt/homebrew/bin", "/usr/local/bin", home + "/bin",
        home + "/.npm-global/bin", home + "/.bun/bin", home + "/.volta/bin", home + "/.cargo/bin", home + "/.deno/bin",
        home + "/Library/pnpm", "/opt/local/bin"};
    // Here each installed version of Node has a "bin" folder of its own, so they are listed and
    // not named.
    const QString nodeVersions = home + "/.nvm/versions/node";
    for (const QString& version : files.list(nodeVersions).valueOr({}))
        folders.append(nodeVersions + '/' + version + "/bin");
    return folders;
}

Located locate(const std::vector<Tool>& tools, const QStringList& folders, const Files& files)
{
    // Most of the folders do not exist, which is cheaper to learn once than for every command.
    QStringList existing = folders;
    existing.removeIf([&](const QString& folder) { return !files.exists(MacText(folder)); });

    Located located;
    // A tool that is not found gets no entry, so looking up its id gives an empty string.
    for (const Tool& tool : tools) {
        if (const auto path = firstExecutable(tool.commands, existing, files))
            located.insert(tool.id, *path);
    }
    return located;
}

std::vector<ProcessEntry> processes(const ProcessTable& table)
{
    std::vector<ProcessEntry> entries;
    for (ProcessTable::Process& process : table.processes()) {
        if (process.pid <= 0)
            continue;
        QList<MacText> arguments;
        // Fetched for interpreters only, as other programs are matched without them. This must
        // stay ahead of the moves below, which empty the name.
        if (isInterpreter(forPlatform(process.name)))
            arguments = table.arguments(process.pid).mid(0, mostArguments);
        entries.push_back(
            {process.pid, process.parent, std::move(process.name), std::move(process.path), std::move(arguments)});
    }
    return entries;
}

QSet<Running> running(
    const std::vector<Tool>& tools, const std::vector<ProcessEntry>& processes, const Located& located)
{
    // Points into `processes`, which must not change while the index is in use.
    ProcessIndex index;
    index.reserve(qsizetype(processes.size()));
    for (const ProcessEntry& process : processes)
        index.insert(process.pid, &process);

    // A set, so three processes of one tool in the same app count once. A tool under no app is
    // kept, without a host.
    QSet<Running> found;
    for (const ProcessEntry& process : processes) {
        if (const Tool* tool = toolOf(process, tools, located))
            found.insert({tool->id, hostOf(process, index)});
    }
    return found;
}

} // namespace halvorin::CLIAgents
