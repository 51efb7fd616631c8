#pragma once

#include "base/Signal.h"

#include <QString>

namespace halvorin {

/// Keeps a second copy from running on the same data, and lets it call the first one forward. Main thread only.
class SingleInstance {
public:
    enum class Lock {
        /// Held from now until the process ends.
        acquired,
        heldByAnotherCopy,
        /// The file cannot be opened or locked, which says nothing about other copies.
        unavailable,
    };

    virtual ~SingleInstance() = default;

    /// Creates the file, for this user only, when it is missing. Never waits.
    virtual Lock acquire(const QString& lockFile) = 0;
    /// Asks the copy that holds the lock to come forward. The request is on its way when this returns.
    virtual void requestReopen(const QString& lockFile) = 0;

    /// The user opened the application again while this copy holds the lock.
    Signal<> reopenRequested;
};

} // namespace halvorin
