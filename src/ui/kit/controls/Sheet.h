#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// A panel in front of its window, which it dims and blocks. It is open for as long as this view is part of a visible
/// window, and takes no room there: `form.overlay(when(*showsHelp, Sheet{...}))`.
struct Sheet {
    /// For screen readers.
    QString title;
    /// Offered the window's size, and as large as it takes of that: `content.frame({.maxWidth = 560})` is 560 wide in a
    /// wider window and as wide as the window in a narrower one.
    View content;
    /// The user pressed Escape or asked the panel to close. It stays until its owner leaves this view out.
    Action dismiss;

    View body() const;
};

/// A sheet that asks before a step which cannot be undone. The keyboard starts on "Cancel".
struct ConfirmationDialog {
    QString title;
    QString message;
    /// The title of the button that runs `confirm`.
    QString confirmTitle;
    Action confirm;
    /// Runs however the dialog is answered, and before `confirm`.
    Action dismiss;

    View body() const;
};

} // namespace halvorin
