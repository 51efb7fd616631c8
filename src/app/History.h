#pragma once

#include "platform/Platform.h"
#include "store/AppDatabase.h"

namespace halvorin {

/// The history as the model uses it: it may be missing, and nothing throws. A read that fails gives an empty value.
class History {
public:
    /// No history.
    History() = default;
    explicit History(AppDatabase database)
        : m_database(std::move(database))
    {
    }

    /// Opens the history file. A damaged one is set aside and a new one started, which `wasReplaced` then tells. A
    /// newer version's is left as it is, and a history of this version's own beside it is opened instead. After any
    /// other failure the file stays where it is and there is no history, and `openFailure` says why. A test run gets
    /// one in memory. A failure of the same cause as `lastFailure`, that of an earlier try, is not logged again.
    static History open(
        const Platform& platform, bool isTestRun, std::optional<WriteFailure> lastFailure = std::nullopt);

    explicit operator bool() const { return m_database.has_value(); }
    const AppDatabase& database() const { return m_database.value(); }

    /// As `AppDatabase::read`.
    template <typename Block, typename... Arguments>
    auto read(Block&& block, const Arguments&... arguments) const
    {
        decltype(m_database->read(block, arguments...)) result{};
        if (!attempt([&] { result = m_database->read(block, arguments...); }))
            ++m_failedReads;
        return result;
    }

    /// As `AppDatabase::write`; false when it failed.
    template <typename Block, typename... Arguments>
    bool write(Block&& block, const Arguments&... arguments) const
    {
        return attempt([&] { m_database->write(block, arguments...); });
    }

    /// A count that only rises, by which a caller tells "nothing there" from "could not look".
    int failedReads() const { return m_failedReads; }

    /// As `AppDatabase::firstRunDate`. When that fails, the first gives nothing and the second `now`.
    std::optional<Date> knownFirstRunDate(Date now) const;
    Date firstRunDate(Date now) const { return knownFirstRunDate(now).value_or(now); }
    bool erase(Date now) const;

    /// A damaged file was set aside, and the user has not yet acknowledged that.
    bool wasReplaced() const;
    void acknowledgeReplacement() const;
    /// The usual file was written by a newer version, so this is the history beside it.
    bool keepsNewerHistory() const { return m_keepsNewerHistory; }
    /// Why there is no history.
    std::optional<WriteFailure> openFailure() const { return m_openFailure; }

private:
    template <typename Step>
    bool attempt(Step step) const
    {
        if (!m_database)
            return false;
        try {
            step();
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    std::optional<AppDatabase> m_database;
    mutable int m_failedReads = 0;
    bool m_keepsNewerHistory = false;
    std::optional<WriteFailure> m_openFailure;
};

} // namespace halvorin
