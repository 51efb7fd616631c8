#pragma once

#include "store/Enumerations.h"

namespace halvorin {

/// The colour of a status, a badge or a pill: it needs attention, it is neutral, or all is well.
enum class Tone { warn, plain, ok };

template <>
inline constexpr std::array rawValues<Tone> = {"warn", "plain", "ok"};

} // namespace halvorin
