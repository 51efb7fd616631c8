#pragma once

#include "base/Signal.h"

#include <functional>

namespace halvorin {

/// The life of this process. Main thread only.
class Lifecycle {
public:
    virtual ~Lifecycle() = default;

    /// Whether a test runner hosts the application, which then must leave the user's data alone.
    virtual bool isTestRun() const = 0;

    /// The normal end, on a later turn of the main queue: `willTerminate`, then status 0. Open windows are not asked,
    /// and not told that they close.
    virtual void terminate() = 0;
    /// Terminates, and has our executable started again a second after this process is gone.
    virtual void relaunch() = 0;
    /// Ends the process here and now, without `willTerminate`. A test's double returns, so make it the last step.
    virtual void exit(int status) = 0;

    /// SIGTERM arrives as a turn of the main queue and runs the one handler; while there is none it terminates.
    virtual Subscription handleTerminationSignal(std::function<void()> handler) = 0;

    Signal<> willTerminate;
    /// One of our windows took the keyboard from another application.
    Signal<> becameActive;
};

} // namespace halvorin
