#include "platform/UserDefaults.h"

namespace halvorin {

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    // `toInteger` answers its argument for whatever is not a whole number.
    const QJsonValue stored = value(key);
    const qint64 number = stored.toInteger(0);
    return number == stored.toInteger(1) ? std::optional(number) : std::nullopt;
}

std::optional<bool> UserDefaults::boolean(const QString& key) const
{
    if (const QJsonValue stored = value(key); stored.isBool())
        return stored.toBool();
    if (const auto number = integer(key); number == 0 || number == 1)
        return number == 1;
    return std::nullopt;
}

} // namespace halvorin
