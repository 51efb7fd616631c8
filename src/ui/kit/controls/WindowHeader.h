#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// A window's title strip: the mark, the title, and controls at either end. It is `titleBarHeight` high, and dragging
/// its empty parts moves the window.
struct WindowHeader {
    QString title;
    bool centered = true;
    View leading;
    View trailing;

    View body() const;
};

/// `content` on the bare title strip, with the strip's height, fill, bottom line and dragging.
View TitleStrip(const View& content = {});

/// Takes all the room it is offered; dragging it moves the window.
View WindowDragArea();

} // namespace halvorin
