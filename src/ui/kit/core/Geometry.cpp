/*
 * Places a view within spare room and works out the radii and outline of rounded rectangles, from
 * plain numbers and without state.
 */
#include "ui/kit/core/Geometry.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace halvorin {

QPointF Alignment::offset(QSizeF view, QSizeF room) const
{
    // Unlimited room has no middle or end, so there the view stays at the leading or top edge.
    const auto share = [](double spare, double fraction) { return std::isfinite(spare) ? spare * fraction : 0; };
    return {share(room.width() - view.width(), x), share(room.height() - view.height(), y)};
}

Corners Corners::grown(double distance) const
{
    // A square corner stays square however far the rectangle grows, and a radius of 4 grown by -6
    // stops at 0.
    const auto grow = [distance](double radius) { return radius > 0 ? std::max(0.0, radius + distance) : 0; };
    return {grow(top), grow(bottom)};
}

QPainterPath Corners::outline(const QRectF& rect) const
{
    QPainterPath path;
    if (top <= 0 && bottom <= 0) {
        path.addRect(rect);
        return path;
    }
    // Limits the diameters so that arcs never overlap: a capsule on 100 by 20 gets diameter 20.
    // With one end square, the other may curve over the whole height, hence twice that.
    const double largest = std::min(rect.width(), top > 0 && bottom > 0 ? rect.height() : 2 * rect.height());
    const double upper = std::min(2 * top, largest);
    const double lower = std::min(2 * bottom, largest);
    const auto turn = [&path](double x, double y, double diameter, double angle) {
        if (diameter > 0)
            path.arcTo(x, y, diameter, diameter, angle, -90);
        else
            path.lineTo(x, y);
    };
    path.moveTo(rect.left(), rect.top() + upper / 2);
    turn(rect.left(), rect.top(), upper, 180);
    turn(rect.right() - upper, rect.top(), upper, 90);
    turn(rect.right() - lower, rect.bottom() - lower, lower, 0);
    turn(rect.left(), rect.bottom() - lower, lower, 270);
    path.closeSubpath();
    return path;
}

} // namespace halvorin
