#pragma once

#include "platform/ProcessTable.h"

#include <optional>
#include <vector>

namespace halvorin {

/// The window server's list of programs that tap input events.
class EventTapList {
public:
    struct Tap {
        ProcessID pid = 0;
        bool enabled = false;
        /// One bit per type of event that the tap receives.
        quint64 mask = 0;

        bool operator==(const Tap&) const = default;
    };

    virtual ~EventTapList() = default;

    /// Nothing when the list cannot be read, which is not the same as an empty list.
    virtual std::optional<std::vector<Tap>> taps() const = 0;
};

} // namespace halvorin
