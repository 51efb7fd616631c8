#pragma once

#include "platform/Log.h"

namespace halvorin {

/// Standard error, through Qt's logging categories.
class HostLog final : public Log {
public:
    void write(Category category, Level level, const QString& message) override;
};

} // namespace halvorin
