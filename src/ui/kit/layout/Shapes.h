#pragma once

#include "ui/kit/core/View.h"

class QPainter;

// A shape takes all the room it is offered; give it a frame.

namespace halvorin {

View Rectangle(Color color);
View RoundedRectangle(Color color, Corners corners);
/// In a square frame, a circle.
View Capsule(Color color);

/// Draws nothing, and unlike an empty View takes room.
View Clear();

/// A hairline across the offered width.
View Divider(Color color = Brand::line);
/// A hairline down the offered height.
View VerticalDivider(Color color = Brand::line);

/// Paints itself, antialiased and unclipped, with the origin at its top left corner. Resolve colours with the theme
/// that `paint` is given. `paint` is kept, so it must capture by value.
View Canvas(std::function<void(QPainter&, QSizeF, const Theme&)> paint);

} // namespace halvorin
