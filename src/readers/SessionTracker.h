#pragma once

#include "base/Date.h"
#include "store/Attribution.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

namespace halvorin {

/// Turns Control Center's successive lists of who uses which sensor into sessions that start and end.
struct SessionTracker {
    struct Ended {
        Attribution attribution;
        Date started;

        bool operator==(const Ended&) const = default;
    };

    /// Both are sorted by bundle identifier, then by sensor.
    struct Changes {
        std::vector<Attribution> started;
        std::vector<Ended> ended;

        bool operator==(const Changes&) const = default;
    };

    /// The names under which the Mac knows the app with this identifier: those its bundle gives, in every language,
    /// and those it runs under. None when the Mac knows no such app.
    using KnownNames = std::function<std::vector<MacText>(const MacText& bundleID)>;

    /// Where a message too long to keep was cut: the "…" at `at` stands for `dropped` UTF-16 units that were left out.
    struct Cut {
        qsizetype at = 0;
        qsizetype dropped = 0;

        bool operator==(const Cut&) const = default;
    };

    /// A message's list, cut at every ", [". An app chooses its own name, and a name may itself read
    /// "A (a), [mic] B", so a cut is where an entry may begin, not where one does. Only the pieces that can begin or
    /// end an entry are kept.
    struct Listing {
        struct Piece {
            /// Where the piece lies in `text`, without the opening bracket of its entry.
            qsizetype begin = 0;
            qsizetype end = 0;
            /// Nothing for a tag of no sensor, and for a piece without a tag.
            std::optional<Sensor> sensor;
            /// Where a name that starts in this piece begins, after its tag and blanks; `begin` without a tag.
            qsizetype nameFrom = 0;
            /// The "(" of the identifier that ends the piece; -1 when it ends with none, or with an empty one.
            qsizetype opening = -1;
            /// Where a name that ends in this piece ends, before its blanks and identifier.
            qsizetype nameTo = 0;
            /// Whether the "…" of a cut lies in the piece, which then holds part of a name that was left out.
            bool holdsCut = false;
            /// Whether the tag's "]" stands before `opening` and nothing of the piece was left out, so that the piece
            /// can be read by itself.
            bool isWhole = false;
            /// Where `nameFrom` and `nameTo` fall in the canonical form of the list, and the digests of that form up
            /// to there, so that a name over several pieces is compared with the Mac's whole in constant time.
            qsizetype canonicalFrom = 0;
            qsizetype canonicalTo = 0;
            quint64 digestFrom = 0;
            quint64 digestTo = 0;

            bool hasIdentifier() const { return opening >= 0; }
            bool operator==(const Piece&) const = default;
        };

        QString text;
        std::vector<Piece> pieces;
        /// Where `text` was cut, and where its "…" falls in the canonical form, with the digest of that form before it.
        std::optional<Cut> cut;
        qsizetype cutCanonical = 0;
        quint64 cutDigest = 0;

        bool operator==(const Listing&) const = default;
    };

    static constexpr QStringView messagePrefix = u"Sorted active attributions from SystemStatus update: ";

    /// The list in a message, which may have been cut at `cut`. Nothing for any other text, which says nothing about
    /// the sensors. May be called on any thread.
    static std::optional<Listing> listing(QStringView message, std::optional<Cut> cut = {});

    /// The identifiers for which `attributions` asks what the Mac knows, so that the caller can find them at once.
    static QStringList identifiersToAsk(const Listing& listing);

    /// Each piece is an entry by itself unless the Mac bears out more: pieces are read as one entry only when their
    /// joined name is exactly one that the Mac knows for the identifier that ends them. A name that the Mac does not
    /// know counts for nothing, either way. Pieces that cannot be read are left out; the empty set says that no sensor
    /// is in use. The work grows with the length of the list and of the names that the Mac knows, not with the number
    /// of ways to read it. Across a cut, a name that the Mac knows joins pieces when its beginning and its end are
    /// those that were kept and its length is theirs with what was left out; a piece that holds the cut is read only
    /// so.
    static QSet<Attribution> attributions(const Listing& listing, const KnownNames& known = {});
    static std::optional<QSet<Attribution>> attributions(QStringView message, const KnownNames& known = {});

    /// Whether the identifier keeps the rule of the Mac's bundle identifiers: ASCII letters, digits, "-" and ".".
    static bool isWellFormedIdentifier(QStringView bundleID);

    /// Makes `active` the open set. What was open already keeps its date.
    Changes update(const QSet<Attribution>& active, Date now);

    /// What is active now, with the time at which it was first seen.
    QHash<Attribution, Date> open;
};

} // namespace halvorin
