#include "base/MainThread.h"
#include "engine/Engine.h"
#include "readers/CatalogUpdater.h"

namespace halvorin {

namespace {

constexpr auto heartbeatKey = "heartbeat";
constexpr auto cleanExitKey = "clean_exit";
constexpr auto gapKey = "gap_notice";
constexpr auto unsavedKey = "unsaved_notice";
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
    // A clock set back since then leaves a heartbeat in what is now the future.
    const auto lastHeartbeat = [&] {
        const auto date = Date::fromIsoText(readMark(heartbeatKey));
        return date ? std::optional(std::min(*date, now)) : std::nullopt;
    };
    std::optional<Date> lastAlive = lastHeartbeat();
    const auto journal = resumeFromJournal(now);
    if (journal)
        lastAlive = std::max(lastAlive.value_or(journal->to), journal->to);
    closeLeftoverSessions(lastAlive.value_or(now));
    if (journal && !journal->from) {
        // Its entries could not be written, or not be read, so all since the last heartbeat that was saved may be
        // missing.
        const bool isMarked = markUnsaved({std::min(lastHeartbeat().value_or(journal->to), journal->to), journal->to});
        // Whether that run then ended on purpose cannot be told either.
        writeMark(cleanExitKey, "1");
        // Kept until the history holds what it says.
        if (isMarked)
            m_journal.clear();
    } else if (journal && journal->endedOnPurpose) {
        writeMark(cleanExitKey, "1");
    }
    checkForGap(lastAlive, now);
    m_unsaved = decodedGap(readMark(unsavedKey));
    m_clockJumpAt = Date::fromIsoText(readMark(clockJumpKey));
}

bool Engine::markUnsaved(Gap unsaved)
{
    // A time that is still admitted and not dismissed yet stays admitted.
    if (const auto admitted = decodedGap(readMark(unsavedKey)))
        unsaved = {std::min(admitted->from, unsaved.from), std::max(admitted->to, unsaved.to)};
    writeMark(unsavedKey, encodedGap(unsaved));
    return readMark(unsavedKey) == encodedGap(unsaved);
}

std::optional<Journal::Contents> Engine::resumeFromJournal(Date now)
{
    auto contents = m_journal.read(now);
    if (!contents)
        return std::nullopt;
    if (!contents->unreadable.isEmpty()) {
        m_platform.log.write(Log::Category::engine, Log::Level::error,
            "What an earlier run could not store cannot be read, since " + contents->unreadable
                + ", so the time until it ended is admitted as unsaved");
    } else if (contents->from) {
        m_platform.log.write(Log::Category::engine, Log::Level::notice,
            QString("Storing what an earlier run could not: %1 alerts and %2 session changes")
                .arg(contents->alerts.size())
                .arg(contents->sessions.size()));
    }
    if (!contents->from)
        return contents;
    // Nothing that the history would no longer hold: nothing from before its last erase, or before its oldest week.
    std::optional<Date> erasedAt;
    quietly([&] { erasedAt = m_db.read(AppDatabase::erasedAt); });
    const Date oldestKept =
        std::max(m_preferences.oldestKeptWeek(now, m_platform.clock.calendar()), erasedAt.value_or(Date()));
    std::erase_if(contents->alerts, [&](const Journal::Alert& alert) { return alert.at < oldestKept; });
    std::erase_if(contents->sessions,
        [&](const Journal::Session& session) { return session.started.value_or(session.at) < oldestKept; });
    if (const auto leftOut = std::exchange(contents->leftOut, std::nullopt); leftOut) {
        m_platform.log.write(Log::Category::engine, Log::Level::error,
            "What an earlier run saw was more than its journal could hold, so the oldest of it is admitted as unsaved");
        // Until the history admits it, the file says it again at the next start.
        if (!markUnsaved({leftOut->from, leftOut->to}))
            contents->leftOut = leftOut;
    }
    // The file stays until the history holds every entry, so each is kept anew before any of them is stored.
    m_journal.resume(*contents);
    std::vector<std::pair<const char*, Backlog::Step>> steps;
    for (const Journal::Session& session : contents->sessions) {
        if (!session.isStart)
            steps.emplace_back(storingAnAlert, endedSessionAlert(session.attribution, session.at, session.started));
        steps.emplace_back(recordingASession, sessionStep(session, std::nullopt));
    }
    for (const auto& [draft, at] : contents->alerts) {
        m_journal.keepAlert(draft, at);
        steps.emplace_back(storingAnAlert, [this, draft, at] { storeAlert(draft, at); });
    }
    for (auto& [context, step] : steps)
        m_sensorBacklog.record(context, std::move(step));
    if (m_journal.isEmpty() && !contents->leftOut)
        m_journal.clear();
    return contents;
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
    m_journal.save(m_platform.clock.now(), true);
}

void Engine::dismissUnsaved()
{
    assertMainThread();
    m_unsaved.reset();
    writeMark(unsavedKey, "");
    onChange();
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
    const auto failure = loggedFailure(m_platform.log, "Saving the heartbeat", save);
    // A watcher whose source cannot be read any more has no next reading that would do this.
    if (!failure)
        std::ranges::for_each(backlogs(), &Backlog::retry);
    // The heartbeat's one row can still be written when an alert cannot, as with a single damaged table.
    const auto all = backlogs();
    const auto failing = std::ranges::find_if(all, &Backlog::isFailing);
    m_storageFailures = !failure && failing == all.end() ? 0 : m_storageFailures + 1;
    if (failure)
        m_storageFailure = failure->cause();
    else if (failing != all.end())
        m_storageFailure = (*failing)->lastFailure();
    // Keeps the journal's end at the last moment that was seen.
    m_journal.save(now);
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
