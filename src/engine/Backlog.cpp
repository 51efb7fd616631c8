/*
 * Queues database steps: `record` appends one and calls `retry`, which runs them from the front,
 * while `attemptPart` reports failures back through `m_isFailing` and `m_mustWait`.
 */
#include "engine/Backlog.h"

#include "store/Connection.h"

namespace halvorin {

std::optional<DatabaseError> loggedFailure(Log& log, const char* context, const std::function<void()>& step)
{
    try {
        step();
        return std::nullopt;
    } catch (const DatabaseError& error) {
        log.failure(Log::Category::engine, context, error.description());
        return error;
    }
}

bool attempt(Log& log, const char* context, const std::function<void()>& step)
{
    return !loggedFailure(log, context, step);
}

Backlog::Backlog(Log& log, size_t capacity)
    : m_log(log)
    , m_capacity(capacity)
{
}

void Backlog::record(const char* context, Step step)
{
    if (m_waiting.size() == m_capacity)
        m_waiting.pop_front();
    m_waiting.push_back({context, std::move(step)});
    retry();
}

void Backlog::retry()
{
    const bool wasFailing = m_isFailing;
    m_mustWait = false;
    while (!m_waiting.empty() && !m_mustWait) {
        Entry entry = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Reset before each step, so that after the loop the flag speaks of the last step alone.
        m_isFailing = false;
        attemptPart(entry.context, entry.step);
        // Back to the front, not the end, to keep the order.
        if (m_mustWait)
            m_waiting.push_front(std::move(entry));
    }
    if (m_isFailing != wasFailing)
        onFailingChanged();
}

void Backlog::attemptPart(const char* context, const Step& part)
{
    if (const auto error = loggedFailure(m_log, context, part)) {
        m_isFailing = true;
        m_lastFailure = error->cause();
        // Once set, this holds for the whole step: a part that fails for a passing reason makes
        // the step wait, even if later parts succeed.
        m_mustWait = m_mustWait || !error->indicatesDamage();
    }
}

void Backlog::clear()
{
    m_waiting.clear();
    m_isFailing = false;
}

} // namespace halvorin
