/*
 * Builds its shapes from one node that runs a paint function. Clear is a Canvas without a
 * function, the filled shapes are a Clear with a background, and a divider is a Rectangle held to
 * a hairline.
 */
#include "ui/kit/layout/Shapes.h"

#include "ui/kit/core/Node.h"

#include <QPainter>

namespace halvorin {

using namespace kit;

namespace {

class CanvasNode : public NodeOf<std::function<void(QPainter&, QSizeF, const Theme&)>> {
    Arrangement arrange(const Proposal& proposal) override
    {
        // A side without an offer becomes 0.
        return {{proposal.width.value_or(0), proposal.height.value_or(0)}};
    }

    void draw(QPainter& painter) override
    {
        // Clear() gives an empty function, and calling one would throw.
        if (!properties())
            return;
        // Keeps the shifted origin and the painter settings of `paint` from what is drawn next.
        painter.save();
        painter.translate(frame().topLeft());
        properties()(painter, frame().size(), context().theme);
        painter.restore();
    }
};

} // namespace

View Rectangle(Color color)
{
    return Clear().background(color);
}

View RoundedRectangle(Color color, Corners corners)
{
    return Clear().background(color, corners);
}

View Capsule(Color color)
{
    return Clear().background(color, capsule);
}

View Clear()
{
    return Canvas({});
}

View Divider(Color color)
{
    return Rectangle(color).height(Brand::hairline());
}

View VerticalDivider(Color color)
{
    return Rectangle(color).width(Brand::hairline());
}

View Canvas(std::function<void(QPainter&, QSizeF, const Theme&)> paint)
{
    return makeView<CanvasNode>(std::move(paint));
}

} // namespace halvorin
