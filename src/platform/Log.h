#pragma once

#include <QString>

namespace halvorin {

/// The system's log. May be written on any thread.
class Log {
public:
    enum class Category { app, engine };
    enum class Level { notice, error };

    virtual ~Log() = default;

    virtual void write(Category category, Level level, const QString& message) = 0;

    /// "Saving the heartbeat failed: database or disk is full"
    void failure(Category category, const QString& context, const QString& reason)
    {
        write(category, Level::error, context + " failed: " + reason);
    }
};

} // namespace halvorin
