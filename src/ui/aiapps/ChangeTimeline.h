#pragma once

#include "insights/AIAppState.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// An app's changes as markers on a line, folded after the first `limit`.
View ChangeTimeline(const std::vector<AIAppState::Change>& changes, size_t limit);

} // namespace halvorin
