#pragma once

// The pieces that the report's boxed lists share.

#include "ui/kit/core/View.h"

namespace halvorin {

/// The title strip at the top of a box.
View TableHeader(const QString& text);

/// `line` below a faint divider. With an `action` the whole line is a button.
View TableRow(const View& line, Action action = {});

/// The last row of a box, which leads to more: "Show all 31 apps".
View TableFooter(const QString& title, Action action);

} // namespace halvorin
