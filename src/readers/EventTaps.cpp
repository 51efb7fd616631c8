/*
 * Finds out which apps listen for key presses by reducing the list of event taps to process IDs
 * and resolving each of these to an identifier and a name. `process` asks the workspace first,
 * then the bundle around the executable, and falls back on the bare path.
 */
#include "readers/EventTaps.h"

#include "base/ShownName.h"
#include "platform/CodeSignatures.h"
#include "platform/EventTapList.h"
#include "platform/MacTextForPlatform.h"
#include "platform/Workspace.h"
#include "readers/AppNames.h"
#include "readers/Clipping.h"
#include "readers/Paths.h"

namespace halvorin::EventTaps {

namespace {
// A tap's mask has one bit for each event type, at the position of the type's number: 10 for key
// down, 11 for key up.
constexpr quint64 keyDown = 1 << 10;
constexpr quint64 keyUp = 1 << 11;
} // namespace

std::optional<QSet<Listener>> listeners(const EventTapList& taps, const CodeSignatures& signatures,
    const ProcessTable& processes, const Workspace& workspace, const Files& files)
{
    const auto all = taps.taps();
    if (!all)
        return std::nullopt;

    // A set, so that a process with several taps is resolved once.
    QSet<ProcessID> tapping;
    for (const EventTapList::Tap& tap : *all) {
        if (tap.enabled && (tap.mask & (keyDown | keyUp)) != 0)
            tapping.insert(tap.pid);
    }
    tapping.remove(processes.ownProcessID());

    QSet<Listener> found;
    for (const ProcessID pid : tapping) {
        // Only a signature known to be Apple's leaves a process out; one that cannot be read keeps
        // it in.
        if (const auto signature = signatures.ofProcess(pid); signature && signature->apple)
            continue;
        // A process that has ended since the list was taken yields nothing and is dropped. Two
        // processes of one app with the same name become a single entry.
        if (const auto listener = process(pid, processes, workspace, files))
            found.insert(*listener);
    }
    return found;
}

std::optional<Listener> process(
    ProcessID pid, const ProcessTable& processes, const Workspace& workspace, const Files& files)
{
    if (const auto app = workspace.runningApplication(pid); app && !app->bundleID.isEmpty()) {
        const MacText bundleID(clippedKey(forPlatform(app->bundleID)));
        return Listener{bundleID,
            ShownName::orFallback(MacText(clippedName(forPlatform(app->name))), AppNames::nameFromBundleID(bundleID))};
    }

    const auto executable = processes.executablePath(pid);
    if (!executable || executable->isEmpty())
        return std::nullopt;
    const QString& path = forPlatform(*executable);
    // A helper program inside a bundle is reported as the app that contains it.
    if (const auto bundle = AppNames::enclosingBundle(path)) {
        const MacText bundlePath(*bundle);
        if (const auto bundleID = AppNames::bundleIdentifier(bundlePath, files))
            return Listener{MacText(*bundleID), AppNames::bundleName(bundlePath, files)};
    }
    // Without any bundle the path serves as the identifier: "/usr/local/bin/tool" is listed under
    // that path with the name "tool".
    return Listener{*executable, MacText(Paths::lastComponent(path))};
}

} // namespace halvorin::EventTaps
