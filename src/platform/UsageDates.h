#pragma once

#include "base/Date.h"

#include <optional>

namespace halvorin {

/// What the system's search index remembers of the use of applications. May be asked on any thread.
class UsageDates {
public:
    virtual ~UsageDates() = default;

    virtual std::optional<Date> lastUsed(const QString& applicationPath) const = 0;
};

} // namespace halvorin
