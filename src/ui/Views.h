#pragma once

#include "app/Views.h"

namespace halvorin {

/// The application's real windows, tray and mark.
Views makeViews();

} // namespace halvorin
