#pragma once

#include "insights/AIAppState.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// An address that an app talked to, with today's requests.
View HostRow(const AIAppState::Host& host);

/// A line chart of counts from left to right, scaled to the largest. It takes all the room it is offered.
View Sparkline(std::vector<qint64> points);

} // namespace halvorin
