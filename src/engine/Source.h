#pragma once

#include "store/Enumerations.h"

namespace halvorin {

/// What Halvorin reads in order to watch. The coverage rows name the sources by their raw values.
enum class Source { permissions, sensors, startup, keyboard };

template <>
inline constexpr std::array rawValues<Source> = {"permissions", "sensors", "startup", "keyboard"};

} // namespace halvorin
