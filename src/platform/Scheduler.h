#pragma once

#include "base/Date.h"
#include "base/Subscription.h"

#include <functional>
#include <memory>

namespace halvorin {

/// Timers, the main queue and background work. Everything but background work runs on the main thread.
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    /// Runs `task` every `interval`, first one interval from now; a firing may be up to `tolerance` late.
    virtual Subscription every(Seconds interval, Seconds tolerance, Task task) = 0;
    virtual Subscription after(Seconds delay, Task task) = 0;

    /// Queues `task` on the main thread. May be called on any thread.
    virtual void post(Task task) = 0;

    /// Runs `read` off the main thread at low priority, then `apply` with its result on the main thread.
    /// `read` must own what it uses, apart from the platform's services.
    template <typename Read, typename Apply>
    void inBackground(Read read, Apply apply)
    {
        runInBackground([read = std::move(read), apply = std::move(apply)]() -> Task {
            return [result = std::make_shared<decltype(read())>(read()), apply] { apply(std::move(*result)); };
        });
    }

private:
    /// Runs `work` off the main thread, and the task that it returns on the main thread.
    virtual void runInBackground(std::function<Task()> work) = 0;
};

} // namespace halvorin
