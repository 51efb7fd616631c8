#pragma once

#include "app/LoginItem.h"
#include "app/SourceStatus.h"
#include "app/StallWatch.h"
#include "app/Updater.h"
#include "app/WindowManager.h"
#include "base/Lifetime.h"
#include "base/Observed.h"
#include "engine/Fmt.h"
#include "insights/AIAppState.h"
#include "insights/TrayState.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"
#include "store/Connection.h"
#include "store/Preferences.h"

#include <QHash>

namespace halvorin {

class Engine;
class History;
class Notifier;
class OlderHistories;
class SignerCache;
struct WeeklyReport;
enum class TCCError;

/// The one controller of the running application. It owns the history, the engine and the windows; the windows draw
/// what it publishes and act through its operations, and never touch the history themselves.
///
/// "Observed" means that code run by `Observer::track` is told when the answer changes. No operation throws: what
/// cannot be read counts as empty, and the tray says so. Main thread only.
class AppModel {
public:
    /// Where the report window opens.
    struct ReportTarget {
        enum class Kind { app, overview, alerts, activity, apps, permissions };

        Kind kind = Kind::overview;
        /// For `app`, the app's key.
        MacText bundleID;

        bool operator==(const ReportTarget&) const = default;
    };

    /// Runs later, on the main thread, unless the model is gone by then.
    using Completion = std::function<void()>;

    /// Opens the history and starts watching. A second copy instead calls the first forward and ends the process.
    AppModel(const Platform& platform, const Desktop& desktop, Views views);
    ~AppModel();

    // Services

    const Platform& platform() const { return m_platform; }
    const Desktop& desktop() const { return m_desktop; }
    Date now() const { return m_platform.clock.now(); }
    Fmt fmt() const { return Fmt(m_platform.clock); }

    WindowManager& windows() { return m_windows; }
    LoginItem& loginItem() { return m_loginItem; }
    Updater& updater() { return *m_updater; }
    Preferences& preferences() { return m_preferences; }
    /// Null while nothing is watched: without a history, and in a test run.
    const Engine* engine() const { return m_engine.get(); }

    // Observed state

    const TrayState& tray() const { return *m_tray; }
    /// The installed AI apps, then the command-line agents.
    const std::vector<AIAppState>& aiApps() const { return *m_aiApps; }
    const std::vector<SourceStatus>& sources() const { return *m_sources; }
    /// Why the privacy permissions cannot be read.
    std::optional<TCCError> permissionsError() const { return *m_permissionsError; }

    bool notificationsAllowed() const { return *m_notificationsAllowed; }
    bool notificationsUndecided() const { return *m_notificationsUndecided; }
    /// The two above have been read at least once.
    bool notificationsKnown() const { return *m_notificationsKnown; }

    std::optional<AlertID> focusedAlertID() const { return *m_focusedAlertID; }
    const ReportTarget& reportTarget() const { return *m_reportTarget; }
    /// Rises each time the report window is brought to the front.
    int reportOpenCount() const { return *m_reportOpenCount; }

    /// Rebuilds the observed state from the history and the engine. Every operation that changes either ends with it.
    void refresh();
    /// Takes the key of a notice whose action is `dismiss`.
    void dismissNotice(const QString& key);

    // Opening windows

    /// Opens the report there, with no alert in focus.
    void openReport(ReportTarget::Kind kind = ReportTarget::Kind::overview, const MacText& bundleID = {});
    void openAlertInReport(AlertID id);

    // Answering alerts. An alert that was never stored is left alone.

    /// Any state but `new_` also withdraws the alert's notification.
    void setAlertState(AlertState state, const AlertRecord& alert);
    void markFine(const AlertRecord& alert) { setAlertState(AlertState::fine, alert); }
    /// Makes it wait for review again, without a new notification.
    void reopenAlert(const AlertRecord& alert) { setAlertState(AlertState::new_, alert); }
    /// Opens the alert's pane of System Settings. That is its review, unless it is about something that the user can
    /// switch off there: such an alert waits until its cause is gone.
    void openSettings(const AlertRecord& alert);
    /// Newest first. Observed.
    std::vector<AlertRecord> fineAlerts() const;

    /// Silences the alerts about a remote-control app, or lets them through again.
    void setRemoteQuiet(bool quiet, const MacText& bundleID, const MacText& name = {});
    /// Ordered by name. Observed.
    std::vector<QuietRemote> quietRemoteEntries() const;
    /// Changes the preference, and with it the tray's notice.
    void setAlertEnabled(bool enabled, AlertType type);

    // What the user must allow

    void updateNotificationStatus(Completion done = [] {});
    /// Asks the user, or shows the system's settings when they have answered before.
    void requestNotifications();
    /// Reads the privacy permissions now instead of at their next poll.
    void recheckPermissions(Completion done = [] {});
    void openFullDiskAccessSettings();
    /// Opens a link to System Settings, and no other kind of link.
    void openSystemSettings(const QString& link);

    // The weekly report. A week is named by its Monday 00:00.

    /// Nothing without a history. Gathered afresh at each call. Observed: through the tray, the AI apps and every
    /// change that the user makes to the history.
    std::optional<WeeklyReport> buildWeeklyReport(Date weekStart, Date now) const;
    /// The week that the report window shows until the user steps to another. Observed, through the focused alert and
    /// the target.
    Date reportWeekStart(Date now) const;
    Date earliestReportWeek(Date now) const;
    /// The page of any app; nothing when the app is unknown. Observed like the report.
    std::optional<AIAppState> appReport(const MacText& bundleID, Date now) const;
    static QString reportPlainText(const WeeklyReport& report);

    // About the application

    /// "1.2 (45)"
    QString versionString() const;
    /// "Watching since Mon 3 Mar"; empty when that is not known.
    QString watchingSinceText() const;
    /// Why the history could not be opened or written, and what the user can do about it.
    QString historyFailureText(std::optional<WriteFailure> failure) const;
    /// Without a history: why it could not be opened.
    QString historyOpenFailureText() const;
    /// The versions and the status rows. It names no app.
    QString technicalDetails() const;
    QString feedbackAddress() const;
    void sendFeedback();

    // Its footprint

    /// The bytes that the history takes on disk. Observed, through the user's changes to the history.
    qint64 historyFileSize() const;
    void revealHistoryInFinder();
    /// Whether the history was erased.
    [[nodiscard]] bool eraseHistory();
    /// Removes everything of Halvorin's and ends the process, after an alert if something stays behind.
    void uninstall();
    void relaunch() { m_desktop.lifecycle.relaunch(); }
    void quit() { m_desktop.lifecycle.terminate(); }

private:
    friend class WindowManager;

    // AppModel.cpp
    /// False when another copy holds the lock, and has been asked to come forward.
    bool acquireSingleInstanceLock();
    void start();
    /// Takes over the next part of what older versions recorded beside the history, and comes back for the rest.
    void takeOverOlderHistories();
    /// Without a history: what could not be opened at the start, such as a history that another program held, may be
    /// opened now, and watching then starts.
    void openHistoryAgain();
    /// What `Files::claim` found since the last time.
    void logSetAside();
    void scheduleRefresh();
    void tick();
    void handleReopen();
    /// The user changed the history: whoever shows a part of it reads it again.
    void historyEdited();
    /// The history, for an answer that is observed.
    const History& observedHistory() const;
    /// The names of the apps that these grants control, by bundle identifier.
    QHash<MacText, MacText> targetNames(const std::vector<PermissionRecord>& permissions) const;

    // AppModel+Alerts.cpp
    void connectNotificationActions();
    void reportWindowWillOpen();

    // AppModel+AppPages.cpp
    std::vector<AIAppState> buildAIApps(Date now, const Fmt& fmt);

    // AppModel+Notices.cpp
    /// What is not being watched, a missing setup step first and an unreadable history last.
    std::vector<TrayState::Notice> failureNotices(bool historyIsUnreadable) const;
    std::optional<TrayState::Notice> settingsNotice() const;
    /// Why one of its files cannot be written, with the one thing that the user can do about it. `file` names it in a
    /// sentence ("history"); `path` is where it belongs.
    QString failureText(std::optional<WriteFailure> failure, const QString& file, const QString& path) const;
    std::vector<TrayState::Notice> adviceNotices(Date now, const Fmt& fmt) const;

    // AppModel+Refresh.cpp
    TrayState buildTray(const std::vector<AIAppState>& aiApps, Date now, const Fmt& fmt) const;

    // AppModel+Status.cpp. The last two need an engine.
    std::vector<SourceStatus> makeSources(Date now, const Fmt& fmt) const;
    std::optional<TCCError> permissionsProblem() const;
    bool cannotSave() const;

    // AppModel+Weeks.cpp
    void postWeeklyReportIfDue(Date now);

    Platform m_platform;
    Desktop m_desktop;
    Preferences m_preferences;
    LoginItem m_loginItem;
    std::optional<Updater> m_updater;
    std::unique_ptr<History> m_history;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<Engine> m_engine;
    /// While what older versions recorded is still being taken over.
    std::unique_ptr<OlderHistories> m_olderHistories;
    std::unique_ptr<SignerCache> m_signerCache;

    Observed<TrayState> m_tray{TrayState::empty()};
    Observed<std::vector<AIAppState>> m_aiApps;
    Observed<std::vector<SourceStatus>> m_sources;
    Observed<std::optional<TCCError>> m_permissionsError;
    Observed<bool> m_notificationsAllowed;
    Observed<bool> m_notificationsUndecided{true};
    Observed<bool> m_notificationsKnown;
    Observed<std::optional<AlertID>> m_focusedAlertID;
    Observed<ReportTarget> m_reportTarget;
    Observed<int> m_reportOpenCount;
    Observed<int> m_historyEdits;

    bool m_refreshScheduled = false;
    qint64 m_tickCount = 0;
    size_t m_setAsideLogged = 0;
    StallWatch m_stalls;
    /// The day key of the last week whose notice was posted or passed over.
    QString m_consideredWeek;
    /// When this run last gave the weekly notice, by the clock that cannot be set.
    std::optional<Seconds> m_lastNoticeSinceBoot;
    Subscription m_refreshTimer;
    Subscription m_reopenObserver;
    Subscription m_signalSource;
    Subscription m_terminationObserver;
    Subscription m_settingsObserver;
    Lifetime m_lifetime;
    // Last, so that the windows go while all that they show is still there.
    WindowManager m_windows;
};

} // namespace halvorin
