#pragma once

#include "ui/kit/core/View.h"

class QIcon;

namespace halvorin {

namespace Brand {

/// The ring in the menu bar: with the amber badge for `alert`, solid for `filled`. It is drawn in the label colour of
/// a light or a `dark` bar, at whatever size is asked for. Without the badge it is a mask, which a bar may tint.
QIcon menuBarImage(bool alert, bool filled, bool dark);

} // namespace Brand

/// The plain menu-bar ring as an illustration, 18 points a side.
View MenuBarMark(Color color);

/// The ring in white on its teal tile.
View LogoMark(double size);

/// The line drawing of a robot's head, scaled to the frame it is given.
View RobotGlyph(Color color, double lineWidth);

} // namespace halvorin
