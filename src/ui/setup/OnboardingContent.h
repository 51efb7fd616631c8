#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// How far the setup has come.
struct OnboardingState {
    /// The last read of the privacy permissions was not refused, whatever else became of it.
    bool fullDiskAccess = false;
    bool notifications = false;
    bool networkFilterAvailable = false;
    /// The privacy permissions are kept in a form that this version cannot read.
    bool permissionsUnsupported = false;
    bool opensAtLogin = false;
    /// Halvorin runs from an Applications folder.
    bool installed = false;

    bool operator==(const OnboardingState&) const = default;
};

struct OnboardingActions {
    Action openFullDiskAccess;
    Action allowNotifications;
    std::function<void(bool)> setOpensAtLogin;
    Action restart;
    Action finish;
};

/// All that the setup window shows. It keeps no state of its own.
struct OnboardingContent {
    OnboardingState state;
    OnboardingActions actions;

    View body() const;
};

} // namespace halvorin
