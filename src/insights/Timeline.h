#pragma once

#include "base/Keys.h"
#include "store/Records.h"

#include <vector>

namespace halvorin {

struct Fmt;

/// Today's camera, microphone and screen use as the tray draws it. Places and widths are fractions of the time shown.
struct Timeline {
    /// One use. It is wide enough to be seen and never reaches past 1.
    struct Segment {
        Sensor sensor = Sensor::camera;
        double start = 0;
        double width = 0;

        bool operator==(const Segment&) const = default;
    };

    /// The uses of all apps of one name.
    struct Row {
        MacText app;
        std::vector<Segment> segments;
        /// The app key of the last of these uses.
        MacText bundleID;

        QString id() const { return joinedKey({bundleID.key(), app.key()}); }
        bool operator==(const Row&) const = default;
    };

    struct Tick {
        QString label;
        double position = 0;

        bool operator==(const Tick&) const = default;
    };

    QString title;
    /// The five apps used last, in the order of their first session.
    std::vector<Row> rows;
    std::vector<Tick> ticks;
    /// How many more apps were used.
    int hidden = 0;

    /// Shows the time from 08:00 to now, or from midnight while it is not yet 09:00.
    static Timeline today(const std::vector<SensorSession>& sessions, Date now, const Fmt& fmt);

    bool operator==(const Timeline&) const = default;
};

} // namespace halvorin
