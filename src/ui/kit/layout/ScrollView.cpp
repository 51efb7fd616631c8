/*
 * Shows a column of content through a frame and moves it vertically. ScrollNode owns the offset
 * and the range, and its bar reads both from it and turns pointer movement into scrollBy().
 * Scrolling only changes the offset and asks for a redraw; the next arrangeInFrame() places the
 * content and works out the range anew. A centered key makes successive layout passes seek its
 * view until the position settles.
 */
#include "ui/kit/layout/ScrollView.h"

#include "ui/kit/core/Scene.h"
#include "ui/kit/layout/Shapes.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace halvorin {

using namespace kit;

namespace {

constexpr double lineStep = 40;
constexpr double barWidth = 9;
constexpr double barMargin = 2;
constexpr double shortestThumb = 28;

/// The content, and the bar in front of it.
class ScrollNode : public ContainerOf<QString> {
public:
    bool canScroll() const override { return m_range > 0; }
    double offset() const { return m_offset; }
    double range() const { return m_range; }

    void scrollBy(double distance) override
    {
        // At either end the clamped offset stays the same, and no redraw is requested.
        const double offset = std::clamp(m_offset + distance, 0.0, m_range);
        if (std::exchange(m_offset, offset) != offset)
            scene().requestRedraw();
    }

private:
    // ScrollView() passes the content first and the bar last, and the layout relies on that order.
    Node& scrolled() const { return *children().front(); }

    void rebuild() override
    {
        // Stores the new key and compares the old one, so a rebuild with the same key leaves the
        // user's scroll position alone.
        if (std::exchange(m_centeredKey, properties()) != properties())
            startSeeking();
        Node::rebuild();
    }

    void windowVisibilityChanged(bool visible) override
    {
        if (visible)
            startSeeking();
    }

    void startSeeking()
    {
        m_seeking = !m_centeredKey.isEmpty();
        // With nothing placed, seek() lets one layout pass go by before it looks for the target.
        m_placedOffset.reset();
        if (m_seeking)
            scene().requestRedraw();
    }

    /// Takes one step per layout pass, since rows built on the way move the target.
    void seek()
    {
        scene().requestRedraw();
        if (!m_placedOffset)
            return;
        const auto target = scrolled().locate(m_centeredKey);
        const double former = m_offset;
        if (target) {
            // The smaller distance wins, so a target taller than the frame shows its top. In a
            // frame from 0 to 100, a target at 300 that is 40 high gives min(270, 300) and is
            // centered; one 200 high gives min(350, 300) and starts at the top edge.
            const double distance =
                std::min(target->center().y() - frame().center().y(), target->top() - frame().top());
            // Counts from the offset last placed, because the target was located where that
            // placement left it.
            m_offset = std::clamp(*m_placedOffset + distance, 0.0, m_range);
        }
        // Goes on while the step was a point or more or the range still changes. A key that is not
        // found stops the search once the range holds still.
        m_seeking = std::abs(m_offset - former) >= 1 || m_range != m_placedRange;
    }

    Arrangement arrange(const Proposal& proposal) override
    {
        if (proposal.width && proposal.height)
            return {{*proposal.width, *proposal.height}};
        const QSizeF ideal = scrolled().measure({proposal.width, std::nullopt}).size;
        return {{proposal.width.value_or(ideal.width()), proposal.height.value_or(ideal.height())}};
    }

    Arrangement arrangeInFrame(const Proposal& proposal) override
    {
        const QSizeF size = measure(proposal).size;
        const Proposal column{size.width(), std::nullopt};
        // Content 500 high in a frame of 200 gives a range of 300; content that fits gives 0.
        m_range = std::max(0.0, scrolled().measure(column).size.height() - size.height());
        if (m_seeking)
            seek();
        // The range may have shrunk since the last scroll.
        m_offset = std::min(m_offset, m_range);
        // Only the placed value is snapped; m_offset stays exact, so snapping does not add up over
        // many small scrolls.
        const double placed = scene().snapped(m_offset);
        // The bar draws where the content stands.
        if (placed != m_placedOffset || m_range != m_placedRange)
            children().back()->repaint();
        m_placedOffset = placed;
        m_placedRange = m_range;
        return {size,
            {{&scrolled(), column, {0, -*m_placedOffset}},
                {children().back().get(), {barWidth, size.height()}, {size.width() - barWidth, 0}}}};
    }

    QRectF childViewport() const override { return viewport() & frame(); }

    void draw(QPainter& painter) override
    {
        painter.save();
        painter.setClipRect(frame(), Qt::IntersectClip);
        Node::draw(painter);
        painter.restore();
    }

    bool keyPressed(QKeyCombination keys) override
    {
        // A page keeps one step of overlap: 360 in a frame of 400, and never less than 40.
        const double page = std::max(lineStep, frame().height() - lineStep);
        const std::pair<Qt::Key, double> steps[] = {{Qt::Key_Up, -lineStep}, {Qt::Key_Down, lineStep},
            {Qt::Key_PageUp, -page}, {Qt::Key_PageDown, page}, {Qt::Key_Home, -m_range}, {Qt::Key_End, m_range}};
        for (const auto& [key, distance] : steps) {
            // At an end the key still counts as handled; when nothing can scroll it does not.
            if (keys == key && canScroll()) {
                scrollBy(distance);
                return true;
            }
        }
        return false;
    }

    double m_offset = 0;
    double m_range = 0;
    QString m_centeredKey;
    bool m_seeking = false;
    std::optional<double> m_placedOffset;
    double m_placedRange = 0;
};

class ScrollBarNode : public NodeOf<NoProperties> {
    // The cast is unchecked, so the bar must be a direct child of a ScrollNode.
    ScrollNode& scroller() const { return static_cast<ScrollNode&>(*parent()); }
    double trackLength() const { return frame().height() - 2 * barMargin; }

    double thumbLength() const
    {
        // The thumb covers the visible share of the track: a frame of 200 with a range of 300
        // shows 0.4 of the content, so the thumb is 78.4 of a track of 196.
        const double shown = frame().height() / (frame().height() + scroller().range());
        return std::min(trackLength(), std::max(shortestThumb, trackLength() * shown));
    }

    double thumbTop() const
    {
        // Divides by the range, so it has a meaning only while canScroll() holds.
        return frame().top() + barMargin + (trackLength() - thumbLength()) * scroller().offset() / scroller().range();
    }

    Arrangement arrange(const Proposal& proposal) override { return {{*proposal.width, *proposal.height}}; }
    bool takesPointer() const override { return scroller().canScroll() && context().enabled; }

    void hoverChanged(bool hovered) override
    {
        m_hovered = hovered;
        invalidate();
    }

    void pointerPressed(QPointF point, bool) override
    {
        const double along = point.y() - thumbTop();
        // A press beside the thumb takes it by its middle, and the drag that follows at once
        // brings it under the pointer.
        m_grip = along >= 0 && along <= thumbLength() ? along : thumbLength() / 2;
        pointerDragged(point);
    }

    void pointerDragged(QPointF point) override
    {
        // Scales pointer movement to content: 117.6 of travel for a range of 300 scrolls about
        // 2.55 points per point. A thumb that fills the track has no travel to divide by.
        if (const double travel = trackLength() - thumbLength(); travel > 0)
            scroller().scrollBy((point.y() - *m_grip - thumbTop()) * scroller().range() / travel);
    }

    void pointerReleased(QPointF) override
    {
        m_grip.reset();
        invalidate();
    }

    void draw(QPainter& painter) override
    {
        if (!scroller().canScroll())
            return;
        const bool active = m_hovered || m_grip;
        const double width = active ? 6 : 4;
        const QRectF thumb(frame().right() - barMargin - width, thumbTop(), width, thumbLength());
        const Color color = Brand::textSecondary.opacity(active || context().theme.increaseContrast ? 0.8 : 0.4);
        painter.fillPath(capsule.outline(thumb), color.resolved(context().theme));
    }

    bool m_hovered = false;
    /// Where the thumb is held.
    std::optional<double> m_grip;
};

} // namespace

View ScrollView(const View& content, QString centeredKey)
{
    // Clear() stands in for empty content and single() makes a Group one child, so the node has
    // just the content and the bar.
    return makeView<ScrollNode>(
        std::move(centeredKey), {content.isEmpty() ? Clear() : single(content), makeView<ScrollBarNode>({})});
}

} // namespace halvorin
