#pragma once

#include "ui/kit/core/Node.h"

class QScreen;
class QWidget;

/// The small windows that a scene opens. They stay within the screen; `point` is in the scene's coordinates.
/// Their source draws them with buttons, symbols and text; this header needs none of those, so that a RootView, which
/// opens menus and tooltips, includes only it.
namespace halvorin::kit {

/// The menu closes and deletes itself. Screen readers know it by `name`, that of the control that opened it, and find
/// it inside the window that opened it. Once it has given the focus back, it does what was chosen.
void showMenu(Scene& scene, std::vector<MenuItem> items, QPointF point, const QString& name = {});
/// Whether `widget` is a menu that `showMenu` opened over the view of its parent widget.
bool isMenu(const QWidget& widget);

[[nodiscard]] std::unique_ptr<QWidget> showTooltip(Scene& scene, const QString& text, QPointF point);

/// Moves `window` to `rect`, or as near as lets it stay on `screen`.
void moveWithinScreen(QWidget& window, QRect rect, const QScreen& screen);

} // namespace halvorin::kit
