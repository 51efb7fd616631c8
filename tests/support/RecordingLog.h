/*
 * Keeps logged messages in memory, in order of arrival and without category or level.
 */
#pragma once

#include "platform/Log.h"

#include <QStringList>

#include <mutex>

namespace halvorin::testing {

class RecordingLog final : public Log {
public:
    void write(Category, Level, const QString& message) override
    {
        const std::scoped_lock lock(m_mutex);
        m_lines.append(message);
    }

    QStringList lines() const
    {
        // The copy is made under the lock, so other threads may keep writing while the caller
        // reads it.
        const std::scoped_lock lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

} // namespace halvorin::testing
