/*
 * Paints the ring, the logo and the robot's head as vector paths, so that they stay sharp at
 * whatever size is asked for. `circles` gives the round shapes, and `menuBarRing` builds the ring
 * that the icon and `MenuBarMark` share. The icon reaches Qt through an icon engine that holds a
 * fixed theme, while the views paint on a Canvas and resolve their colours with the theme passed
 * at each paint.
 */
#include "ui/kit/controls/Marks.h"

#include "ui/kit/layout/Shapes.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace halvorin {

namespace {

constexpr double markSide = 18;

/// A solid disc with a hole, or a ring with a dot: concentric circles filled by the even-odd rule.
QPainterPath circles(QPointF center, std::initializer_list<double> diameters)
{
    QPainterPath path;
    for (const double diameter : diameters)
        path.addEllipse(center, diameter / 2, diameter / 2);
    return path;
}

QPainterPath menuBarRing(bool filled)
{
    const QPointF center(markSide / 2, markSide / 2);
    // Each further circle flips the filling inside it. With two, the 4.8 circle is a hole in the
    // disc; with three, 11.4 opens a band (14.6 - 11.4) / 2 = 1.6 thick and 4.8 is filled again as
    // the dot.
    return filled ? circles(center, {14.6, 4.8}) : circles(center, {14.6, 11.4, 4.8});
}

class MenuBarIcon : public QIconEngine {
public:
    MenuBarIcon(bool alert, bool filled, bool dark)
        : m_alert(alert)
        , m_filled(filled)
        , m_theme{.dark = dark}
    {
    }

    QIconEngine* clone() const override { return new MenuBarIcon(m_alert, m_filled, m_theme.dark); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{18, 18}, {22, 22}, {36, 36}, {64, 64}}; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        constexpr Color label = Color::adaptive(0xFFFFFF, 0x000000);
        constexpr Color outline({0x000000, 0.7f}, {0xFFFFFF, 0.8f});
        constexpr double badge = 6.5;
        // The shorter side decides, so the ring stays round in an oblong rect: 36 by 22 gives 22 /
        // 18, or about 1.22.
        const double scale = std::min(rect.width(), rect.height()) / markSide;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A point goes through these steps from the last to the first: the middle of the 18-unit
        // square moves to the origin, is scaled there, and lands on the centre of `rect`.
        painter->translate(QRectF(rect).center());
        painter->scale(scale, scale);
        painter->translate(-markSide / 2, -markSide / 2);
        // A panel need not follow the appearance. The outline is lost on one that does, and carries the ring on any
        // other.
        painter->strokePath(menuBarRing(m_filled), QPen(outline.resolved(m_theme), 1.5));
        // Filled after the stroke, to cover the inner half of the outline. The outer 0.75 still
        // fits the square: 7.3 + 0.75 = 8.05, within its half side of 9.
        painter->fillPath(menuBarRing(m_filled), label.resolved(m_theme));
        if (m_alert)
            painter->fillPath(
                circles({markSide - badge / 2, badge / 2}, {badge}), Brand::menuBarBadge.resolved(m_theme));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, so it must be cleared before the ring is blended
        // onto it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }

private:
    bool m_alert;
    bool m_filled;
    Theme m_theme;
};

} // namespace

QIcon Brand::menuBarImage(bool alert, bool filled, bool dark)
{
    QIcon image(new MenuBarIcon(alert, filled, dark));
    // Tinting a mask keeps only its opacity, which would cost the badge its own colour.
    image.setIsMask(!alert);
    return image;
}

View MenuBarMark(Color color)
{
    const auto paint = [color](QPainter& painter, QSizeF, const Theme& theme) {
        painter.fillPath(menuBarRing(false), color.resolved(theme));
    };
    return Canvas(paint).frame(markSide, markSide);
}

View LogoMark(double size)
{
    const auto paint = [size](QPainter& painter, QSizeF frame, const Theme& theme) {
        // For a size of 60 the line is 4: circles of 34 and 26 leave a band 4 thick, around a dot
        // of 12.
        const double line = size / 15;
        const QPointF center(frame.width() / 2, frame.height() / 2);
        painter.fillPath(circles(center, {size / 2 + line, size / 2 - line, size / 5}), Brand::white.resolved(theme));
    };
    return Canvas(paint).frame(size, size).background(Brand::logoTeal, size / 4);
}

View RobotGlyph(Color color, double lineWidth)
{
    return Canvas([color, lineWidth](QPainter& painter, QSizeF size, const Theme& theme) {
        QPainterPath path;
        path.addRoundedRect(5, 8, 14, 11, 3, 3);
        path.moveTo(12, 4);
        path.lineTo(12, 8);
        const double scale = std::min(size.width(), size.height()) / 24;
        painter.setPen(QPen(color.resolved(theme), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The path is scaled, not the painter, so `lineWidth` keeps its thickness at any frame
        // size. The eyes follow suit: their centres are scaled, their diameter is not.
        painter.drawPath(QTransform::fromScale(scale, scale).map(path));
        for (const QPointF eye : {QPointF(9.5, 13), QPointF(14.5, 13)})
            painter.fillPath(circles(eye * scale, {lineWidth}), color.resolved(theme));
    });
}

} // namespace halvorin
