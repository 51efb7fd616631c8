#pragma once

#include "insights/AIAppState.h"
#include "ui/kit/core/View.h"

namespace halvorin {

/// One tile of "Can do". It takes the width it is offered.
View CapabilityCell(const AIAppState::Capability& capability);

} // namespace halvorin
