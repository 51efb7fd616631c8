#include "app/Placement.h"

namespace halvorin::Placement {

namespace {
constexpr int windowMargin = 20;
constexpr int popupGap = 4;
} // namespace

QRect within(const QRect& screen, QRect frame)
{
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    frame.moveTo(std::max(frame.left(), screen.left()), std::max(frame.top(), screen.top()));
    return frame;
}

QSize fitted(const QRect& screen, QSize wanted)
{
    return wanted.boundedTo(screen.size() - 2 * QSize(windowMargin, windowMargin));
}

QRect beside(const QRect& screen, const QRect& mark, QSize size)
{
    const QMargins gap(popupGap, popupGap, popupGap, popupGap);
    QRect frame(QPoint(mark.center().x() - size.width() / 2, 0), size);
    if (mark.center().y() < screen.center().y())
        frame.moveTop(mark.bottom() + 1 + popupGap);
    else
        frame.moveBottom(mark.top() - 1 - popupGap);
    return within(screen - gap, frame);
}

} // namespace halvorin::Placement
