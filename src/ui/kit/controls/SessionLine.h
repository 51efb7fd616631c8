#pragma once

#include "insights/SessionRow.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// One use of the camera, the microphone or the screen, on one line.
struct SessionLine {
    SessionRow row;
    /// Names the app, as a button, in place of the day.
    bool showApp = false;
    /// Takes the row's `bundleID` when the app's name is pressed.
    std::function<void(const MacText&)> open;

    View body() const;
};

} // namespace halvorin
