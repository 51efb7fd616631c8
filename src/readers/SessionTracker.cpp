#include "readers/SessionTracker.h"

#include "base/ShownName.h"
#include "base/Unicode.h"
#include "readers/Clipping.h"

#include <algorithm>

namespace halvorin {

namespace {

std::optional<Sensor> sensorForLogTag(QStringView tag)
{
    constexpr std::pair<QStringView, Sensor> tags[] = {
        {u"cam", Sensor::camera}, {u"mic", Sensor::mic}, {u"scr", Sensor::screen}};
    for (const auto& [text, sensor] : tags) {
        if (tag == text)
            return sensor;
    }
    return std::nullopt;
}

/// Whether the text begins with a lower-case tag and "] ".
bool beginsWithTag(QStringView text)
{
    const auto end = std::ranges::find_if(text, [](QChar letter) { return letter < u'a' || letter > u'z'; });
    return end != text.begin() && QStringView(end, text.end()).startsWith(u"] ");
}

/// The entries of "[cam] A (a), [mic] B (b)", each without its opening bracket.
std::vector<QStringView> splitEntries(QStringView list)
{
    constexpr QStringView separator = u", [";
    std::vector<QStringView> entries;
    qsizetype start = list.startsWith(u'[') ? 1 : 0;
    for (qsizetype at = list.indexOf(separator); at >= 0; at = list.indexOf(separator, at + 1)) {
        const qsizetype next = at + separator.size();
        if (beginsWithTag(list.sliced(next))) {
            entries.push_back(list.sliced(start, at - start));
            start = next;
        }
    }
    entries.push_back(list.sliced(start));
    return entries;
}

/// "x.y" for "App (Beta) (x.y)"; empty when the text does not end that way.
QStringView trailingIdentifier(QStringView text)
{
    const qsizetype opening = text.endsWith(u')') ? text.lastIndexOf(u'(') : -1;
    return opening < 0 ? QStringView() : text.sliced(opening + 1).chopped(1);
}

bool sortsBefore(const Attribution& a, const Attribution& b)
{
    const auto order = a.bundleID.compare(b.bundleID);
    return order != 0 ? order < 0 : std::tie(a.sensor, a.name) < std::tie(b.sensor, b.name);
}

} // namespace

std::optional<QSet<Attribution>> SessionTracker::attributions(QStringView message)
{
    const qsizetype prefix = message.indexOf(messagePrefix);
    if (prefix < 0)
        return std::nullopt;
    const QStringView list = message.sliced(prefix + messagePrefix.size()).trimmed();
    if (!list.startsWith(u'[') || !list.endsWith(u']'))
        return std::nullopt;

    // An app may call itself "A, [x] B" so as to be cut in two. An entry for a sensor therefore runs on through entries
    // with other tags until it has its identifier.
    QSet<Attribution> found;
    Sensor sensor{};
    const QChar* nameStart = nullptr;
    for (const QStringView entry : splitEntries(list.sliced(1).chopped(1))) {
        const qsizetype tagLength = entry.indexOf(u']');
        if (tagLength < 0)
            continue;
        const QStringView rest = entry.sliced(tagLength + 1);
        if (const auto tagged = sensorForLogTag(entry.first(tagLength))) {
            sensor = *tagged;
            nameStart = rest.begin();
        }
        const QStringView bundleID = trailingIdentifier(rest);
        if (!nameStart || bundleID.isEmpty())
            continue;
        const QString name = Unicode::trimmingBlanks({std::exchange(nameStart, nullptr), bundleID.begin() - 1});
        found.insert({sensor, clippedKey(bundleID),
            ShownName::orFallback(MacText(clippedName(name)), MacText(clippedName(bundleID)))});
    }
    return found;
}

SessionTracker::Changes SessionTracker::update(const QSet<Attribution>& active, Date now)
{
    Changes changes;
    for (const auto& [attribution, started] : std::as_const(open).asKeyValueRange()) {
        if (!active.contains(attribution))
            changes.ended.push_back({attribution, started});
    }
    for (const Ended& ended : changes.ended)
        open.remove(ended.attribution);

    for (const Attribution& attribution : active) {
        if (!open.contains(attribution)) {
            open.insert(attribution, now);
            changes.started.push_back(attribution);
        }
    }

    std::ranges::sort(changes.started, sortsBefore);
    std::ranges::sort(changes.ended, sortsBefore, &Ended::attribution);
    return changes;
}

} // namespace halvorin
