#pragma once

#include "base/Date.h"
#include "platform/CodeSignatures.h"
#include "platform/EventTapList.h"
#include "platform/Workspace.h"

#include <QHash>

namespace halvorin {

/// What only the kernel, the window server and the code-signing service know: the content of system.json.
/// The default is a machine of which nothing is known.
struct SystemState {
    /// Nothing when the bytes are no JSON object. A member of the wrong type counts as missing.
    static std::optional<SystemState> parse(const QByteArray& json);

    std::optional<RunningApplication> application(ProcessID pid) const;

    QString osVersion;
    bool screenLocked = false;
    bool asleep = false;
    std::optional<RunningApplication> frontmost;
    bool darkAppearance = false;
    bool increaseContrast = false;
    bool reduceMotion = false;

    std::vector<ProcessTable::Process> processes;
    QHash<ProcessID, QStringList> arguments;
    std::vector<RunningApplication> applications;
    std::optional<std::vector<EventTapList::Tap>> eventTaps;
    /// Both by path, without a closing slash.
    QHash<QString, CodeSignatures::Signature> signatures;
    QHash<QString, Date> lastUsed;
};

} // namespace halvorin
