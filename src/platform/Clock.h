#pragma once

#include "base/Calendar.h"
#include "base/Date.h"

namespace halvorin {

/// The time, and how the user reads it.
class Clock {
public:
    virtual ~Clock() = default;

    /// The wall clock, which the user can set forward and back.
    virtual Date now() const = 0;
    /// Time since the machine started. It keeps counting during sleep and cannot be set.
    virtual Seconds sinceBoot() const = 0;
    /// The calendar in the time zone that is current at this call.
    virtual Calendar calendar() const = 0;
    /// Whether the user's locale writes 13:00 rather than 1:00 PM. Constant while the program runs.
    virtual bool uses24Hour() const = 0;
};

} // namespace halvorin
