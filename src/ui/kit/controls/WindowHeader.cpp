/*
 * Lays a title and a row of controls over an area that hands a drag to the window system, which
 * then moves the window itself.
 */
#include "ui/kit/controls/WindowHeader.h"

#include "ui/kit/controls/Marks.h"
#include "ui/kit/core/Scene.h"
#include "ui/kit/core/State.h"
#include "ui/kit/layout/Shapes.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

#include <QWidget>
#include <QWindow>

namespace halvorin {

using namespace kit;

namespace {

// A press arms the node and the first drag after it disarms it, so one press starts at most one
// system move however many drag events follow.
class DragAreaNode : public NodeOf<NoProperties> {
    bool takesPointer() const override { return true; }
    void pointerPressed(QPointF, bool) override { m_armed = true; }
    void pointerReleased(QPointF) override { m_armed = false; }

    void pointerDragged(QPointF) override
    {
        if (std::exchange(m_armed, false))
            scene().widget()->window()->windowHandle()->startSystemMove();
    }

    bool m_armed = false;
};

} // namespace

View WindowHeader::body() const
{
    // The gaps are where a window's own buttons lie when it has no title bar.
    const View titleGroup = HStack(7,
        {when(!centered, Clear().width(62)), LogoMark(17), Text(title).size(13).semibold().color(Brand::textBody),
            when(!centered, Spacer())});
    // The spacer pushes `trailing` to the far end even when `leading` is empty.
    const View controls =
        HStack(defaultSpacing, {when(!leading.isEmpty(), Clear().width(64)), leading, Spacer(), trailing});
    return TitleStrip(ZStack({titleGroup, controls}).padding(14, 0));
}

View TitleStrip(const View& content)
{
    // The height is taken from the context, not fixed here. The drag area lies beneath `content`,
    // so it gets the presses that the content leaves.
    return Reader([content](const ViewContext& context) {
        return ZStack({WindowDragArea(), content})
            .height(context.titleBarHeight)
            .background(Brand::chromeBackground)
            .overlay(Divider(), Align::bottom);
    });
}

View WindowDragArea()
{
    return modified<DragAreaNode>(Clear(), {});
}

} // namespace halvorin
