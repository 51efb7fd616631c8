#include "engine/DedupeKey.h"

#include <algorithm>

namespace halvorin::DedupeKey {

namespace {

constexpr QChar bar = u'|';

QString joined(AlertType type, const QStringList& parts)
{
    return rawValue(type) + bar + parts.join(bar);
}

template <typename Unit>
QString wholeSince1970(Date date)
{
    return QString::number(std::chrono::milliseconds(date.millisecondsSince1970()) / Unit(1));
}

/// The position of the first segment from `first` on that passes `test`; `first` itself when none does.
template <typename Test>
qsizetype findSegment(const QStringList& parts, qsizetype first, Test test)
{
    const auto found = std::find_if(parts.begin() + first, parts.end(), test);
    return found == parts.end() ? first : found - parts.begin();
}

} // namespace

QString grant(AlertType type, const MacText& client, const QString& service, const MacText& target)
{
    return joined(type, {client.unshown(), service, target.unshown()});
}

QString keyboard(const MacText& bundleID)
{
    return joined(AlertType::keyboard, {bundleID.unshown()});
}

QString remote(const MacText& bundleID, Date started)
{
    return joined(AlertType::remote, {bundleID.unshown(), wholeSince1970<std::chrono::minutes>(started)});
}

QString lockedSession(const MacText& bundleID, Sensor sensor, Date started)
{
    return joined(
        AlertType::mic, {bundleID.unshown(), rawValue(sensor), wholeSince1970<std::chrono::seconds>(started)});
}

QString sleeper(const MacText& bundleID, std::optional<Sensor> sensor, Date lastUse)
{
    return joined(AlertType::sleeper,
        {bundleID.unshown(), sensor ? rawValue(*sensor) : "network", wholeSince1970<std::chrono::days>(lastUse)});
}

QString launchItem(const QString& path, const QString& program)
{
    return joined(AlertType::startup, {path, program});
}

QString launchItemPrefix(const QString& path)
{
    return launchItem(path, {});
}

QStringList segments(const QString& key)
{
    return key.split(bar);
}

std::optional<Grant> grantOf(const QString& key)
{
    const QStringList parts = segments(key);
    const auto type = fromRawValue<AlertType>(parts.first());
    if (parts.size() < 4 || (type != AlertType::permission && type != AlertType::agent))
        return std::nullopt;
    const qsizetype service =
        findSegment(parts, 2, [](const QString& part) { return fromRawValue<TCCService>(part).has_value(); });
    return Grant{parts.sliced(1, service - 1).join(bar), parts[service], parts.mid(service + 1).join(bar)};
}

std::optional<QString> launchItemPathOf(const QString& key)
{
    const QStringList parts = segments(key);
    if (parts.size() < 2 || parts.first() != rawValue(AlertType::startup))
        return std::nullopt;
    return parts.sliced(1, findSegment(parts, 1, [](const QString& part) { return part.endsWith(".plist"); }))
        .join(bar);
}

} // namespace halvorin::DedupeKey
