/*
 * Supplies the modifiers that paint around a view: fills, shadows, borders, clips, layers and
 * fades. The surface, border, clip and opacity nodes do their own painting before, after or around
 * Node::draw(), and that order decides what lies on top. LayerNode instead holds the content and a
 * second view side by side and takes its size from the content alone.
 */
#include "ui/kit/core/Scene.h"
#include "ui/kit/core/Tween.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace halvorin {

using namespace kit;

namespace {

/// The frame, cut off well outside the viewport: a list may be taller than the rasteriser's range.
QRectF drawnFrame(const Node& node)
{
    // With a viewport from 0 to 800 and a frame from -5000 to 20000, the result runs from -1000 to
    // 1800, so the false edges and corners stay out of sight. A frame wholly outside gives an
    // empty rectangle.
    return node.frame() & (node.viewport() + QMarginsF(1000, 1000, 1000, 1000));
}

struct Surface {
    Color color;
    Corners corners;
    bool castsShadow = false;
};

class SurfaceNode : public NodeOf<Surface> {
    void draw(QPainter& painter) override
    {
        const auto& [color, corners, castsShadow] = properties();
        const QRectF rect = drawnFrame(*this);
        if (castsShadow) {
            // Two soft edges stand in for a blur of less than a point.
            for (const double spread : {0.75, 0.1}) {
                // Moved down by 0.5, the wider edge shows 1.25 below the frame and 0.25 above it;
                // the narrower shows 0.6 below and nothing above.
                const QRectF shadow = rect.translated(0, 0.5) + QMarginsF(spread, spread, spread, spread);
                painter.fillPath(corners.grown(spread).outline(shadow), Brand::black.opacity(0.05).resolved({}));
            }
        }
        if (const QColor fill = color.resolved(context().theme); fill.alpha() > 0 && !rect.isEmpty())
            painter.fillPath(corners.outline(rect), fill);
        Node::draw(painter);
    }
};

struct Border {
    Color color;
    Corners corners;
    double width;
};

class BorderNode : public NodeOf<Border> {
    void draw(QPainter& painter) override
    {
        Node::draw(painter);
        const auto& [color, corners, width] = properties();
        // A stroke lies half on each side of its path, so the path moves in by half the width to
        // keep the border inside the frame. A width of 2 insets the rectangle by 1 and shrinks the
        // corners by 1 to match.
        const double half = width / 2;
        painter.strokePath(corners.grown(-half).outline(drawnFrame(*this).adjusted(half, half, -half, -half)),
            QPen(color.resolved(context().theme), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
};

class ClipNode : public NodeOf<Corners> {
    void draw(QPainter& painter) override
    {
        painter.save();
        // Intersecting keeps the clip of any view around this one in force; replacing it would let
        // the content spill out there.
        painter.setClipPath(properties().outline(drawnFrame(*this)), Qt::IntersectClip);
        Node::draw(painter);
        painter.restore();
    }
};

struct Layering {
    Alignment align;
    bool above;
};

/// Two children in drawing order, of which one decides the size.
class LayerNode : public NodeOf<Layering> {
    bool drawsItself() const override { return false; }
    // With a single child, front and back are the same node, so this also holds when there is no
    // layer.
    Node* content() const override { return (properties().above ? children().front() : children().back()).get(); }

    Arrangement arrange(const Proposal& proposal) override
    {
        return {content()->measure(proposal).size, {{content(), proposal}}};
    }

    Arrangement arrangeInFrame(const Proposal& proposal) override
    {
        Arrangement arrangement = arrange(proposal);
        if (children().size() == 2) {
            // The layer is measured only here, within the size the content has settled, so it
            // cannot affect what arrange() reports. A centred layer of 20 by 20 on content of 100
            // by 40 lands at 40, 10.
            Node* layer = children()[properties().above ? 1 : 0].get();
            const Proposal room = Proposal::exactly(arrangement.size);
            arrangement.children.append(
                {layer, room, properties().align.offset(layer->measure(room).size, arrangement.size)});
        }
        return arrangement;
    }
};

struct Opacity {
    double target;
    Animation animation;
    bool fadesIn = false;
};

class OpacityNode : public NodeOf<Opacity> {
    // Goes by the target, not the moving value: a view that fades out counts as hidden from the
    // start of the fade.
    bool isShown() const override { return properties().target > 0; }

    void rebuild() override
    {
        // No children means the first build. A view made by fadeIn() glides there from the tween's
        // initial 0; others get a default Animation in place of their own.
        const bool jumps = children().empty() && !properties().fadesIn;
        m_opacity.moveTo(properties().target, jumps ? Animation() : properties().animation);
        Node::rebuild();
    }

    void draw(QPainter& painter) override
    {
        if (m_opacity.value() <= 0)
            return;
        if (m_opacity.value() >= 1)
            return Node::draw(painter);
        painter.save();
        painter.setOpacity(painter.opacity() * m_opacity.value());
        // Without a widget the children are drawn directly, which avoids turning them into pixels,
        // and the opacity then applies to each shape by itself.
        if (scene().widget())
            drawFlattened(painter);
        else
            Node::draw(painter);
        painter.restore();
    }

    /// Fades the picture as a whole, so that a button's fill does not shine through its label.
    void drawFlattened(QPainter& painter)
    {
        const QRectF area = scene().snapped((extent() + QMarginsF(4, 4, 4, 4)) & viewport());
        const double ratio = painter.device()->devicePixelRatioF();
        QImage image((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        // An area without any pixels gives a null image, which cannot be painted on.
        if (image.isNull())
            return;
        // At a ratio of 2, an area of 100 by 40 has 200 by 80 pixels; with the ratio set, painting
        // goes on in the window's units.
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter layer(&image);
        layer.setRenderHints(painter.renderHints());
        layer.translate(-area.topLeft());
        Node::draw(layer);
        layer.end();
        // The opacity set in draw() takes effect here, once for the whole picture; the layer's own
        // painter worked at full strength.
        painter.drawImage(area.topLeft(), image);
    }

    Tween m_opacity{*this};
};

View layered(const View& content, const View& layer, Layering layering)
{
    // Without content there is nothing to give the layer its size, so the result is empty too.
    if (content.isEmpty())
        return {};
    std::vector<View> children{single(content), single(layer)};
    if (!layering.above)
        std::ranges::reverse(children);
    return makeView<LayerNode>(layering, std::move(children), content.key());
}

} // namespace

View View::background(Color color, Corners corners) const
{
    return modified<SurfaceNode>(*this, {color, corners});
}

View View::background(const View& view, Alignment align) const
{
    return layered(*this, view, {align, false});
}

View View::overlay(const View& view, Alignment align) const
{
    return layered(*this, view, {align, true});
}

View View::border(Color color, Corners corners, double width) const
{
    return modified<BorderNode>(*this, {color, corners, width});
}

View View::clipped(Corners corners) const
{
    return modified<ClipNode>(*this, corners);
}

View View::opacity(double opacity, Animation onChange) const
{
    return modified<OpacityNode>(*this, {opacity, onChange});
}

View View::fadeIn(Animation animation) const
{
    return modified<OpacityNode>(*this, {.target = 1, .animation = animation, .fadesIn = true});
}

View View::cardBackground(double radius, Color fill) const
{
    return modified<SurfaceNode>(*this, {.color = fill, .corners = radius, .castsShadow = true});
}

View View::outlinedBox(double radius) const
{
    // The border wraps the clip and is drawn after the clip has been restored, so the clip does
    // not cut into it.
    return clipped(radius).border(Brand::line, radius);
}

} // namespace halvorin
