#pragma once

#include "base/MacText.h"
#include "store/Enumerations.h"

#include <QString>

namespace halvorin {

/// One use of the camera, the microphone or the screen, as a line of a list.
struct SessionRow {
    /// Unique to the session, and the same from one refresh to the next.
    QString id;
    MacText app;
    MacText bundleID;
    Sensor sensor = Sensor::camera;
    /// "Tue 3 Mar"
    QString day;
    /// "14:05–14:40", or "since 14:05" while it lasts.
    QString time;
    /// "35 min"
    QString length;
    /// It started while the screen was locked.
    bool locked = false;

    bool operator==(const SessionRow&) const = default;
};

} // namespace halvorin
