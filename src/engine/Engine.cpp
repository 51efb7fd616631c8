/*
 * Starts and stops the engine and holds the storing helpers that its other parts share.
 * `storeAlert` writes an alert with its accompanying change, and on failure puts it in the journal
 * and throws, so that the backlog step around it counts as failed. `journaled` does the same for
 * sessions, while `quietly` is for writes and reads that may be dropped. The four backlogs,
 * together with the two failure fields, decide what the windows are told about saving.
 */
#include "engine/Engine.h"

#include "base/MainThread.h"
#include "engine/Notifier.h"

namespace halvorin {

Engine::Engine(AppDatabase db, AICatalog catalog, Preferences preferences, const Platform& platform)
    : m_db(std::move(db))
    , m_catalog(std::move(catalog))
    , m_preferences(preferences)
    , m_platform(platform)
    , m_names(platform.files, platform.workspace, platform.clock)
    , m_stream(platform, [this](const SensorLogStream::State& listing) {
        m_gotLiveSensorState = true;
        receiveSensorState(listing);
    })
{
    // The lambda looks up `onChange` at each call, so a handler assigned after construction is
    // used too.
    for (Backlog* backlog : backlogs())
        backlog->onFailingChanged = [this] { onChange(); };
}

void Engine::start()
{
    assertMainThread();
    m_startedAt = m_platform.clock.now();
    // Comes first, so that the open sessions of the last run are dealt with before this run
    // records its own. The screen lock is likewise read before the sensors, since a starting
    // session copies `m_isLocked`.
    resumeFromLastRun(m_startedAt);
    watchForegroundApps();
    watchScreenLock();
    watchSensors();
    watchSleep();
    startPolls();
}

void Engine::stop()
{
    assertMainThread();
    m_stream.stop();
    // Drops the timers and observers but leaves `m_lifetime` alone, through which a background
    // read under way delivers its result.
    m_subscriptions.clear();
    m_catalogDownload.cancel();
}

void Engine::noteHistoryErased()
{
    assertMainThread();
    // An empty day differs from today's key, so the next `markCovered` writes its row again.
    // `lastRead` stays, since the source was read all the same.
    for (Coverage& coverage : m_coverage)
        coverage.writtenDay.clear();
    // Steps or journal entries left here would bring erased history back.
    for (Backlog* backlog : backlogs())
        backlog->clear();
    m_journal.clear();
}

std::array<Backlog*, 4> Engine::backlogs()
{
    // A backlog missing from this list would not be cleared after an erase or counted in
    // `failsToSave`. The order also decides whose failure `storageFailure` names first.
    return {&m_grantBacklog, &m_launchBacklog, &m_keyboardBacklog, &m_sensorBacklog};
}

std::array<const Backlog*, 4> Engine::backlogs() const
{
    return {&m_grantBacklog, &m_launchBacklog, &m_keyboardBacklog, &m_sensorBacklog};
}

bool Engine::failsToSave() const
{
    return m_storageFailures > 0 || m_agentsFailure || std::ranges::any_of(backlogs(), [](const Backlog* backlog) {
        return !backlog->isEmpty() || backlog->isFailing();
    });
}

std::optional<WriteFailure> Engine::storageFailure() const
{
    for (const Backlog* backlog : backlogs()) {
        // An old failure of a backlog that has since recovered is passed over.
        if ((!backlog->isEmpty() || backlog->isFailing()) && backlog->lastFailure())
            return backlog->lastFailure();
    }
    return m_agentsFailure ? m_agentsFailure : m_storageFailure;
}

void Engine::watchForegroundApps()
{
    auto running = m_platform.workspace.runningApplications();
    std::erase_if(running, [](const RunningApplication& app) { return !app.regular; });
    recordForegroundApps(running);

    m_subscriptions.push_back(m_platform.workspace.applicationActivated.connect([this](RunningApplication app) {
        // The signal itself means that the app came to the front, whatever its snapshot says.
        app.active = true;
        recordForegroundApps({app});
    }));
}

void Engine::recordForegroundApps(const std::vector<RunningApplication>& apps)
{
    const Date now = m_platform.clock.now();
    quietly([&] {
        m_db.write([&](Connection& db) {
            for (const RunningApplication& app : apps) {
                // Apps are looked up by bundle ID, so one without an ID is skipped.
                if (!app.bundleID.isEmpty())
                    AppDatabase::noteApp(db, app.bundleID, MacText(app.name), app.bundlePath, app.active, now);
            }
        });
    });
}

void Engine::watchScreenLock()
{
    // Sessions copy this value when they start, so locking the screen later does not make a
    // running session a locked one.
    m_isLocked = m_platform.workspace.isScreenLocked();
    m_subscriptions.push_back(
        m_platform.workspace.screenLockChanged.connect([this](bool isLocked) { m_isLocked = isLocked; }));
}

void Engine::markCovered(Source source, Date now)
{
    Coverage& coverage = m_coverage[size_t(source)];
    coverage.lastRead = now;
    const QString day = AppDatabase::dayKey(now, m_platform.clock.calendar());
    // The day is remembered only after a successful write, so a failed one is tried again at the
    // next reading.
    if (coverage.writtenDay != day && quietly([&] { m_db.write(AppDatabase::markCoverage, day, rawValue(source)); }))
        coverage.writtenDay = day;
}

bool Engine::storeAlert(const AlertDraft& draft, Date now, const WriteWithAlert& alongside)
{
    assertMainThread();
    const bool enabled = m_preferences.alertEnabled(draft.type);
    std::optional<AlertRecord> stored;
    try {
        stored = m_db.write([&](Connection& db) {
            // A muted alert is stored too and takes its key, so it is not raised anew once its
            // type is unmuted.
            auto alert = AppDatabase::insertAlert(db, draft, now, enabled ? AlertState::new_ : AlertState::muted);
            // `alongside` runs even when the key was taken, because the change it writes is still
            // due.
            if (alongside)
                alongside(db, alert.has_value());
            return alert;
        });
    } catch (const DatabaseError&) {
        // Kept even where the change that comes with it would be read again, since it may be gone by then: a grant
        // revoked, a launch item removed or a listener stopped before the history can be written.
        keepUnsaved(draft, now);
        // So that the windows admit at once that what they show is not all there is.
        onChange();
        throw;
    }
    // Only after the write, and also when the key was taken: a kill in between leaves the alert in
    // the journal, where its key keeps it from being stored twice.
    m_journal.forgetAlert(draft.dedupeKey);
    if (!stored)
        return false;
    if (enabled && notifier)
        notifier->post(*stored);
    onChange();
    return true;
}

void Engine::keepUnsaved(const AlertDraft& draft, Date now)
{
    m_journal.keepAlert(draft, now);
    // `now` is the time of the alert; the save takes the current time, which is later when a step
    // is retried.
    m_journal.save(m_platform.clock.now());
}

void Engine::withdrawNotifications(const std::vector<AlertID>& ids)
{
    if (!notifier)
        return;
    for (const AlertID id : ids)
        notifier->removeDelivered(id);
}

Backlog::Step Engine::journaled(const Journal::Session& session, Backlog::Step step)
{
    // Kept from the start, since a step may also wait behind one that fails.
    const int number = m_journal.nextNumber();
    m_journal.keepSession(number, session);
    return [this, number, step = std::move(step)] {
        try {
            step();
        } catch (const DatabaseError&) {
            m_journal.save(m_platform.clock.now());
            // Thrown on, so that the backlog sees the failure; the entry is forgotten only when
            // the step returns normally.
            throw;
        }
        m_journal.forgetSession(number);
    };
}

bool Engine::quietly(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const DatabaseError&) {
        // Only database errors stop here. Callers that read into a variable rely on it keeping its
        // initial value.
        return false;
    }
}

} // namespace halvorin
