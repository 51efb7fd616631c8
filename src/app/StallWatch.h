#pragma once

#include "base/Date.h"
#include "engine/Source.h"

namespace halvorin {

class Engine;

/// Notices when the engine's readings of a source have stopped succeeding. It counts ticks rather than time, so that
/// neither sleep nor a changed clock looks like a stall.
class StallWatch {
public:
    /// Call it every 30 seconds.
    void tick(const Engine& engine);
    /// Nothing was read for two minutes.
    bool hasStalled(Source source, const Engine& engine) const;
    /// Nothing was read for two minutes, or ever.
    bool isBlind(Source source, const Engine& engine) const;

private:
    struct Progress {
        std::optional<Date> lastRead;
        qint64 idleTicks = 0;
    };

    std::array<Progress, allCases<Source>.size()> m_progress;
};

} // namespace halvorin
