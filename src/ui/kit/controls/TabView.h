#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

struct Tab {
    QString title;
    QString symbol;
    /// Runs only while the tab is selected, and again when an Observed value that it read changes.
    std::function<View()> content;
};

/// A bar of tabs above the content of the selected one, at first the first. It takes all the room it is offered.
/// Content leaves the window with its tab, so whatever must outlast that is kept outside it.
///
/// The tabs are one Tab stop, on the selected one, whose arrow keys choose the tab. They take the focus when they
/// appear.
View TabView(std::vector<Tab> tabs);

} // namespace halvorin
