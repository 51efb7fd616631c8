#pragma once

#include "ui/kit/Kit.h"

namespace halvorin {

/// One line of the tray's notices card: an icon, a text and at most one action.
struct TrayNotice {
    QString symbol;
    /// In the warning colours.
    bool attention = false;
    QString text;
    std::optional<QString> actionTitle;
    /// The action stands under the text, not at the end of the line.
    bool actionBelow = false;
    /// A hairline above the line.
    bool divider = false;
    Action action;

    View body() const;
};

} // namespace halvorin
