#pragma once

#include "app/Views.h"
#include "platform/Appearance.h"

namespace halvorin {

/// The application's real windows, tray and mark. `appearance` must outlive them.
Views makeViews(const Appearance& appearance);

} // namespace halvorin
