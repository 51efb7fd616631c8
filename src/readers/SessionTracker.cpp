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

/// Where the entries of "[cam] A (a), [mic] B (b)" may begin and end, each without its opening bracket.
std::vector<std::pair<qsizetype, qsizetype>> splitEntries(QStringView list)
{
    constexpr QStringView separator = u", [";
    std::vector<std::pair<qsizetype, qsizetype>> entries;
    qsizetype start = list.startsWith(u'[') ? 1 : 0;
    for (qsizetype at = list.indexOf(separator); at >= 0; at = list.indexOf(separator, at + 1)) {
        const qsizetype next = at + separator.size();
        if (beginsWithTag(list.sliced(next))) {
            entries.emplace_back(start, at);
            start = next;
        }
    }
    entries.emplace_back(start, list.size());
    return entries;
}

/// "x.y" for "App (Beta) (x.y)"; empty when the text does not end that way.
QStringView trailingIdentifier(QStringView text)
{
    const qsizetype opening = text.endsWith(u')') ? text.lastIndexOf(u'(') : -1;
    return opening < 0 ? QStringView() : text.sliced(opening + 1).chopped(1);
}

using Listing = SessionTracker::Listing;
using Piece = Listing::Piece;

Piece pieceOf(QStringView text, qsizetype begin, qsizetype end)
{
    Piece piece{.begin = begin, .end = end};
    const QStringView entry = text.sliced(begin, end - begin);
    const qsizetype tagLength = entry.indexOf(u']');
    if (tagLength < 0)
        return piece;
    piece.sensor = sensorForLogTag(entry.first(tagLength));
    piece.nameBegin = begin + tagLength + 1;
    const QStringView identifier = trailingIdentifier(entry.sliced(tagLength + 1));
    if (!identifier.isEmpty())
        piece.opening = identifier.data() - text.data() - 1;
    return piece;
}

QStringView withoutBlanks(QStringView text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

/// A name as an entry or the Mac gives it, in the form in which two of them are compared.
QString comparable(QStringView name)
{
    return Unicode::canonical(clippedName(withoutBlanks(name)));
}

/// How far a reading of a list is from what the Mac says; the first field weighs most.
struct Doubt {
    /// Entries whose name is not one that the Mac knows for their identifier.
    int contradicted = 0;
    /// The places where a name that the Mac does not know for its app runs over the end of an entry, or over the tag
    /// of a sensor.
    int unvouchedJoins = 0;
    /// Pieces that belong to no entry.
    int dropped = 0;
    /// Fewer is likelier once the rest is equal: then one app's own name spans what would otherwise be several.
    int entries = 0;

    Doubt operator+(const Doubt& other) const
    {
        return {contradicted + other.contradicted, unvouchedJoins + other.unvouchedJoins, dropped + other.dropped,
            entries + other.entries};
    }
    auto operator<=>(const Doubt&) const = default;
};

/// Joins the pieces of a list into entries in the way with the least doubt. The doubts of the entries add up, so the
/// best way to read each beginning of the list follows from those of the shorter beginnings.
class Reading {
public:
    Reading(const Listing& listing, const SessionTracker::KnownNames& known)
        : m_text(listing.text)
        , m_pieces(listing.pieces)
        // A single piece can be read in one way only.
        , m_known(m_pieces.size() > 1 ? known : SessionTracker::KnownNames())
        , m_joinsBefore(m_pieces.size() + 1, 0)
    {
        for (size_t at = 1; at < m_pieces.size(); ++at) {
            const bool endsOrStarts = m_pieces[at - 1].hasIdentifier() || m_pieces[at].sensor;
            m_joinsBefore[at] = m_joinsBefore[at - 1] + int(endsOrStarts);
        }
    }

    QSet<Attribution> attributions()
    {
        struct Step {
            Doubt doubt;
            size_t from = 0;
            bool isEntry = false;
        };
        // An entry spans fewer pieces than this, so that a flood of them costs time in proportion to its length.
        constexpr size_t longestEntry = 1024;

        std::vector<std::optional<Step>> best(m_pieces.size() + 1);
        best[0] = Step();
        const auto reach = [&](size_t to, const Step& step) {
            if (!best[to] || step.doubt < best[to]->doubt)
                best[to] = step;
        };
        for (size_t first = 0; first < m_pieces.size(); ++first) {
            const Doubt before = best[first]->doubt;
            const Piece& piece = m_pieces[first];
            // An entry that can be read by itself is never dropped.
            if (!piece.sensor || !piece.hasIdentifier())
                reach(first + 1, {before + Doubt{.dropped = 1}, first, false});
            if (!piece.sensor)
                continue;
            for (size_t last = first; last < std::min(m_pieces.size(), first + longestEntry); ++last) {
                if (m_pieces[last].hasIdentifier())
                    reach(last + 1, {before + doubtOf(first, last), first, true});
            }
        }

        QSet<Attribution> found;
        for (size_t to = m_pieces.size(); to > 0; to = best[to]->from) {
            if (best[to]->isEntry)
                found.insert(entry(best[to]->from, to - 1));
        }
        return found;
    }

private:
    enum class Fit { unknown, fits, differs };

    QStringView name(size_t first, size_t last) const
    {
        const qsizetype begin = m_pieces[first].nameBegin;
        return QStringView(m_text).sliced(begin, m_pieces[last].opening - begin);
    }

    QStringView identifier(size_t last) const
    {
        const Piece& piece = m_pieces[last];
        return QStringView(m_text).sliced(piece.opening + 1, piece.end - piece.opening - 2);
    }

    Attribution entry(size_t first, size_t last) const
    {
        const QStringView bundleID = identifier(last);
        const QString shown = clippedName(withoutBlanks(name(first, last)));
        return {*m_pieces[first].sensor, clippedKey(bundleID),
            ShownName::orFallback(MacText(shown), MacText(clippedName(bundleID)))};
    }

    Doubt doubtOf(size_t first, size_t last)
    {
        const Fit fit = fitOf(name(first, last), knownNames(last));
        return {.contradicted = int(fit == Fit::differs),
            .unvouchedJoins = fit == Fit::fits ? 0 : m_joinsBefore[last] - m_joinsBefore[first],
            .entries = 1};
    }

    /// The Mac's names for the identifier that ends this piece, in the form in which they are compared.
    const std::vector<QString>& knownNames(size_t last)
    {
        static const std::vector<QString> none;
        if (!m_known)
            return none;
        const QString bundleID = clippedKey(identifier(last));
        auto known = m_names.find(bundleID);
        if (known == m_names.end()) {
            std::vector<QString> names;
            for (const MacText& name : m_known(MacText(bundleID))) {
                if (QString compared = comparable(name.unshown()); !compared.isEmpty())
                    names.push_back(std::move(compared));
            }
            known = m_names.insert(bundleID, std::move(names));
        }
        return *known;
    }

    static Fit fitOf(QStringView entryName, const std::vector<QString>& names)
    {
        const QStringView raw = withoutBlanks(entryName);
        if (names.empty() || raw.isEmpty())
            return Fit::unknown;
        // Canonical forms differ in length by a few code units for each character at most, so a name far longer than
        // all of the Mac's is not worth composing.
        const qsizetype longest = std::ranges::max(names, {}, &QString::size).size();
        if (raw.size() > 4 * longest && longest <= 1024)
            return Fit::differs;
        return std::ranges::find(names, comparable(raw)) != names.end() ? Fit::fits : Fit::differs;
    }

    const QString& m_text;
    const std::vector<Piece>& m_pieces;
    SessionTracker::KnownNames m_known;
    /// For each piece, how many of the places before it would let a name run over an entry's end or a sensor's tag.
    std::vector<int> m_joinsBefore;
    QHash<QString, std::vector<QString>> m_names;
};

bool sortsBefore(const Attribution& a, const Attribution& b)
{
    const auto order = Unicode::compare(a.bundleID.unshown(), b.bundleID.unshown());
    return order != 0 ? order < 0 : std::tie(a.sensor, a.name.unshown()) < std::tie(b.sensor, b.name.unshown());
}

} // namespace

std::optional<SessionTracker::Listing> SessionTracker::listing(QStringView message)
{
    const qsizetype prefix = message.indexOf(messagePrefix);
    if (prefix < 0)
        return std::nullopt;
    const QStringView list = message.sliced(prefix + messagePrefix.size()).trimmed();
    if (!list.startsWith(u'[') || !list.endsWith(u']'))
        return std::nullopt;
    Listing listing{.text = list.sliced(1).chopped(1).toString()};
    if (listing.text.isEmpty())
        return listing;
    for (const auto& [begin, end] : splitEntries(listing.text))
        listing.pieces.push_back(pieceOf(listing.text, begin, end));
    return listing;
}

QSet<Attribution> SessionTracker::attributions(const Listing& listing, const KnownNames& known)
{
    return Reading(listing, known).attributions();
}

std::optional<QSet<Attribution>> SessionTracker::attributions(QStringView message, const KnownNames& known)
{
    const auto listed = listing(message);
    return listed ? std::optional(attributions(*listed, known)) : std::nullopt;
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
