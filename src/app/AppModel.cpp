/*
 * Brings the application up and keeps what the windows show current. The constructor settles which
 * copy runs and opens the history, then either starts watching or tries the opening again on a
 * 30-second timer. Once started, the engine reports changes through `scheduleRefresh`, which
 * gathers them into one posted `refresh`, while `tick` does the periodic work. Older histories are
 * merged piece by piece between other main-thread work, and each finished one counts as an edit of
 * the history.
 */
#include "app/AppModel.h"

#include "app/AlertContexts.h"
#include "app/History.h"
#include "base/MainThread.h"
#include "engine/Engine.h"
#include "engine/Notifier.h"
#include "store/OlderHistories.h"

namespace halvorin {

namespace {
constexpr int ticksPerAuthorizationCheck = 10;
}

AppModel::AppModel(const Platform& platform, const Desktop& desktop, Views views)
    : m_platform(platform)
    , m_desktop(desktop)
    , m_preferences(platform.defaults)
    , m_loginItem(desktop.loginItemService)
    , m_history(std::make_unique<History>())
    , m_signerCache(std::make_unique<SignerCache>(platform.codeSignatures))
    , m_windows(*this, std::move(views))
{
    assertMainThread();
    const bool isTestRun = desktop.lifecycle.isTestRun();
    if (!isTestRun && !acquireSingleInstanceLock()) {
        // The `return` keeps a second copy from going on to open the history, should `exit` come
        // back.
        desktop.lifecycle.exit(0);
        return;
    }

    m_updater.emplace(platform.mainBundle, desktop.updates, isTestRun);
    m_updater->onReady = [this] { scheduleRefresh(); };
    m_settingsObserver = platform.defaults.observeSaveFailure([this] { scheduleRefresh(); });
    *m_history = History::open(platform, isTestRun);
    // A test run stops here with its history in memory: no engine, timer or observers.
    if (isTestRun)
        return;

    // With or without a history: a copy that cannot watch must still say so, come forward and end when asked.
    m_reopenObserver = desktop.singleInstance.reopenRequested.connect([this] { handleReopen(); });
    m_signalSource = desktop.lifecycle.handleTerminationSignal([this] { quit(); });
    // Tests the `History` object, not the pointer, which is set from the initializer list on.
    if (*m_history)
        start();
    else
        m_refreshTimer = m_platform.scheduler.every(30s, 5s, [this] { openHistoryAgain(); });
    logSetAside();
    refresh();
}

void AppModel::logSetAside()
{
    const auto found = m_platform.files.setAside();
    // Starts after the entries already logged: with 2 logged and 3 found, only the third is
    // written. The `min` keeps the iterator within the list if it ever comes back shorter.
    for (auto item = found.begin() + qsizetype(std::min(m_setAsideLogged, found.size())); item != found.end(); ++item) {
        if (item->copied) {
            m_platform.log.write(Log::Category::app, Log::Level::notice,
                "Found " + item->found + " in place of " + item->path
                    + ", and went on with a copy of its own, leaving the other name's file as it was");
        } else {
            m_platform.log.write(Log::Category::app, Log::Level::error,
                "Found " + item->found + " in place of " + item->path + ", and set it aside untouched");
        }
    }
    m_setAsideLogged = found.size();
}

void AppModel::openHistoryAgain()
{
    // Opened at a firing whose start is still queued.
    if (*m_history)
        return;
    // What a tick does that needs no history.
    m_loginItem.refresh();
    m_platform.defaults.saveAgain();
    // Passing the last cause keeps a failure that persists from being logged at each firing.
    History opened = History::open(m_platform, false, m_history->openFailure());
    // Comes before the result is looked at, because an opening that fails may also have set
    // something aside.
    logSetAside();
    if (opened) {
        *m_history = std::move(opened);
        m_platform.log.write(Log::Category::app, Log::Level::notice, "The history could be opened now");
        // Not from inside the timer that `start` replaces.
        m_platform.scheduler.post(m_lifetime.guard([this] {
            start();
            refresh();
        }));
        return;
    }
    *m_history = std::move(opened);
    // The new failure has replaced the old one, so the tray can tell the present cause.
    refresh();
}

AppModel::~AppModel() = default;

bool AppModel::acquireSingleInstanceLock()
{
    const auto folder = AppDatabase::directory(m_platform.files);
    // Without a folder there is nowhere to put the lock, so this copy runs on. Below, too, only a
    // lock known to be held by another copy turns it away.
    if (!folder)
        return true;
    const QString lockFile = *folder + "/halvorin.lock";
    if (m_desktop.singleInstance.acquire(lockFile) != SingleInstance::Lock::heldByAnotherCopy)
        return true;
    m_desktop.singleInstance.requestReopen(lockFile);
    return false;
}

// Needs an open history, since `database()` throws without one. Runs from the constructor or,
// after a late opening, from `openHistoryAgain`.
void AppModel::start()
{
    m_loginItem.offerOnFirstRun(m_preferences, m_platform.mainBundle.path(), m_platform.files.home());

    // What an older version that ran in the meantime alerted on and knew, before the first reading could alert on it
    // again; what happened follows once watching has begun.
    const Calendar calendar = m_platform.clock.calendar();
    m_olderHistories = std::make_unique<OlderHistories>(
        m_history->database(), m_platform.files, m_preferences.oldestKeptWeek(now(), calendar), calendar);

    m_notifier = std::make_unique<Notifier>(m_platform.notifications);
    m_notifier->registerCategories();
    connectNotificationActions();

    m_engine = std::make_unique<Engine>(m_history->database(),
        AICatalog::newestAvailable(m_platform.mainBundle, m_platform.files, m_platform.ed25519), m_preferences,
        m_platform);
    // The engine gets a plain pointer. `m_notifier` is declared before `m_engine`, so it is
    // destroyed after it.
    m_engine->notifier = m_notifier.get();
    // Set before `start`, so that a change reported while starting is not missed.
    m_engine->onChange = [this] { scheduleRefresh(); };
    m_engine->start();
    m_terminationObserver = m_desktop.lifecycle.willTerminate.connect([this] { m_engine->markCleanExit(); });

    m_refreshTimer = m_platform.scheduler.every(30s, 5s, [this] { tick(); });
    m_platform.scheduler.post(m_lifetime.guard([this] { takeOverOlderHistories(); }));
    updateNotificationStatus();
    // Posted so that the window opens after construction, when `MenuBarExtra` is already listening
    // to `willOpen`.
    if (!m_preferences.onboardingDone())
        m_platform.scheduler.post(m_lifetime.guard([this] { m_windows.open(WindowManager::Kind::onboarding); }));
}

// Does one step per posted call and queues itself while there is more, so events are handled in
// between. After the last step the helper is released.
void AppModel::takeOverOlderHistories()
{
    const bool more = m_olderHistories->step(m_preferences.oldestKeptWeek(now(), m_platform.clock.calendar()));
    for (const OlderHistories::Merged& merged : m_olderHistories->takeFinished()) {
        m_platform.log.write(Log::Category::app, Log::Level::notice,
            QString("Took over what an older version of Halvorin recorded in %1: %2 alerts, %3 sessions and %4 changes")
                .arg(merged.file)
                .arg(merged.alerts)
                .arg(merged.sessions)
                .arg(merged.changes));
        historyEdited();
    }
    if (more)
        m_platform.scheduler.post(m_lifetime.guard([this] { takeOverOlderHistories(); }));
    else
        m_olderHistories.reset();
}

void AppModel::scheduleRefresh()
{
    // The first of several requests finds the flag false and posts; those that follow before it
    // runs return here. Three changes in a row thus cost one rebuild.
    if (std::exchange(m_refreshScheduled, true))
        return;
    m_platform.scheduler.post(m_lifetime.guard([this] {
        // Cleared before the rebuild, so that a change arriving during `refresh` queues another
        // one instead of being lost.
        m_refreshScheduled = false;
        refresh();
    }));
}

void AppModel::tick()
{
    m_loginItem.refresh();
    m_platform.defaults.saveAgain();
    ++m_tickCount;
    m_stalls.tick(*m_engine);
    // With no window open, every second tick is enough: about once a minute instead of every 30
    // seconds.
    if (m_windows.hasWindows() || m_tickCount % 2 == 0)
        refresh();
    // Ten ticks of 30 seconds make this about every five minutes; `start` has already asked once.
    if (m_tickCount % ticksPerAuthorizationCheck == 0)
        updateNotificationStatus();
    postWeeklyReportIfDue(now());
}

void AppModel::handleReopen()
{
    // Without a history there is no engine, and the report opens even if onboarding is unfinished.
    if (m_engine && !m_preferences.onboardingDone())
        m_windows.open(WindowManager::Kind::onboarding);
    else
        openReport();
}

void AppModel::historyEdited()
{
    // The number itself means nothing; changing it notifies those who read through
    // `observedHistory`.
    m_historyEdits.set(*m_historyEdits + 1);
    refresh();
}

const History& AppModel::observedHistory() const
{
    // The value is dropped on purpose: reading it is what ties the tracking caller to later edits.
    m_historyEdits.get();
    return *m_history;
}

QHash<MacText, MacText> AppModel::targetNames(const std::vector<PermissionRecord>& permissions) const
{
    QHash<MacText, MacText> names;
    for (const PermissionRecord& grant : permissions) {
        if (!grant.target.isEmpty()) {
            // Without an engine the name is derived from the identifier alone. A target that
            // several grants share keeps one entry.
            names.insert(grant.target,
                m_engine ? m_engine->names().displayName(grant.target) : AppNames::nameFromBundleID(grant.target));
        }
    }
    return names;
}

} // namespace halvorin
