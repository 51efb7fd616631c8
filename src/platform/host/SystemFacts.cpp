/*
 * Looks up processes, signatures and dates of last use in the current state of SystemFile. Each
 * method takes one snapshot and searches that, and ofProcess goes from the process to its path and
 * on to ofFile.
 */
#include "platform/host/SystemFacts.h"

#include "platform/MacTextForPlatform.h"

#include <QDir>

namespace halvorin {

SystemFacts::SystemFacts(const SystemFile& system, const Files& files)
    : m_system(system)
    , m_files(files)
{
}

QList<MacText> SystemFacts::arguments(ProcessID pid) const
{
    QList<MacText> arguments;
    for (const QString& argument : m_system.state()->arguments.value(pid))
        arguments.append(MacText(argument));
    return arguments;
}

std::optional<MacText> SystemFacts::executablePath(ProcessID pid) const
{
    // Held until the end, since the iterator below points into this state.
    const auto state = m_system.state();
    const auto process = std::ranges::find(state->processes, pid, &Process::pid);
    if (process == state->processes.end() || process->path.isEmpty())
        return std::nullopt;
    return process->path;
}

std::optional<CodeSignatures::Signature> SystemFacts::ofFile(const QString& path) const
{
    const auto state = m_system.state();
    // What a link leads to is what would run, so that comes first.
    for (QString covering : {m_files.resolvingLinks(path), QDir::cleanPath(path)}) {
        // The nearest entry wins. For "/Applications/A.app/Contents/MacOS/A", three names are cut
        // off before an entry for "/Applications/A.app" matches.
        for (; covering.startsWith('/'); covering.truncate(covering.lastIndexOf('/'))) {
            if (state->signatures.contains(covering))
                return state->signatures[covering];
        }
    }
    // The loop stops once the path is cut to nothing, so an entry for "/" is tried last, as the
    // answer for all other paths.
    return state->signatures.contains("/") ? std::optional(state->signatures["/"]) : std::nullopt;
}

std::optional<CodeSignatures::Signature> SystemFacts::ofProcess(ProcessID pid) const
{
    const auto path = executablePath(pid);
    return path ? ofFile(forPlatform(*path)) : std::nullopt;
}

std::optional<Date> SystemFacts::lastUsed(const QString& applicationPath) const
{
    const auto state = m_system.state();
    // Here the path as given comes before what its links lead to, and only an entry for exactly
    // that path counts.
    for (const QString& path : {QDir::cleanPath(applicationPath), m_files.resolvingLinks(applicationPath)}) {
        if (state->lastUsed.contains(path))
            return state->lastUsed[path];
    }
    return std::nullopt;
}

} // namespace halvorin
