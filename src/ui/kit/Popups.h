#pragma once

#include "ui/kit/Node.h"

class QWidget;

/// The small windows that a scene opens. They stay within the screen; `point` is in the scene's coordinates.
namespace halvorin::kit {

/// The menu closes and deletes itself.
void showMenu(Scene& scene, std::vector<MenuItem> items, QPointF point);

[[nodiscard]] std::unique_ptr<QWidget> showTooltip(Scene& scene, const QString& text, QPointF point);

} // namespace halvorin::kit
