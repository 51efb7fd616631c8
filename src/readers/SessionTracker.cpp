#include "readers/SessionTracker.h"

#include "base/ShownName.h"
#include "base/Unicode.h"
#include "platform/MacTextForPlatform.h"
#include "readers/Clipping.h"

#include <algorithm>
#include <array>
#include <random>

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

/// What stands between two entries of a list.
constexpr QStringView separator = u", [";

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView withoutBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

/// A polynomial digest modulo 2^61 − 1 with a base drawn at start, so that no name can be chosen to meet another's.
/// The digest of a text that follows a prefix follows from the digests of both prefixes and its length.
namespace digest {

constexpr quint64 modulus = (quint64(1) << 61) - 1;

quint64 reduced(unsigned __int128 value)
{
    const quint64 folded = quint64(value & modulus) + quint64(value >> 61);
    return folded >= modulus ? folded - modulus : folded;
}

quint64 base()
{
    static const quint64 drawn = [] {
        std::random_device device;
        return ((quint64(device()) << 32) | device()) % (modulus - 65536) + 65536;
    }();
    return drawn;
}

quint64 extended(quint64 digest, QStringView text)
{
    const quint64 b = base();
    for (const QChar unit : text)
        digest = reduced((unsigned __int128)(digest)*b + unit.unicode() + 1);
    return digest;
}

quint64 power(qsizetype exponent)
{
    quint64 result = 1;
    for (quint64 square = base(); exponent > 0; exponent >>= 1, square = reduced((unsigned __int128)(square)*square)) {
        if (exponent & 1)
            result = reduced((unsigned __int128)(result)*square);
    }
    return result;
}

/// The digest of the `length` units that lie between two prefixes with these digests.
quint64 between(quint64 shorter, quint64 longer, qsizetype length)
{
    const quint64 shifted = reduced((unsigned __int128)(shorter)*power(length));
    return longer >= shifted ? longer - shifted : longer + modulus - shifted;
}

} // namespace digest

using Listing = SessionTracker::Listing;
using Piece = Listing::Piece;

/// Where the piece's name and identifier lie. `canonical` and `digest` are those of the list up to the piece's start,
/// and are moved to its end: composing the list piece by piece gives its canonical form, since the separator between
/// pieces neither combines with nor is moved past anything.
Piece pieceOf(Listing& listing, qsizetype begin, qsizetype end, qsizetype& canonical, quint64& digest)
{
    const QStringView text(listing.text);
    Piece piece{.begin = begin, .end = end, .nameFrom = begin, .nameTo = end};
    piece.holdsCut = listing.cut && begin <= listing.cut->at && listing.cut->at < end;
    const QStringView entry = text.sliced(begin, end - begin);
    const qsizetype tagLength = entry.indexOf(u']');
    if (tagLength >= 0) {
        piece.sensor = sensorForLogTag(entry.first(tagLength));
        piece.nameFrom = begin + tagLength + 1;
        while (piece.nameFrom < end && isBlank(text[piece.nameFrom]))
            ++piece.nameFrom;
    }
    const qsizetype opening = entry.endsWith(u')') ? entry.lastIndexOf(u'(') : -1;
    if (opening >= 0 && opening + 2 < entry.size()) {
        piece.opening = begin + opening;
        piece.nameTo = piece.opening;
        while (piece.nameTo > begin && isBlank(text[piece.nameTo - 1]))
            --piece.nameTo;
    }
    piece.isWhole = piece.sensor && piece.hasIdentifier() && tagLength < opening && !piece.holdsCut;

    // Each place is recorded as the canonical text is digested up to it, in the order in which they come. The "…" of
    // a cut combines with nothing, so the text may be composed on either side of it.
    std::array<qsizetype, 5> stops = {piece.nameFrom, piece.nameTo, end, end, end};
    if (piece.holdsCut)
        std::tie(stops[3], stops[4]) = std::pair(listing.cut->at, listing.cut->at + 1);
    std::ranges::sort(stops);
    qsizetype at = begin;
    for (const qsizetype to : stops) {
        if (to > at) {
            const QString composed = Unicode::canonical(text.sliced(at, to - at).toString());
            canonical += composed.size();
            digest = digest::extended(digest, composed);
            at = to;
        }
        if (to == piece.nameFrom)
            std::tie(piece.canonicalFrom, piece.digestFrom) = std::pair(canonical, digest);
        if (to == piece.nameTo)
            std::tie(piece.canonicalTo, piece.digestTo) = std::pair(canonical, digest);
        if (piece.holdsCut && to == listing.cut->at)
            std::tie(listing.cutCanonical, listing.cutDigest) = std::pair(canonical, digest);
    }
    return piece;
}

QStringView identifier(const Listing& listing, const Piece& piece)
{
    return QStringView(listing.text).sliced(piece.opening + 1, piece.end - piece.opening - 2);
}

Attribution entry(const Listing& listing, const Piece& first, const Piece& last)
{
    const QStringView bundleID = identifier(listing, last);
    const QStringView name =
        QStringView(listing.text).sliced(first.nameFrom, std::max(last.nameTo - first.nameFrom, qsizetype(0)));
    return {*first.sensor, MacText(clippedKey(bundleID)),
        ShownName::orFallback(MacText(clippedName(name)), MacText(clippedName(bundleID)))};
}

/// A name that the Mac knows, as long as it is in canonical form, and its digest.
struct KnownName {
    qsizetype length = 0;
    quint64 digest = 0;
    /// Under a cut only: the digest of each of its beginnings up to the length kept before the cut, by that length,
    /// and of what stands before each of its endings up to the length kept after the cut, by the ending's length.
    std::vector<quint64> heads;
    std::vector<quint64> tails;

    quint64 digestOfFirst(qsizetype units) const { return heads[units]; }
    quint64 digestOfLast(qsizetype units) const { return digest::between(tails[units], digest, units); }
};

/// The names that the Mac knows for each identifier that asks for it, those that could span pieces only.
class MacNames {
public:
    MacNames(const SessionTracker::KnownNames& known, const Listing& listing)
        : m_known(known)
        , m_cut(listing.cut)
    {
        if (m_cut && !listing.pieces.empty()) {
            m_keptBefore = listing.cutCanonical;
            m_keptAfter = std::max(listing.pieces.back().canonicalTo - listing.cutCanonical - 1, qsizetype(0));
        }
    }

    /// The identifier as the listing holds it.
    const std::vector<KnownName>& of(QStringView bundleID)
    {
        auto found = m_names.find(bundleID);
        if (found == m_names.end()) {
            std::vector<KnownName> names;
            for (const MacText& name : m_known(MacText(clippedKey(bundleID)))) {
                const QString composed = Unicode::canonical(withoutBlanks(forPlatform(name)).toString());
                // Only a name with a separator in it can be read as more than one piece, and only one longer than
                // what was left out can run across a cut.
                if (composed.contains(separator) || (m_cut && composed.size() > m_cut->dropped))
                    names.push_back(knownName(composed));
            }
            found = m_names.insert(bundleID, std::move(names));
        }
        return *found;
    }

private:
    /// What it takes to compare the name with the kept ends of a cut is found once, so that each comparison costs the
    /// same however long the name is.
    KnownName knownName(QStringView composed) const
    {
        KnownName name{composed.size(), digest::extended(0, composed)};
        if (!m_cut)
            return name;
        // Only the ends are digested unit by unit.
        const qsizetype heads = std::min(composed.size(), m_keptBefore);
        const qsizetype tails = std::min(composed.size(), m_keptAfter);
        name.heads.reserve(heads + 1);
        name.tails.resize(tails + 1);
        quint64 digest = 0;
        for (qsizetype at = 0;; ++at) {
            if (at <= heads)
                name.heads.push_back(digest);
            if (composed.size() - at <= tails)
                name.tails[composed.size() - at] = digest;
            if (at == composed.size())
                break;
            if (at >= heads && composed.size() - at > tails + 1) {
                // Straight to the first of the last units.
                const qsizetype skip = composed.size() - tails - at;
                digest = digest::extended(digest, composed.sliced(at, skip));
                at += skip - 1;
                continue;
            }
            digest = digest::extended(digest, composed.sliced(at, 1));
        }
        return name;
    }

    const SessionTracker::KnownNames& m_known;
    const std::optional<SessionTracker::Cut>& m_cut;
    qsizetype m_keptBefore = 0;
    qsizetype m_keptAfter = 0;
    QHash<QStringView, std::vector<KnownName>> m_names;
};

/// Calls `join` with each piece that may end an entry over several pieces, and its identifier, while `nameStarts`
/// holds where the names of the pieces before it begin, by their place in the canonical form.
template <typename Join>
void forEachPossibleJoin(const Listing& listing, QHash<qsizetype, size_t>& nameStarts, Join join)
{
    for (size_t last = 0; last < listing.pieces.size(); ++last) {
        const Piece& piece = listing.pieces[last];
        const QStringView bundleID = piece.hasIdentifier() ? identifier(listing, piece) : QStringView();
        // Of two readings, one that ends in an identifier that breaks the Mac's rule never wins. A piece that holds
        // a cut may be an entry by itself only as a name that runs across it.
        if ((!nameStarts.isEmpty() || piece.holdsCut) && SessionTracker::isWellFormedIdentifier(bundleID))
            join(last, bundleID);
        if (piece.sensor)
            nameStarts.insert(piece.canonicalFrom, last);
    }
}

bool sortsBefore(const Attribution& a, const Attribution& b)
{
    const auto order = a.bundleID.compare(b.bundleID);
    return order != 0 ? order < 0 : std::tie(a.sensor, a.name) < std::tie(b.sensor, b.name);
}

/// The earlier piece, or this one, from which a name that the Mac knows runs across the cut up to this piece: its
/// beginning is the text kept before the "…", its end the text kept after it, and what lies between is as long as
/// what was left out.
std::optional<size_t> joinAcrossCut(
    const Listing& listing, size_t last, const KnownName& name, const QHash<qsizetype, size_t>& nameStarts)
{
    const Piece& piece = listing.pieces[last];
    const qsizetype afterCut = listing.cutCanonical + 1;
    const qsizetype kept = name.length - listing.cut->dropped;
    const qsizetype end = piece.canonicalTo - afterCut;
    const qsizetype beginning = kept - end;
    if (end < 0 || beginning < 0)
        return std::nullopt;
    const qsizetype from = listing.cutCanonical - beginning;
    const auto found = nameStarts.constFind(from);
    const std::optional<size_t> first = found != nameStarts.cend()      ? std::optional(*found)
        : piece.sensor && piece.holdsCut && piece.canonicalFrom == from ? std::optional(last)
                                                                        : std::nullopt;
    if (!first)
        return std::nullopt;
    const quint64 afterCutDigest = digest::extended(listing.cutDigest, u"…");
    const bool matches = beginning < qsizetype(name.heads.size()) && end < qsizetype(name.tails.size())
        && digest::between(listing.pieces[*first].digestFrom, listing.cutDigest, beginning)
            == name.digestOfFirst(beginning)
        && digest::between(afterCutDigest, piece.digestTo, end) == name.digestOfLast(end);
    return matches ? first : std::nullopt;
}

} // namespace

std::optional<SessionTracker::Listing> SessionTracker::listing(QStringView message, std::optional<Cut> cut)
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
    if (cut) {
        const qsizetype at = cut->at - (list.data() + 1 - message.data());
        if (at >= 0 && at < listing.text.size())
            listing.cut = Cut{at, cut->dropped};
    }
    const QStringView text(listing.text);
    qsizetype canonical = 0;
    quint64 digest = 0;
    for (qsizetype begin = 0;;) {
        const qsizetype at = text.indexOf(separator, begin);
        // A piece's own opening bracket is not its own, but a name that runs over it holds it.
        if (begin < text.size() && text[begin] == u'[') {
            canonical += 1;
            digest = digest::extended(digest, text.sliced(begin, 1));
            ++begin;
        }
        // A piece that can neither begin nor end an entry only lies inside a name, whose digest covers it.
        const Piece piece = pieceOf(listing, begin, at < 0 ? text.size() : at, canonical, digest);
        if (piece.sensor || piece.hasIdentifier())
            listing.pieces.push_back(piece);
        if (at < 0)
            break;
        canonical += separator.size();
        digest = digest::extended(digest, separator);
        begin = at + separator.size();
    }
    return listing;
}

QStringList SessionTracker::identifiersToAsk(const Listing& listing)
{
    QSet<QStringView> seen;
    QStringList identifiers;
    QHash<qsizetype, size_t> nameStarts;
    forEachPossibleJoin(listing, nameStarts, [&](size_t, QStringView bundleID) {
        if (!seen.contains(bundleID)) {
            seen.insert(bundleID);
            identifiers.append(clippedKey(bundleID));
        }
    });
    return identifiers;
}

QSet<Attribution> SessionTracker::attributions(const Listing& listing, const KnownNames& known)
{
    const std::vector<Piece>& pieces = listing.pieces;
    // For each piece, the earlier pieces from which a name that the Mac knows for its identifier runs up to it. Each
    // such name is looked for in one place only: where it would begin when it ends before this identifier.
    std::vector<std::vector<size_t>> joinsTo(pieces.size());
    if (known) {
        MacNames names(known, listing);
        QHash<qsizetype, size_t> nameStarts;
        forEachPossibleJoin(listing, nameStarts, [&](size_t last, QStringView bundleID) {
            const Piece& piece = pieces[last];
            // A name that runs over the cut can only be compared with what was kept of it.
            const bool endsAfterCut = listing.cut && piece.canonicalTo > listing.cutCanonical;
            for (const KnownName& name : names.of(bundleID)) {
                const auto first = nameStarts.constFind(piece.canonicalTo - name.length);
                if (first != nameStarts.cend()
                    && !(endsAfterCut && pieces[*first].canonicalFrom <= listing.cutCanonical)
                    && digest::between(pieces[*first].digestFrom, piece.digestTo, name.length) == name.digest)
                    joinsTo[last].push_back(*first);
                if (endsAfterCut) {
                    if (const auto across = joinAcrossCut(listing, last, name, nameStarts))
                        joinsTo[last].push_back(*across);
                }
            }
        });
    }

    // The joins that the Mac bears out override the plain reading of the pieces they span; of joins that overlap, the
    // reading spans the most pieces with them.
    struct Best {
        size_t joined = 0;
        size_t from = 0;
        bool isJoin = false;
    };
    std::vector<Best> best(pieces.size() + 1);
    for (size_t to = 1; to <= pieces.size(); ++to) {
        best[to] = {best[to - 1].joined, to - 1, false};
        for (const size_t from : joinsTo[to - 1]) {
            if (best[from].joined + (to - from) > best[to].joined)
                best[to] = {best[from].joined + (to - from), from, true};
        }
    }
    QSet<Attribution> found;
    for (size_t to = pieces.size(); to > 0; to = best[to].from) {
        const Piece& last = pieces[to - 1];
        if (best[to].isJoin || last.isWhole)
            found.insert(entry(listing, pieces[best[to].from], last));
    }
    return found;
}

std::optional<QSet<Attribution>> SessionTracker::attributions(QStringView message, const KnownNames& known)
{
    const auto listed = listing(message);
    return listed ? std::optional(attributions(*listed, known)) : std::nullopt;
}

bool SessionTracker::isWellFormedIdentifier(QStringView bundleID)
{
    return !bundleID.isEmpty() && std::ranges::all_of(bundleID, [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'.';
    });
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
