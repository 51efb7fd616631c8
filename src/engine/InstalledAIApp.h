#pragma once

#include "base/MacText.h"
#include "readers/AICatalog.h"

namespace halvorin {

/// An app of the catalogue that is present on the Mac.
struct InstalledAIApp {
    AICatalog::Match app;
    MacText path;

    bool operator==(const InstalledAIApp&) const = default;
};

} // namespace halvorin
