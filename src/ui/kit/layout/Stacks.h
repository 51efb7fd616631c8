#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

inline constexpr double defaultSpacing = 8;

/// Children side by side, centred vertically unless told `Align::top` or `bottom`.
///
/// A stack shares the room it is offered: children of higher `layoutPriority` first, among equals the least flexible
/// first, and spacers last. It is as large as its children then are.
View HStack(double spacing, std::vector<View> children);
View HStack(Alignment align, double spacing, std::vector<View> children);

/// Children one below the other, centred unless told `Align::leading` or `trailing`.
View VStack(double spacing, std::vector<View> children);
View VStack(Alignment align, double spacing, std::vector<View> children);

/// Children on top of each other, the last in front.
View ZStack(std::vector<View> children);
View ZStack(Alignment align, std::vector<View> children);

/// Takes the room that is left along its stack.
View Spacer(double minLength = defaultSpacing);

/// Rows of cells that share the offered width by `columnWeights`: `{1, 1, 1}` gives three equal columns. `spacing` is
/// between columns and between rows; a cell stands at the leading edge of its column, centred in its row.
View Grid(std::vector<double> columnWeights, double spacing, std::vector<View> cells);

/// Children from left to right, wrapping into further rows, aligned to the top of each row.
View FlowLayout(double spacing, std::vector<View> children);

/// As tall as `content` would like to be, but no taller than `limit`. Made for a ScrollView.
View CappedHeight(double limit, const View& content);

} // namespace halvorin
