#pragma once

#include "ui/kit/Kit.h"

namespace halvorin {

/// One line of the tray's notices card: an icon, a text and at most one action. Its text is a Tab stop, spoken when
/// it comes while the tray is open, and its action is named after it, so that "OK" is never heard alone.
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
