/*
 * Turns the listings of the sensor stream into recorded sessions and alerts. A listing becomes a
 * set of attributions, `m_tracker` compares it with what was open, and the ends and starts it
 * yields go into `m_sensorBacklog` as steps, so that they outlast a database that refuses them for
 * a while. Sleep takes the same path with an empty set, and what starts again soon after waking is
 * recorded without a new alert. A locked session raises its alert either while it runs, from
 * `checkLockedSessions`, or when it ends, and in the second case a text stored earlier is brought
 * up to date.
 */
#include "engine/AlertDrafts.h"
#include "engine/Engine.h"
#include "engine/Notifier.h"
#include "readers/RemoteControl.h"

namespace halvorin {

namespace {

// Counted from the wake-up. A session that was open at sleep and starts again before the two
// minutes are over continues the old one; at exactly two minutes it counts as new.
constexpr Seconds resumeWindow = 2min;
constexpr Seconds lockedUseBeforeAlert = 1min;

bool isRemoteControl(const Attribution& attribution)
{
    return attribution.sensor == Sensor::screen && SystemReaders::isRemoteControlApp(attribution.bundleID);
}

/// The locked session that `AppDatabase::endSession` would close.
std::optional<SensorSession> openLockedSession(
    const Connection& db, const Attribution& attribution, Date at, std::optional<Date> started)
{
    // With `started`, only the session with exactly that start remains. Without it, those that
    // began after `at` are dropped and the latest of the rest wins: of sessions begun at 10:00 and
    // 10:20, an end at 10:10 belongs to the first.
    auto sessions = AppDatabase::openLockedSessions(db);
    std::erase_if(sessions, [&](const SensorSession& session) {
        return session.bundleID != attribution.bundleID || session.sensor != rawValue(attribution.sensor)
            || (started ? session.started != *started : session.started > at);
    });
    // `std::ranges::max` must not be given an empty range.
    if (sessions.empty())
        return std::nullopt;
    return std::ranges::max(sessions, {}, &SensorSession::started);
}

} // namespace

std::optional<MacText> Engine::remoteApp() const
{
    // The start comes first in the tuple because `max` compares in that order; the two texts only
    // settle a tie.
    std::vector<std::tuple<Date, MacText, MacText>> sessions;
    for (const auto& [attribution, started] : m_tracker.open.asKeyValueRange()) {
        if (isRemoteControl(attribution))
            sessions.emplace_back(started, attribution.bundleID, attribution.name);
    }
    if (sessions.empty())
        return std::nullopt;
    return std::get<2>(std::ranges::max(sessions));
}

void Engine::watchSensors()
{
    m_stream.start();
    // The answer may come after the first live listing, and being older it must not replace what
    // that one reported.
    m_stream.lastKnownState(m_platform.clock.sinceBoot(), [this](const auto& state) {
        if (state && !m_gotLiveSensorState)
            receiveSensorState(*state);
    });
}

void Engine::watchSleep()
{
    m_subscriptions.push_back(m_platform.workspace.willSleep.connect([this] {
        // Copied before the next line, which ends every open session and leaves nothing to copy.
        m_resumed = {m_tracker.open.keyBegin(), m_tracker.open.keyEnd()};
        applySensorState({}, m_platform.clock.now());
    }));
    m_subscriptions.push_back(m_platform.workspace.didWake.connect([this] {
        const Date now = m_platform.clock.now();
        m_resumeUntil = now + resumeWindow;
        // The stream's silence during sleep says nothing about its health.
        if (m_lastSensorLine)
            m_lastSensorLine = now;
        restartStream(now);
    }));
}

void Engine::closeLeftoverSessions(Date lastAlive)
{
    // A locked session that the last run did not see through its first minute has had no alert yet.
    m_sensorBacklog.record(storingAnAlert, [this, lastAlive] {
        // The alerts come before the closing step below, since this query finds only sessions that
        // are still open.
        for (const SensorSession& session : m_db.read(AppDatabase::openLockedSessions)) {
            // The last sign of life can be older than the start: a session begun at 10:00:40 after
            // a mark at 10:00:00 ends at 10:00:40, with no length rather than a negative one.
            const Date ended = std::max(session.started, lastAlive);
            if (const auto draft = AlertDrafts::sensorWhileLocked(session, ended, false))
                storeAlert(*draft, ended);
        }
    });
    m_sensorBacklog.record(
        recordingASession, [this, lastAlive] { m_db.write(AppDatabase::closeOpenSessions, lastAlive); });
}

void Engine::receiveSensorState(const SessionTracker::Listing& listing)
{
    const QSet<Attribution> active = SessionTracker::attributions(listing, m_names.namesOnTheMac(listing));
    const Date now = m_platform.clock.now();
    m_lastSensorLine = now;
    // Unknown and false both differ from true, so the windows hear of the first line and of a
    // recovery, not of each line.
    if (std::exchange(m_sensorsWorking, true) != true)
        onChange();
    // The day counts as read from the first line on, not only from the next heartbeat.
    markCovered(Source::sensors, now);
    applySensorState(active, now);
}

void Engine::applySensorState(const QSet<Attribution>& active, Date now)
{
    const auto [started, ended] = m_tracker.update(active, now);
    if (started.empty() && ended.empty())
        return;
    // Ends first: an app that has only changed its name must close its old session, not the new one.
    for (const SessionTracker::Ended& entry : ended)
        recordSessionEnd(entry.attribution, sessionTime(entry.started, now), entry.started);
    // Sessions that start in one update share `now` as their start, so one entry serves them all.
    if (!started.empty())
        m_steadyStarts.try_emplace(now, m_platform.clock.sinceBoot());
    const QList<Date> openSince = m_tracker.open.values();
    // Must follow the loop over the ends, whose `sessionTime` still looks up their starts here. An
    // entry stays while at least one open session has its start.
    std::erase_if(m_steadyStarts, [&](const auto& start) { return !openSince.contains(start.first); });
    for (const Attribution& attribution : started)
        recordSessionStart(attribution, now);
    onChange();
}

void Engine::recordSessionStart(const Attribution& attribution, Date now)
{
    const auto& [sensor, bundleID, name] = attribution;
    const bool isResumed = now < m_resumeUntil && m_resumed.contains(attribution);
    // A resumed session is stored as unlocked even if the Mac wakes to its lock screen, which
    // keeps it out of the locked sessions that are checked later.
    recordSessionStep({attribution, now, true, m_isLocked && !isResumed}, m_names.url(bundleID));
    if (isResumed)
        return;

    const auto raise = [&](const AlertDraft& draft) {
        // Kept from the start, since the step may wait behind one that fails.
        m_journal.keepAlert(draft, now);
        // The step owns copies of the draft and the time, since it may run long after this call
        // has returned. `storeAlert` removes the draft from the journal once the history has it.
        m_sensorBacklog.record(storingAnAlert, [this, draft, now] { storeAlert(draft, now); });
    };
    if (isRemoteControl(attribution) && !isRemoteQuiet(bundleID))
        raise(AlertDrafts::remoteSession(bundleID, name, now, Fmt(m_platform.clock)));
    // Whether an app has not been used for long cannot be told from a clock that has just been set forward.
    if (detectClockJump(now))
        return;
    if (const auto draft = AlertDrafts::sleeper(bundleID, name, sensor, lastUsedDate(bundleID), now))
        raise(*draft);
}

void Engine::recordSessionEnd(const Attribution& attribution, Date now, std::optional<Date> started)
{
    // The alert comes first, since only an open session would be found again after a kill between the two.
    m_sensorBacklog.record(storingAnAlert, endedSessionAlert(attribution, now, started));
    // The `false` for locked has no effect here, since `sessionStep` reads that field only for a
    // start.
    m_sensorBacklog.record(recordingASession, sessionStep({attribution, now, false, false, started}, std::nullopt));
}

Backlog::Step Engine::endedSessionAlert(const Attribution& attribution, Date now, std::optional<Date> started)
{
    // The session is looked up when the step runs, not when it is made, because its own start may
    // still be waiting in the backlog.
    return [this, attribution, now, started] { alertOnEndedSession(attribution, now, started); };
}

void Engine::recordSessionStep(const Journal::Session& session, const std::optional<MacText>& path)
{
    m_sensorBacklog.record(recordingASession, sessionStep(session, path));
}

Backlog::Step Engine::sessionStep(const Journal::Session& session, const std::optional<MacText>& path)
{
    return journaled(session, [this, session, path] {
        const auto& [attribution, at, isStart, locked, started] = session;
        if (!isStart) {
            if (started)
                m_db.write(AppDatabase::endSessionStartedAt, attribution, *started, at);
            else
                m_db.write(AppDatabase::endSession, attribution, at);
            return;
        }
        // Both rows go into one transaction, so a failure cannot leave the session without its
        // app.
        m_db.write([&](Connection& db) {
            AppDatabase::noteApp(db, attribution.bundleID, attribution.name,
                path ? std::optional(MacText(*path)) : std::nullopt, false, at);
            AppDatabase::startSession(db, attribution, at, locked);
        });
    });
}

void Engine::alertOnEndedSession(const Attribution& attribution, Date now, std::optional<Date> started)
{
    const auto session = m_db.read(openLockedSession, attribution, now, started);
    const auto draft =
        session ? AlertDrafts::sensorWhileLocked(*session, std::max(session->started, now), false) : std::nullopt;
    // Goes on only if the key was taken, as when `checkLockedSessions` raised the alert during the
    // session. Its text then still describes a running session and is replaced by the final one.
    if (!draft || storeAlert(*draft, now))
        return;
    const auto reworded = m_db.write(AppDatabase::updateAlertText, draft->body, draft->detail, draft->dedupeKey);
    if (reworded && reworded->isNew() && notifier)
        notifier->post(*reworded);
}

void Engine::checkLockedSessions(Date now)
{
    // While sessions wait to be recorded, an open row may be one that has long ended.
    m_sensorBacklog.retry();
    // With nothing open in the tracker, an open row in the history does not stand for current use.
    if (!m_sensorBacklog.isEmpty() || m_tracker.open.isEmpty())
        return;

    std::vector<SensorSession> sessions;
    // If the read fails, the list stays empty and the next check tries again.
    quietly([&] { sessions = m_db.read(AppDatabase::openLockedSessions); });
    for (const SensorSession& session : sessions) {
        const Date until = sessionTime(session.started, now);
        // A session that began at 10:00:00 is skipped at 10:00:45 and drafted at 10:01:00, since
        // exactly one minute is enough. Later checks draft it again, but `storeAlert` neither
        // stores nor posts a key that is taken.
        if (until - session.started < lockedUseBeforeAlert)
            continue;
        if (const auto draft = AlertDrafts::sensorWhileLocked(session, until, true))
            attempt(m_platform.log, storingAnAlert, [&] { storeAlert(*draft, now); });
    }
}

Date Engine::sessionTime(Date started, Date now) const
{
    const auto steady = m_steadyStarts.find(started);
    if (steady == m_steadyStarts.end())
        return std::max(started, now);
    // A session begun at 10:00, 500 s after boot, gives 10:02 at 620 s after boot, even if the
    // wall clock has been set to 09:00 meanwhile.
    return started + (m_platform.clock.sinceBoot() - steady->second);
}

bool Engine::isRemoteQuiet(const MacText& bundleID) const
{
    bool isQuiet = false;
    // If the read fails, the app counts as not quiet, so the alert is raised rather than lost.
    quietly([&] { isQuiet = m_db.isRemoteQuiet(bundleID); });
    return isQuiet;
}

std::optional<Date> Engine::lastUsedDate(const MacText& bundleID) const
{
    std::optional<Date> inForeground;
    quietly([&] { inForeground = m_db.read(AppDatabase::app, bundleID).value_or(AppRecord()).lastForeground; });
    const auto path = m_names.url(bundleID);
    // An empty optional is less than any date, so one known date wins over none, and the result is
    // empty only when both are.
    return std::max(inForeground, path ? AppNames::lastUsedDate(*path, m_platform.usageDates) : std::nullopt);
}

} // namespace halvorin
