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

    /// The names under which the Mac knows the app with this identifier: its bundle's own and those it runs under,
    /// which may be in the user's language. None when the Mac knows no such app.
    using KnownNames = std::function<std::vector<MacText>(const MacText& bundleID)>;

    /// A message's list, cut wherever one entry could end and the next begin. An app chooses its own name, and a
    /// name may itself read "A (a), [mic] B", so the cuts are where entries may start, not where they do.
    struct Listing {
        struct Piece {
            /// Where the piece lies in `text`, without the opening bracket of its entry.
            qsizetype begin = 0;
            qsizetype end = 0;
            /// Where a name that starts with this piece begins: after its tag.
            qsizetype nameBegin = 0;
            /// Nothing for a tag of no sensor, and for a piece without a tag.
            std::optional<Sensor> sensor;
            /// The "(" of the identifier that ends the piece; -1 when it ends with none, or with an empty one.
            qsizetype opening = -1;

            bool hasIdentifier() const { return opening >= 0; }
            bool operator==(const Piece&) const = default;
        };

        QString text;
        std::vector<Piece> pieces;

        bool operator==(const Listing&) const = default;
    };

    static constexpr QStringView messagePrefix = u"Sorted active attributions from SystemStatus update: ";

    /// The list in a message. Nothing for any other text, which says nothing about the sensors. May be called on any
    /// thread.
    static std::optional<Listing> listing(QStringView message);

    /// The reading of the list that the Mac bears out best. What counts against a reading most is an entry whose name
    /// is not one that the Mac knows for its identifier; next, a name that runs over what reads as another entry,
    /// unless the Mac knows that name for its app. What the Mac does not know leaves the plain reading, cut at every
    /// entry. Entries that cannot be read are left out; the empty set says that no sensor is in use.
    static QSet<Attribution> attributions(const Listing& listing, const KnownNames& known = {});
    static std::optional<QSet<Attribution>> attributions(QStringView message, const KnownNames& known = {});

    /// Makes `active` the open set. What was open already keeps its date.
    Changes update(const QSet<Attribution>& active, Date now);

    /// What is active now, with the time at which it was first seen.
    QHash<Attribution, Date> open;
};

} // namespace halvorin
