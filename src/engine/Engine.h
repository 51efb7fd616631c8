#pragma once

#include "base/Lifetime.h"
#include "engine/Backlog.h"
#include "engine/CLIReading.h"
#include "engine/CLIState.h"
#include "engine/InstalledAIApp.h"
#include "engine/Journal.h"
#include "engine/Source.h"
#include "platform/Platform.h"
#include "readers/AppNames.h"
#include "readers/EventTaps.h"
#include "readers/InstalledApps.h"
#include "readers/LaunchItems.h"
#include "readers/SensorLogStream.h"
#include "readers/SessionTracker.h"
#include "readers/TCCReader.h"
#include "store/AppDatabase.h"
#include "store/Preferences.h"

#include <map>

namespace halvorin {

class Notifier;

/// Watches the Mac: runs the readers, compares what they find with the history, records what changed and raises the
/// alerts. It also watches itself, so that the windows can say what it does not see.
///
/// Main thread only. No operation throws. A change and its alert are written in one transaction, and what the history
/// cannot take at the moment waits in a backlog, so neither a kill nor a full disk loses or repeats an alert.
class Engine {
public:
    /// A time in which nothing was watched because the application had ended unexpectedly.
    struct Gap {
        Date from;
        Date to;

        bool operator==(const Gap&) const = default;
    };

    /// Starts nothing.
    Engine(AppDatabase db, AICatalog catalog, Preferences preferences, const Platform& platform);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Where alerts are posted; without one they are only stored. It must outlive the engine.
    Notifier* notifier = nullptr;
    /// Called after every change that the windows should show, often several times in a row.
    std::function<void()> onChange = [] {};

    /// Reads every source once, before it returns, and from then on by timers. Called once.
    void start();
    /// Ends watching for good. A read that is under way is still recorded.
    void stop();
    /// Tells the next start that this run ended on purpose.
    void markCleanExit();
    void dismissGap();
    /// Call it after erasing the history: today's coverage is then written anew, and nothing from before the erase.
    void noteHistoryErased();
    /// Records a reading of the privacy databases, as the engine's own poll does.
    void recordPermissions(const TCCReading& reading, Date now);

    const AICatalog& catalog() const { return m_catalog; }
    const AppNames& names() const { return m_names; }

    /// Who uses which sensor now.
    const SessionTracker& tracker() const { return m_tracker; }
    /// Who reads the keyboard now.
    const QSet<EventTaps::Listener>& listeners() const { return m_listeners; }
    /// The name of the app through which the Mac is being controlled; of several, the one that began last.
    std::optional<MacText> remoteApp() const;
    /// By tool id, the agents that are installed or running.
    const std::map<QString, CLIState>& cliStates() const { return m_cliStates; }
    /// Ordered by name.
    const std::vector<InstalledAIApp>& installedAIApps() const { return m_installedAIApps; }

    /// When the source was last read successfully in this run.
    std::optional<Date> lastRead(Source source) const { return m_coverage[size_t(source)].lastRead; }
    /// Why the privacy databases cannot be read. A failure that may be a hiccup shows only at its third time.
    std::optional<TCCError> permissionsError() const { return m_permissionsError; }
    /// Whether the sensor stream delivers; nothing while it is too early to say.
    std::optional<bool> sensorsWorking() const { return m_sensorsWorking; }
    std::optional<Date> lastSensorLine() const { return m_lastSensorLine; }
    /// How many heartbeats in a row could not be saved, or found a watcher unable to save what it saw.
    int storageFailures() const { return m_storageFailures; }
    /// Stays, across runs, until it is dismissed.
    std::optional<Gap> gap() const { return m_gap; }
    /// A time whose alerts and sessions could not be saved, not even in the journal. Stays until it is dismissed.
    std::optional<Gap> unsaved() const { return m_unsaved; }
    void dismissUnsaved();
    /// Something seen waits for the history to take it, the last try of a watcher to store what it saw failed, or the
    /// last heartbeat could not be saved.
    bool failsToSave() const;
    /// Why what waits could not be written, else why the last write that failed did.
    std::optional<WriteFailure> storageFailure() const;

private:
    /// Writes what belongs with an alert. `isNew` is false when its key was taken already.
    using WriteWithAlert = std::function<void(Connection& db, bool isNew)>;

    static constexpr auto storingAnAlert = "Storing an alert";
    static constexpr auto recordingASession = "Recording a session";
    static constexpr auto permissionsBaseline = "tcc";

    // Engine.cpp
    std::array<Backlog*, 4> backlogs();
    std::array<const Backlog*, 4> backlogs() const;
    void watchForegroundApps();
    void recordForegroundApps(const std::vector<RunningApplication>& apps);
    void watchScreenLock();
    void markCovered(Source source, Date now);
    /// Stores the alert, once per key, in one transaction with `alongside`; then posts it unless its type is muted.
    /// False when the key was taken. Throws `DatabaseError`.
    bool storeAlert(const AlertDraft& draft, Date now, const WriteWithAlert& alongside = {});
    /// Keeps an alert that could not be stored in the journal until the history has it, at a later start too.
    void keepUnsaved(const AlertDraft& draft, Date now);
    void withdrawNotifications(const std::vector<AlertID>& ids);
    /// The step, which keeps the session in the journal while it fails.
    Backlog::Step journaled(const Journal::Session& session, Backlog::Step step);
    void recordSessionStep(const Journal::Session& session, const std::optional<MacText>& path);
    /// Stores the start or the end of a session, as long as it is kept in the journal.
    Backlog::Step sessionStep(const Journal::Session& session, const std::optional<MacText>& path);
    /// Runs a step whose failure is not worth a line in the log. False when it failed.
    static bool quietly(const std::function<void()>& step);

    /// In one transaction, and without one when there is nothing to save.
    template <typename Record>
    void saveAll(void (*save)(Connection&, const Record&), const std::vector<Record>& rows)
    {
        if (rows.empty())
            return;
        m_db.write([&](Connection& db) {
            for (const Record& row : rows)
                save(db, row);
        });
    }

    // Engine+Polls.cpp
    void startPolls();
    template <typename MakeRead, typename Apply>
    void pollInBackground(Seconds interval, MakeRead makeRead, Apply apply);
    void repeat(Seconds interval, Scheduler::Task task);

    // Engine+Health.cpp
    /// The marks by which one run tells the next how it fared. One that is missing or unreadable is empty.
    QString readMark(const char* key) const;
    void writeMark(const char* key, const QString& value);
    /// Takes over from the previous run: its open sessions, the way it ended, its clock-jump mark.
    void resumeFromLastRun(Date now);
    /// Stores what the journal of an earlier run holds, and returns it.
    std::optional<Journal::Contents> resumeFromJournal(Date now);
    /// Admits a time whose alerts and sessions may be missing, beside the one admitted already. False when the mark
    /// could not be saved.
    bool markUnsaved(Gap unsaved);
    void checkForGap(std::optional<Date> lastHeartbeat, Date now);
    void heartbeat(Date now);
    void checkSensorStream(Date now);
    void restartStream(Date now);
    bool detectClockJump(Date now);
    void recordClockJump(std::optional<Date> date);
    void pruneWhenDue(Date now);
    void refreshCatalogWhenDue(Date now);

    // Engine+Permissions.cpp
    void notePermissionFailure(TCCError error);
    void compareGrants(const std::vector<TCCGrant>& grants, Date now);
    void recordGrantsQuietly(const std::vector<TCCGrant>& grants, Date now);
    void recordNewGrant(const TCCGrant& grant, Date now);
    void recordRevocation(const PermissionKey& key, bool withEvent, Date now);
    MacText targetName(const MacText& target) const;

    // Engine+Sensors.cpp
    void watchSensors();
    void watchSleep();
    void closeLeftoverSessions(Date lastAlive);
    void receiveSensorState(const SessionTracker::Listing& listing);
    void applySensorState(const QSet<Attribution>& active, Date now);
    void recordSessionStart(const Attribution& attribution, Date now);
    /// `started` names the session that ends; without it, the last one that began before `now`.
    void recordSessionEnd(const Attribution& attribution, Date now, std::optional<Date> started);
    Backlog::Step endedSessionAlert(const Attribution& attribution, Date now, std::optional<Date> started);
    void alertOnEndedSession(const Attribution& attribution, Date now, std::optional<Date> started);
    void checkLockedSessions(Date now);
    /// Now, for a session of this run that began at `started`: its start and the time that really passed since, which
    /// a wall clock set forward or back does not change.
    Date sessionTime(Date started, Date now) const;
    bool isRemoteQuiet(const MacText& bundleID) const;
    std::optional<Date> lastUsedDate(const MacText& bundleID) const;

    // Engine+LaunchItems.cpp
    void recordLaunchItems(const LaunchItems::Scan& scan, Date now);
    void compareLaunchItems(const LaunchItems::Scan& scan, Date now);
    void alertOnLaunchItem(const AlertDraft& draft, const LoginItemRecord& row, Date now);
    void recordLaunchItemRemoval(const MacText& path, Date now);

    // Engine+Keyboard.cpp
    void recordKeyboardListeners(const QSet<EventTaps::Listener>& listeners, Date now);
    void compareListeners(const QSet<EventTaps::Listener>& listeners, Date now);

    // Engine+AIApps.cpp
    void recordCLIReadings(const std::vector<CLIReading>& readings, Date now);
    void updateInstalledAIApps();
    bool isAgentHost(const MacText& bundleID) const;
    /// The names of the agents that ran inside this app in the last 30 days.
    QStringList cliAgentsRunning(const MacText& bundleID) const;

    struct Coverage {
        std::optional<Date> lastRead;
        /// The day for which the history holds a coverage row already.
        QString writtenDay;
    };

    struct Tick {
        Date wall;
        Seconds sinceBoot;
    };

    AppDatabase m_db;
    AICatalog m_catalog;
    Preferences m_preferences;
    Platform m_platform;
    AppNames m_names;

    std::array<Coverage, allCases<Source>.size()> m_coverage;
    Date m_startedAt;
    int m_storageFailures = 0;
    std::optional<WriteFailure> m_storageFailure;
    /// Why the last reading of the command-line agents could not be stored.
    std::optional<WriteFailure> m_agentsFailure;
    std::optional<Gap> m_gap;
    std::optional<Gap> m_unsaved;
    std::optional<Tick> m_lastTick;
    std::optional<Date> m_clockJumpAt;
    Date m_lastPrune = Date::distantPast();
    Date m_lastCatalogCheck = Date::distantPast();

    int m_permissionFailures = 0;
    std::optional<TCCError> m_permissionsError;
    QSet<PermissionKey> m_missingLastTime;

    SessionTracker m_tracker;
    bool m_isLocked = false;
    bool m_gotLiveSensorState = false;
    std::optional<bool> m_sensorsWorking;
    std::optional<Date> m_lastSensorLine;
    int m_heartbeatsWithoutTool = 0;
    Date m_lastStreamRestart = Date::distantPast();
    /// What was open when the Mac went to sleep. Until `m_resumeUntil`, its return is no news.
    QSet<Attribution> m_resumed;
    /// For each start of an open session, the clock that cannot be set, then.
    std::map<Date, Seconds> m_steadyStarts;
    Date m_resumeUntil = Date::distantPast();

    QSet<EventTaps::Listener> m_listeners;

    std::map<QString, CLIState> m_cliStates;
    std::vector<InstalledAIApp> m_installedAIApps;
    std::vector<InstalledApps::Found> m_lastAppScan;

    ReadingBacklog<std::vector<TCCGrant>> m_grantBacklog{m_platform.log};
    ReadingBacklog<LaunchItems::Scan> m_launchBacklog{m_platform.log};
    ReadingBacklog<QSet<EventTaps::Listener>> m_keyboardBacklog{m_platform.log};
    Backlog m_sensorBacklog{m_platform.log, 10'000};
    Journal m_journal{m_platform.files, Journal::pathIn(m_platform.files.applicationSupportFolder() + "/Halvorin")};

    SensorLogStream m_stream;
    /// The timers and the observers.
    std::vector<Subscription> m_subscriptions;
    Subscription m_catalogDownload;
    Lifetime m_lifetime;
};

} // namespace halvorin
