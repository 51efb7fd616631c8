#pragma once

#include "base/MacText.h"
#include "base/Signal.h"
#include "platform/ProcessTable.h"

#include <optional>
#include <vector>

namespace halvorin {

struct RunningApplication {
    ProcessID pid = 0;
    /// Empty when it has none; the same goes for `name`.
    MacText bundleID;
    MacText name;
    std::optional<MacText> bundlePath;
    /// Has a Dock icon.
    bool regular = false;
    /// Is the frontmost application.
    bool active = false;

    bool operator==(const RunningApplication&) const = default;
};

/// The user's session: its applications, its lock and its sleep. Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;

    virtual std::optional<QString> applicationPath(const QString& bundleID) const = 0;
    /// The same for each of these, at about the cost of one.
    virtual std::vector<std::optional<QString>> applicationPaths(const QStringList& bundleIDs) const = 0;
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    virtual std::optional<RunningApplication> runningApplication(ProcessID pid) const = 0;
    virtual bool isScreenLocked() const = 0;
    /// "Version 14.5 (Build 23F79)"
    virtual MacText osVersion() const = 0;

    Signal<RunningApplication> applicationActivated;
    /// With true when the screen was locked, false when it was unlocked.
    Signal<bool> screenLockChanged;
    Signal<> willSleep;
    Signal<> didWake;
};

} // namespace halvorin
