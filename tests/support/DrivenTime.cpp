/*
 * Simulates time for tests with a task queue and a map of timers, both run by the caller's thread
 * inside `drain` and `advance`. Timers are due on `m_awake`, which `advance` moves and `sleep`
 * leaves alone, while the wall clock and the time since boot move in both.
 */
#include "support/DrivenTime.h"

#include <algorithm>

namespace halvorin::testing {

DrivenTime::DrivenTime(Date start)
    : m_now(start)
{
}

Subscription DrivenTime::every(Seconds interval, Seconds, Task task)
{
    return cancelling(addTimer(interval, true, std::move(task)));
}

Subscription DrivenTime::after(Seconds delay, Task task)
{
    return cancelling(addTimer(delay, false, std::move(task)));
}

int DrivenTime::addTimer(Seconds delay, bool repeats, Task task)
{
    const auto span = std::chrono::round<Milliseconds>(delay);
    m_timers->emplace(
        m_nextTimer, Timer{m_awake + span, repeats ? std::optional(span) : std::nullopt, std::move(task)});
    return m_nextTimer++;
}

Subscription DrivenTime::cancelling(int timer)
{
    // The weak pointer lets a subscription outlive this object. Erasing by number does nothing if
    // a single-shot timer has already fired.
    return Subscription([timers = std::weak_ptr(m_timers), timer] {
        if (const auto alive = timers.lock())
            alive->erase(timer);
    });
}

void DrivenTime::post(Task task)
{
    const std::scoped_lock lock(m_queueMutex);
    m_queue.push_back(std::move(task));
}

void DrivenTime::runInBackground(std::function<Task()> work)
{
    post([this, work = std::move(work)] {
        if (m_backgroundDuration > 0s)
            addTimer(m_backgroundDuration, false, work());
        else
            post(work());
    });
}

void DrivenTime::drain()
{
    std::unique_lock lock(m_queueMutex);
    while (!m_queue.empty()) {
        Task task = std::move(m_queue.front());
        m_queue.pop_front();
        // The task runs unlocked because it may call `post`, which takes the same mutex. The
        // exchange also destroys the task and its captures before the lock is taken again.
        lock.unlock();
        std::exchange(task, nullptr)();
        lock.lock();
    }
}

void DrivenTime::advance(Seconds span)
{
    const Milliseconds end = m_awake + std::chrono::round<Milliseconds>(span);
    while (true) {
        drain();
        // Among equal due times this finds the first entry, so the timer created earlier fires
        // first.
        const auto next = std::ranges::min_element(*m_timers, {}, [](const auto& entry) { return entry.second.due; });
        if (next == m_timers->end() || next->second.due > end)
            break;
        // A copy, since the entry is erased below or may be cancelled by its own task. A repeating
        // timer is moved on before its task runs: with an interval of 10 s, `advance(25s)` fires
        // at 10 and 20 and leaves 30 due.
        const Timer timer = next->second;
        moveTo(timer.due);
        if (timer.interval)
            next->second.due += *timer.interval;
        else
            m_timers->erase(next);
        timer.task();
    }
    moveTo(end);
}

void DrivenTime::sleep(Seconds span)
{
    m_now = m_now + span;
    m_sinceBoot += span;
}

void DrivenTime::moveTo(Milliseconds awake)
{
    sleep(awake - std::exchange(m_awake, awake));
}

} // namespace halvorin::testing
