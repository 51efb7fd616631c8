#pragma once

#include "base/Observed.h"

namespace halvorin {

/// How the user wants windows to look, kept current by the platform. Main thread only.
struct Appearance {
    Observed<bool> dark;
    Observed<bool> increaseContrast;
    Observed<bool> reduceMotion;
};

} // namespace halvorin
