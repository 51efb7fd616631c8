#pragma once

#include "insights/Timeline.h"
#include "ui/kit/core/View.h"

// Both take the width they are offered; at equal widths the labels stand under their hour marks.

namespace halvorin {

/// One app's uses as bars over the hour marks, each sensor in a lane of its own.
View TimelineTrack(const Timeline::Row& row, const std::vector<Timeline::Tick>& ticks);

/// The hours, ending in "now". An hour that has only just passed has no label yet.
View TimelineAxis(const std::vector<Timeline::Tick>& ticks);

} // namespace halvorin
