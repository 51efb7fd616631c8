/*
 * Declares a clock that takes its answers from the system and has no fields.
 */
#pragma once

#include "platform/Clock.h"

namespace halvorin {

class HostClock final : public Clock {
public:
    Date now() const override;
    Seconds sinceBoot() const override;
    Calendar calendar() const override;
    bool uses24Hour() const override;
};

} // namespace halvorin
