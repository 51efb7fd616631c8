#pragma once

#include "base/MacText.h"
#include "platform/ProcessTable.h"

#include <QSet>

#include <optional>

namespace halvorin {

class CodeSignatures;
class EventTapList;
class Files;
class Workspace;

/// Who reads the keyboard. Main thread only.
namespace EventTaps {

struct Listener {
    /// The bundle identifier, or the executable's path for a program without one.
    MacText bundleID;
    MacText name;

    bool operator==(const Listener&) const = default;
};

inline size_t qHash(const Listener& listener, size_t seed = 0)
{
    return qHashMulti(seed, listener.bundleID, listener.name);
}

/// The apps that hold an enabled tap for key presses, apart from this one and the system's own. Nothing when the list
/// of taps cannot be read, which must not be taken for an empty one.
std::optional<QSet<Listener>> listeners(const EventTapList& taps, const CodeSignatures& signatures,
    const ProcessTable& processes, const Workspace& workspace, const Files& files);

/// The app to which a process belongs; nothing when the process is gone.
std::optional<Listener> process(
    ProcessID pid, const ProcessTable& processes, const Workspace& workspace, const Files& files);

} // namespace EventTaps

} // namespace halvorin
