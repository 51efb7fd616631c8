#pragma once

#include <functional>
#include <memory>

class QIcon;
class QWidget;

namespace halvorin {

class AppModel;

/// What the application shows. The layer that draws lies above this one, so `main` hands its views down.
struct Views {
    /// Makes the whole content of a window. The model outlives the widget.
    using Factory = std::function<std::unique_ptr<QWidget>(AppModel&)>;

    /// Made when the tray is first shown, and then kept. The tray is always as large as its size hint.
    Factory tray;

    /// Each is made when its window opens, is stretched to fill it, and is destroyed after it closes.
    Factory aiApps;
    Factory report;
    Factory onboarding;
    Factory settings;

    /// The mark in the menu bar: `alert` while something waits for review, `filled` while a sensor is in use, drawn
    /// for a `dark` bar or a light one. The bar asks for it only when one of the three changes, and keeps it.
    std::function<QIcon(bool alert, bool filled, bool dark)> menuBarImage;
};

} // namespace halvorin
