#pragma once

#include "base/Date.h"
#include "store/Attribution.h"

#include <QHash>
#include <QSet>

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

    static constexpr QStringView messagePrefix = u"Sorted active attributions from SystemStatus update: ";

    /// The set that a message lists, without its malformed entries. Nothing for any other text, which says nothing
    /// about the sensors; the empty set says that none is in use. May be called on any thread.
    static std::optional<QSet<Attribution>> attributions(QStringView message);

    /// Makes `active` the open set. What was open already keeps its date.
    Changes update(const QSet<Attribution>& active, Date now);

    /// What is active now, with the time at which it was first seen.
    QHash<Attribution, Date> open;
};

} // namespace halvorin
