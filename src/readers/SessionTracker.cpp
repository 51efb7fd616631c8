#include "readers/SessionTracker.h"

#include "base/ShownName.h"
#include "base/Unicode.h"
#include "platform/MacTextForPlatform.h"
#include "readers/Clipping.h"

#include <algorithm>
#include <map>
#include <unordered_map>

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

/// What stands between two entries of a list.
constexpr QStringView separator = u", [";

/// Where the entries of "[cam] A (a), [mic] B (b)" may begin and end, each without its opening bracket.
std::vector<std::pair<qsizetype, qsizetype>> splitEntries(QStringView list)
{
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
///
/// A name chosen to be read in many ways must not cost the main thread much: every pair of pieces is weighed in
/// constant time, and only a name of about the length of one that the Mac knows is composed to be compared.
class Reading {
public:
    Reading(const Listing& listing, const SessionTracker::KnownNames& known)
        : m_text(listing.text)
        , m_pieces(listing.pieces)
        // A single piece can be read in one way only.
        , m_known(m_pieces.size() > 1 ? known : SessionTracker::KnownNames())
        , m_parts(m_pieces.size())
        , m_joinsBefore(m_pieces.size() + 1, 0)
        , m_composedBefore(m_pieces.size() + 1, 0)
        , m_apps(m_pieces.size())
    {
        const QStringView text(m_text);
        const auto composedLength = [&](qsizetype from, qsizetype to) {
            return m_known && to > from ? Unicode::canonical(text.sliced(from, to - from).toString()).size() : 0;
        };
        for (size_t at = 0; at < m_pieces.size(); ++at) {
            const Piece& piece = m_pieces[at];
            const QStringView head = withoutBlanks(text.sliced(piece.nameBegin, piece.end - piece.nameBegin));
            const qsizetype tailEnd = piece.hasIdentifier() ? piece.opening : piece.end;
            const QStringView tail = withoutBlanks(text.sliced(piece.begin, tailEnd - piece.begin));
            Parts& parts = m_parts[at];
            parts.nameFrom = head.data() - text.data();
            parts.nameTo = tail.data() - text.data() + tail.size();
            if (m_known && piece.hasIdentifier()) {
                parts.composedName = composedLength(parts.nameFrom, parts.nameTo);
                parts.composedTail = composedLength(piece.begin, parts.nameTo);
            }
            if (m_known && piece.sensor)
                parts.composedHead = composedLength(parts.nameFrom, piece.end);
            m_composedBefore[at + 1] =
                m_composedBefore[at] + composedLength(piece.begin, piece.end) + qsizetype(separator.size());
            if (at > 0) {
                const bool endsOrStarts = m_pieces[at - 1].hasIdentifier() || piece.sensor;
                m_joinsBefore[at] = m_joinsBefore[at - 1] + int(endsOrStarts);
            }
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
            m_cutFromFirst.reset();
            m_cutFitsFromFirst.clear();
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

    /// Where a name that starts in a piece begins and where one that ends in it ends, without their blanks; and how
    /// long the parts of a name that lie in the piece are once composed. Composing a name part by part gives the same
    /// as composing it whole, since the separator between pieces neither combines with nor is moved past anything.
    struct Parts {
        qsizetype nameFrom = 0;
        qsizetype nameTo = 0;
        /// The name that lies wholly in this piece.
        qsizetype composedName = 0;
        /// From where a name begins to the piece's end, and from the piece's start to where a name ends.
        qsizetype composedHead = 0;
        qsizetype composedTail = 0;
    };

    /// What the Mac calls an app, in the form in which names are compared.
    struct Known {
        /// Those that are kept whole, and those that are cut short.
        std::vector<QString> whole;
        std::vector<QString> cut;
    };

    QStringView name(size_t first, size_t last) const
    {
        const qsizetype from = m_parts[first].nameFrom;
        return QStringView(m_text).sliced(from, std::max(m_parts[last].nameTo - from, qsizetype(0)));
    }

    qsizetype composedLength(size_t first, size_t last) const
    {
        if (first == last)
            return m_parts[first].composedName;
        return m_parts[first].composedHead + m_composedBefore[last] - m_composedBefore[first + 1] + separator.size()
            + m_parts[last].composedTail;
    }

    QStringView identifier(size_t last) const
    {
        const Piece& piece = m_pieces[last];
        return QStringView(m_text).sliced(piece.opening + 1, piece.end - piece.opening - 2);
    }

    Attribution entry(size_t first, size_t last) const
    {
        const QStringView bundleID = identifier(last);
        return {*m_pieces[first].sensor, MacText(clippedKey(bundleID)),
            ShownName::orFallback(MacText(clippedName(name(first, last))), MacText(clippedName(bundleID)))};
    }

    Doubt doubtOf(size_t first, size_t last)
    {
        const Fit fit = fitOf(first, last);
        return {.contradicted = int(fit == Fit::differs),
            .unvouchedJoins = fit == Fit::fits ? 0 : m_joinsBefore[last] - m_joinsBefore[first],
            .entries = 1};
    }

    Fit fitOf(size_t first, size_t last)
    {
        const Known* known = knownAt(last);
        const QStringView raw = name(first, last);
        if (!known || raw.isEmpty())
            return Fit::unknown;
        const auto isIn = [](const std::vector<QString>& names, const QString& name) {
            return std::ranges::count(names, name) > 0;
        };
        // A name cut short is compared by the part that is kept, which is the same for every name that begins where
        // this one does.
        if (raw.size() > longestName) {
            const auto [fit, isNew] = m_cutFitsFromFirst.try_emplace(known);
            if (isNew) {
                if (!m_cutFromFirst)
                    m_cutFromFirst = comparable(raw);
                fit->second = isIn(known->cut, *m_cutFromFirst);
            }
            return fit->second ? Fit::fits : Fit::differs;
        }
        const qsizetype length = composedLength(first, last);
        if (std::ranges::none_of(known->whole, [&](const QString& name) { return name.size() == length; }))
            return Fit::differs;
        return isIn(known->whole, comparable(raw)) ? Fit::fits : Fit::differs;
    }

    /// Nothing when the Mac knows no app with the identifier that ends this piece.
    const Known* knownAt(size_t last)
    {
        if (!m_known)
            return nullptr;
        if (!m_apps[last]) {
            const QString bundleID = clippedKey(identifier(last));
            auto app = m_byIdentifier.find(bundleID);
            if (app == m_byIdentifier.end()) {
                Known known;
                for (const MacText& name : m_known(MacText(bundleID))) {
                    const QString compared = comparable(forPlatform(name));
                    if (!compared.isEmpty())
                        (withoutBlanks(forPlatform(name)).size() > longestName ? known.cut : known.whole)
                            .push_back(compared);
                }
                app = m_byIdentifier.emplace(bundleID, std::move(known)).first;
            }
            m_apps[last] = &app->second;
        }
        const Known* known = *m_apps[last];
        return known->whole.empty() && known->cut.empty() ? nullptr : known;
    }

    const QString& m_text;
    const std::vector<Piece>& m_pieces;
    SessionTracker::KnownNames m_known;
    std::vector<Parts> m_parts;
    /// For each piece, how many of the places before it would let a name run over an entry's end or a sensor's tag.
    std::vector<int> m_joinsBefore;
    /// For each piece, how long the pieces before it are once composed, each with the separator that follows it.
    std::vector<qsizetype> m_composedBefore;
    std::map<QString, Known> m_byIdentifier;
    /// For each piece, the app whose identifier ends it, once asked for.
    std::vector<std::optional<const Known*>> m_apps;
    /// What the long names that begin in the piece being weighed are compared by, and whether they fit each app.
    std::optional<QString> m_cutFromFirst;
    std::unordered_map<const Known*, bool> m_cutFitsFromFirst;
};

bool sortsBefore(const Attribution& a, const Attribution& b)
{
    const auto order = a.bundleID.compare(b.bundleID);
    return order != 0 ? order < 0 : std::tie(a.sensor, a.name) < std::tie(b.sensor, b.name);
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
