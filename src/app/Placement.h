#pragma once

#include <QRect>

/// Where windows go on a screen. `screen` is the part of it that panels leave free.
namespace halvorin::Placement {

/// `frame`, moved as little as it takes to lie on the screen. Of one that is too large, the top left corner shows.
QRect within(const QRect& screen, QRect frame);
/// `wanted`, as far as it leaves a margin on the screen.
QSize fitted(const QRect& screen, QSize wanted);
/// The frame of a popup next to a mark in a panel, on whichever edge of the screen that is.
QRect beside(const QRect& screen, const QRect& mark, QSize size);

} // namespace halvorin::Placement
