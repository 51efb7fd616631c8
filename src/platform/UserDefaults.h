#pragma once

#include "base/Observed.h"
#include "platform/Files.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace halvorin {

/// The application's settings for this user. Integers, booleans and texts stay apart. Main thread only.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    /// Undefined when the key is missing.
    virtual QJsonValue value(const QString& key) const = 0;
    /// Saved at once. A value that cannot be saved still holds for this run, and the next save that succeeds keeps it
    /// with all the others.
    virtual void set(const QString& key, const QJsonValue& value) = 0;
    /// After a save that failed, tries again.
    virtual void saveAgain() = 0;
    /// Forgets every setting and leaves nothing on disk.
    virtual void removeAll() = 0;
    /// The file that holds them.
    virtual QString path() const = 0;

    /// Why the last save failed; nothing once one succeeded. Observed.
    std::optional<WriteFailure> saveFailure() const { return *m_saveFailure; }
    Subscription observeSaveFailure(std::function<void()> onChange) const
    {
        return m_saveFailure.observe(std::move(onChange));
    }

    /// Only a number whose value is whole is an integer.
    std::optional<qint64> integer(const QString& key) const;
    /// The numbers 0 and 1 count as booleans.
    std::optional<bool> boolean(const QString& key) const;

protected:
    void setSaveFailure(std::optional<WriteFailure> failure) { m_saveFailure.set(failure); }

private:
    Observed<std::optional<WriteFailure>> m_saveFailure;
};

} // namespace halvorin
