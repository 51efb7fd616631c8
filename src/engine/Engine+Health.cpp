#include "base/MainThread.h"
#include "engine/Engine.h"
#include "readers/CatalogUpdater.h"

namespace halvorin {

namespace {

constexpr auto heartbeatKey = "heartbeat";
constexpr auto cleanExitKey = "clean_exit";
constexpr auto gapKey = "gap_notice";
constexpr auto clockJumpKey = "clock_jump_at";

constexpr Seconds shortestGap = 5min;
constexpr Seconds firstLineWait = 10min;
constexpr Seconds staleStream = 10min;
constexpr Seconds deadStream = 30min;
constexpr Seconds restartSpacing = 10min;
constexpr int heartbeatsUntilToolIsLost = 3;
constexpr Seconds smallestClockJump = 1h;
constexpr Seconds clockJumpLifetime = 24h;
constexpr Seconds pruneInterval = 6h;
constexpr Seconds catalogInterval = 24h;

QString encodedGap(const Engine::Gap& gap)
{
    return gap.from.isoText() + "|" + gap.to.isoText();
}

std::optional<Engine::Gap> decodedGap(const QString& text)
{
    std::vector<Date> dates;
    for (const QString& piece : text.split('|')) {
        if (const auto date = Date::fromIsoText(piece))
            dates.push_back(*date);
    }
    return dates.size() == 2 ? std::optional(Engine::Gap{dates[0], dates[1]}) : std::nullopt;
}

} // namespace

QString Engine::readMark(const char* key) const
{
    QString value;
    quietly([&] { value = m_db.read(AppDatabase::metaValue, key).value_or(QString()); });
    return value;
}

void Engine::writeMark(const char* key, const QString& value)
{
    quietly([&] { m_db.write(AppDatabase::setMetaValue, key, value); });
}

void Engine::resumeFromLastRun(Date now)
{
    const auto lastHeartbeat = Date::fromIsoText(readMark(heartbeatKey));
    closeLeftoverSessions(lastHeartbeat.value_or(now));
    checkForGap(lastHeartbeat, now);
    m_clockJumpAt = Date::fromIsoText(readMark(clockJumpKey));
}

void Engine::checkForGap(std::optional<Date> lastHeartbeat, Date now)
{
    QString notice = readMark(gapKey);
    if (readMark(cleanExitKey) != "1" && lastHeartbeat && now - *lastHeartbeat > shortestGap) {
        notice = encodedGap({*lastHeartbeat, now});
        writeMark(gapKey, notice);
    }
    writeMark(cleanExitKey, "0");
    m_gap = decodedGap(notice);
}

void Engine::markCleanExit()
{
    assertMainThread();
    writeMark(heartbeatKey, m_platform.clock.now().isoText());
    writeMark(cleanExitKey, "1");
}

void Engine::dismissGap()
{
    assertMainThread();
    m_gap.reset();
    writeMark(gapKey, "");
    onChange();
}

void Engine::heartbeat(Date now)
{
    const auto save = [&] { m_db.write(AppDatabase::setMetaValue, heartbeatKey, now.isoText()); };
    const bool saved = attempt(m_platform.log, "Saving the heartbeat", save);
    // A watcher whose source cannot be read any more has no next reading that would do this.
    if (saved)
        std::ranges::for_each(backlogs(), &Backlog::retry);
    // The heartbeat's one row can still be written when an alert cannot, as with a single damaged table.
    m_storageFailures = saved && std::ranges::none_of(backlogs(), &Backlog::isFailing) ? 0 : m_storageFailures + 1;
    checkSensorStream(now);
    // A clock that is wrong must not make the whole history look old.
    if (!detectClockJump(now))
        pruneWhenDue(now);
    refreshCatalogWhenDue(now);
    onChange();
}

void Engine::checkSensorStream(Date now)
{
    if (!m_lastSensorLine) {
        if (now - m_startedAt > firstLineWait)
            m_sensorsWorking = false;
        return;
    }
    const Seconds silence = now - *m_lastSensorLine;
    // Silence may only mean that nothing happens, but a tool that does not stay up can report nothing.
    m_heartbeatsWithoutTool = m_stream.isRunning() || silence < 1min ? 0 : m_heartbeatsWithoutTool + 1;
    const bool isDead = silence > deadStream || m_heartbeatsWithoutTool >= heartbeatsUntilToolIsLost;
    if (isDead && m_sensorsWorking != false) {
        m_sensorsWorking = false;
        applySensorState({}, now);
    }
    if (silence <= staleStream) {
        if (m_sensorsWorking == true)
            markCovered(Source::sensors, now);
    } else if (now - m_lastStreamRestart > restartSpacing) {
        restartStream(now);
    }
}

void Engine::restartStream(Date now)
{
    m_lastStreamRestart = now;
    m_stream.restart();
}

bool Engine::detectClockJump(Date now)
{
    const Tick tick{now, m_platform.clock.sinceBoot()};
    if (const auto last = std::exchange(m_lastTick, tick)) {
        const Seconds shown = tick.wall - last->wall;
        const Seconds passed = tick.sinceBoot - last->sinceBoot;
        if (shown < -smallestClockJump)
            recordClockJump(std::nullopt);
        else if (!m_clockJumpAt && shown - passed > smallestClockJump)
            recordClockJump(now);
    }
    if (m_clockJumpAt && now - *m_clockJumpAt >= clockJumpLifetime)
        recordClockJump(std::nullopt);
    return m_clockJumpAt.has_value();
}

void Engine::recordClockJump(std::optional<Date> date)
{
    m_clockJumpAt = date;
    writeMark(clockJumpKey, date ? date->isoText() : QString(""));
}

void Engine::pruneWhenDue(Date now)
{
    const bool clockWasSetBack = now < m_lastPrune;
    if (!clockWasSetBack && now - m_lastPrune <= pruneInterval)
        return;
    m_lastPrune = now;
    const Calendar calendar = m_platform.clock.calendar();
    const Date cutoff = m_preferences.oldestKeptWeek(now, calendar);
    quietly([&] { m_db.write(AppDatabase::prune, cutoff, calendar); });
}

void Engine::refreshCatalogWhenDue(Date now)
{
    if (now - m_lastCatalogCheck <= catalogInterval)
        return;
    const auto url = CatalogUpdater::catalogURL(m_platform.mainBundle);
    if (!url)
        return;
    m_lastCatalogCheck = now;
    m_catalogDownload = CatalogUpdater::download(*url, m_catalog.version, m_platform, [this](auto newer) {
        if (!newer)
            return;
        m_catalog = std::move(*newer);
        updateInstalledAIApps();
        onChange();
    });
}

} // namespace halvorin
