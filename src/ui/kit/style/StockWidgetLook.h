#pragma once

#include "base/Subscription.h"

namespace halvorin {

struct Appearance;

/// Gives the few widgets that the kit does not draw, such as the desktop's alerts and its save panel, the brand's
/// colours and font. They follow `appearance` until the result is cancelled.
[[nodiscard]] Subscription styleStockWidgets(const Appearance& appearance);

} // namespace halvorin
