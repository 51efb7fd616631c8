#pragma once

#include "base/MacText.h"

#include <QString>

#include <optional>

namespace halvorin {

/// The facts shown beside an alert that its record does not hold.
struct AlertContext {
    /// Where the app is: its maker chose the file name.
    std::optional<MacText> path;
    std::optional<QString> signer;
    /// "Installed 3 Mar"
    std::optional<QString> installed;
    bool isRunning = false;
    /// What has become of the alert's cause.
    std::optional<QString> status;
    /// The cause is over.
    bool isResolved = false;
    /// What the user can do about it.
    QString steps;
    /// Whether the app's remote-control alerts are silenced; absent for any other type of alert.
    std::optional<bool> remoteQuiet;

    bool operator==(const AlertContext&) const = default;
};

} // namespace halvorin
