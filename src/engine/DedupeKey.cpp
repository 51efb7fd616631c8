/*
 * Builds the text keys that identify alerts, and takes the keys of grants and launch items apart
 * again. Each builder goes through `joined`, which puts the alert type's raw value first and a bar
 * between the parts. The two readers split at the bars, then judge by the segments' content which
 * bars belonged to a name. Both sides rely on the same order of parts, so they must change
 * together.
 */
#include "engine/DedupeKey.h"

#include <algorithm>

namespace halvorin::DedupeKey {

namespace {

constexpr QChar bar = u'|';

MacText joined(AlertType type, const QList<MacText>& parts)
{
    return MacText(rawValue(type) + bar) + MacText::joined(parts, bar);
}

template <typename Unit>
MacText wholeSince1970(Date date)
{
    // The division cuts off the remainder, so times within one unit share a text: in minutes,
    // 119,999 ms gives 1 and 120,000 ms gives 2.
    return MacText(QString::number(std::chrono::milliseconds(date.millisecondsSince1970()) / Unit(1)));
}

/// The case of ours that a segment names.
template <RawRepresentable Enum>
std::optional<Enum> caseOf(const MacText& segment)
{
    for (const Enum value : allCases<Enum>) {
        if (segment == MacText(rawValue(value)))
            return value;
    }
    return std::nullopt;
}

/// The position of the first segment from `first` on that passes `test`; `first` itself when none does.
template <typename Test>
qsizetype findSegment(const QList<MacText>& parts, qsizetype first, Test test)
{
    const auto found = std::find_if(parts.begin() + first, parts.end(), test);
    return found == parts.end() ? first : found - parts.begin();
}

} // namespace

MacText grant(AlertType type, const MacText& client, const QString& service, const MacText& target)
{
    return joined(type, {client, MacText(service), target});
}

MacText keyboard(const MacText& bundleID)
{
    return joined(AlertType::keyboard, {bundleID});
}

MacText remote(const MacText& bundleID, Date started)
{
    return joined(AlertType::remote, {bundleID, wholeSince1970<std::chrono::minutes>(started)});
}

MacText lockedSession(const MacText& bundleID, Sensor sensor, Date started)
{
    // The type is `mic` for whichever sensor is given, so only the second part keeps two sensors'
    // sessions apart.
    return joined(AlertType::mic, {bundleID, MacText(rawValue(sensor)), wholeSince1970<std::chrono::seconds>(started)});
}

MacText sleeper(const MacText& bundleID, std::optional<Sensor> sensor, Date lastUse)
{
    return joined(AlertType::sleeper,
        {bundleID, MacText(sensor ? rawValue(*sensor) : "network"), wholeSince1970<std::chrono::days>(lastUse)});
}

MacText launchItem(const MacText& path, const MacText& program)
{
    return joined(AlertType::startup, {path, program});
}

MacText launchItemPrefix(const MacText& path)
{
    // The empty program leaves a closing bar, so the prefix for `/a/b.plist` does not also match
    // `/a/b.plist2`.
    return launchItem(path, {});
}

QList<MacText> segments(const MacText& key)
{
    return key.split(bar);
}

std::optional<Grant> grantOf(const MacText& key)
{
    const QList<MacText> parts = segments(key);
    const auto type = caseOf<AlertType>(parts.first());
    if (parts.size() < 4 || (type != AlertType::permission && type != AlertType::agent))
        return std::nullopt;
    // The client fills at least segment 1, so the search starts at 2. In `type|/a|b|service|t` it
    // finds 3, which makes the client `/a|b` and the target `t`. If no segment is a known service,
    // 2 is taken and the service comes back empty.
    const qsizetype service =
        findSegment(parts, 2, [](const MacText& part) { return caseOf<TCCService>(part).has_value(); });
    const auto known = caseOf<TCCService>(parts[service]);
    return Grant{MacText::joined(parts.sliced(1, service - 1), bar), known ? rawValue(*known) : QString(),
        MacText::joined(parts.mid(service + 1), bar)};
}

std::optional<MacText> launchItemPathOf(const MacText& key)
{
    const QList<MacText> parts = segments(key);
    if (parts.size() < 2 || caseOf<AlertType>(parts.first()) != AlertType::startup)
        return std::nullopt;
    // The path ends at the first segment with the suffix: `type|/x/a|b.plist|/bin/c` gives
    // position 2, so two segments are joined to `/x/a|b.plist`. Without such a segment only the
    // first one counts.
    return MacText::joined(
        parts.sliced(1, findSegment(parts, 1, [](const MacText& part) { return part.endsWith(u".plist"); })), bar);
}

} // namespace halvorin::DedupeKey
