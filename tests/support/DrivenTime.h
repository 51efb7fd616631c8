#pragma once

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace halvorin::testing {

/// A clock and a scheduler in which time passes only when it is told to. Background work runs on the calling thread.
class DrivenTime final : public Clock, public Scheduler {
public:
    /// Monday 2 March 2026, 09:00 UTC.
    static constexpr Date defaultStart = Date::fromMilliseconds(1'772'442'000'000);

    explicit DrivenTime(Date start = defaultStart);

    Date now() const override { return m_now; }
    Seconds sinceBoot() const override { return m_sinceBoot; }
    Calendar calendar() const override { return m_calendar; }
    bool uses24Hour() const override { return m_uses24Hour; }

    Subscription every(Seconds interval, Seconds tolerance, Task task) override;
    Subscription after(Seconds delay, Task task) override;
    void post(Task task) override;

    /// Runs what is queued, and what that queues.
    void drain();
    /// Lets time pass, firing each timer at its moment and draining the queue after it.
    void advance(Seconds span);
    /// Lets time pass as a sleeping machine does: both clocks move, no timer comes closer.
    void sleep(Seconds span);
    /// Sets the wall clock, as the user would.
    void setNow(Date date) { m_now = date; }

    void setCalendar(Calendar calendar) { m_calendar = std::move(calendar); }
    void setUses24Hour(bool uses24Hour) { m_uses24Hour = uses24Hour; }
    /// How long background work takes from now on. It reads at its start and is applied at its end.
    void setBackgroundDuration(Seconds duration) { m_backgroundDuration = duration; }

    size_t timerCount() const { return m_timers->size(); }

private:
    using Milliseconds = std::chrono::milliseconds;

    struct Timer {
        Milliseconds due;
        std::optional<Milliseconds> interval;
        Task task;
    };

    void runInBackground(std::function<Task()> work) override;
    int addTimer(Seconds delay, bool repeats, Task task);
    Subscription cancelling(int timer);
    void moveTo(Milliseconds awake);

    Date m_now;
    Seconds m_sinceBoot = 1h;
    Milliseconds m_awake{};
    Calendar m_calendar;
    bool m_uses24Hour = true;
    Seconds m_backgroundDuration{};

    /// By the order of their creation, which is also the order of those that are due together.
    std::shared_ptr<std::map<int, Timer>> m_timers = std::make_shared<std::map<int, Timer>>();
    int m_nextTimer = 0;

    std::mutex m_queueMutex;
    std::deque<Task> m_queue;
};

} // namespace halvorin::testing
