#pragma once

#include "ui/kit/View.h"

namespace halvorin {

/// A panel in front of its window, which it dims and blocks. It is open for as long as this view is part of a visible
/// window, and takes no room there: `form.overlay(when(*showsHelp, Sheet{...}))`.
struct Sheet {
    /// For screen readers.
    QString title;
    /// Shown at its ideal size, even where that is wider than the window.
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
