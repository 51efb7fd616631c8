#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

/// Takes all the room it is offered and scrolls `content` vertically: by wheel, by its thin bar and by keyboard.
/// Give it a new `key` to start at the top again.
///
/// With `centeredKey`, it scrolls the view of that key to its middle: at first, when the key changes, and each time
/// its window is shown. The view may be a row of a LazyList that is not built yet.
View ScrollView(const View& content, QString centeredKey = {});

} // namespace halvorin
