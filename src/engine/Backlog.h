#pragma once

#include "platform/Log.h"
#include "store/Connection.h"

#include <deque>
#include <functional>
#include <memory>

namespace halvorin {

/// Runs `step` and logs the `DatabaseError` that it throws, if any, under `context`. False when it threw.
bool attempt(Log& log, const char* context, const std::function<void()>& step);
/// As `attempt`; the error that it threw, if any.
std::optional<DatabaseError> loggedFailure(Log& log, const char* context, const std::function<void()>& step);

/// What a watcher has seen but the history could not take yet.
///
/// Steps run in the order in which they were given. One that fails for a passing reason, such as a full disk, waits
/// with all that follow it and is run again from its start, so it must not mind being repeated. One that fails for
/// any other reason is given up, so that it cannot hold back the rest.
class Backlog {
public:
    using Step = std::function<void()>;

    /// Beyond `capacity` waiting steps, the oldest are given up.
    Backlog(Log& log, size_t capacity);

    /// Runs `step` now, unless earlier ones must still wait. A failure is logged under `context`.
    void record(const char* context, Step step);
    /// Runs the waiting steps, as far as they succeed.
    void retry();
    /// From inside a step: runs a part of it whose failure need not keep the other parts from running.
    void attemptPart(const char* context, const Step& part);

    /// Called whenever `isFailing` changes, so that a failure is told at once, not at the next heartbeat.
    std::function<void()> onFailingChanged = [] {};

    bool isEmpty() const { return m_waiting.empty(); }
    /// The last step that ran failed, whether it now waits or was given up.
    bool isFailing() const { return m_isFailing; }
    /// Why the last step that failed did.
    std::optional<WriteFailure> lastFailure() const { return m_lastFailure; }
    void clear();

private:
    struct Entry {
        const char* context;
        Step step;
    };

    Log& m_log;
    size_t m_capacity;
    std::deque<Entry> m_waiting;
    bool m_mustWait = false;
    bool m_isFailing = false;
    std::optional<WriteFailure> m_lastFailure;
};

/// The backlog of a watcher that polls. A reading that repeats the last waiting one has nothing to add to it.
template <typename Reading>
class ReadingBacklog : public Backlog {
public:
    explicit ReadingBacklog(Log& log)
        : Backlog(log, 100)
    {
    }

    void record(const char* context, const Reading& reading, std::function<void(const Reading&)> apply)
    {
        if (const auto waiting = m_last.lock(); waiting && *waiting == reading) {
            retry();
            return;
        }
        auto kept = std::make_shared<const Reading>(reading);
        m_last = kept;
        Backlog::record(context, [kept = std::move(kept), apply = std::move(apply)] { apply(*kept); });
    }

private:
    std::weak_ptr<const Reading> m_last;
};

} // namespace halvorin
