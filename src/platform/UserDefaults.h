#pragma once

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
    virtual void set(const QString& key, const QJsonValue& value) = 0;
    /// Forgets every setting and leaves nothing on disk.
    virtual void removeAll() = 0;

    /// Only a number whose value is whole is an integer.
    std::optional<qint64> integer(const QString& key) const;
    /// The numbers 0 and 1 count as booleans.
    std::optional<bool> boolean(const QString& key) const;
};

} // namespace halvorin
