#pragma once

#include <QPointF>
#include <QRectF>

#include <limits>
#include <optional>

class QPainterPath;

// All lengths are in points, and one point is one logical pixel.

namespace halvorin {

inline constexpr double unlimited = std::numeric_limits<double>::infinity();

/// Where a view stands in more room than it needs: 0 is the leading or top edge, 1 the trailing or bottom edge.
struct Alignment {
    double x = 0.5;
    double y = 0.5;

    QPointF offset(QSizeF view, QSizeF room) const;
};

namespace Align {
inline constexpr Alignment center{0.5, 0.5};
inline constexpr Alignment leading{0, 0.5};
inline constexpr Alignment trailing{1, 0.5};
inline constexpr Alignment top{0.5, 0};
inline constexpr Alignment bottom{0.5, 1};
inline constexpr Alignment topLeading{0, 0};
inline constexpr Alignment topTrailing{1, 0};
inline constexpr Alignment bottomLeading{0, 1};
inline constexpr Alignment bottomTrailing{1, 1};
} // namespace Align

/// May be negative.
struct Insets {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

/// A frame with a maximum takes all the room it is offered up to that maximum; one without hugs its content.
struct FrameLimits {
    std::optional<double> minWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> maxHeight;
    Alignment align;
};

/// The radii of a rectangle's corners. A plain number rounds all four.
struct Corners {
    constexpr Corners(double radius = 0)
        : Corners(radius, radius)
    {
    }

    constexpr Corners(double top, double bottom)
        : top(top)
        , bottom(bottom)
    {
    }

    /// These corners on a rectangle that is larger by `distance` on every side.
    Corners grown(double distance) const;
    QPainterPath outline(const QRectF& rect) const;

    double top;
    double bottom;
};

/// As round as the shorter side allows: a capsule, or on a square a circle.
inline constexpr Corners capsule(unlimited);

} // namespace halvorin
