#include "app/StallWatch.h"

#include "engine/Engine.h"

namespace halvorin {

namespace {
constexpr int ticksUntilStalled = 4;
}

void StallWatch::tick(const Engine& engine)
{
    for (const Source source : allCases<Source>) {
        Progress& progress = m_progress[size_t(source)];
        const auto lastRead = engine.lastRead(source);
        progress = {lastRead, lastRead == progress.lastRead ? progress.idleTicks + 1 : 0};
    }
}

bool StallWatch::hasStalled(Source source, const Engine& engine) const
{
    const Progress& progress = m_progress[size_t(source)];
    return progress.idleTicks >= ticksUntilStalled && progress.lastRead == engine.lastRead(source);
}

bool StallWatch::isBlind(Source source, const Engine& engine) const
{
    return !engine.lastRead(source) || hasStalled(source, engine);
}

} // namespace halvorin
