#pragma once

#include "app/AppModel.h"
#include "store/AppDatabase.h"
#include "support/LogTool.h"
#include "support/PrivacyDatabases.h"
#include "support/TestDesktop.h"
#include "support/TestMac.h"

namespace halvorin::testing {

/// The Mac's files, of which some can be neither opened nor removed. File modes would not stop root.
class RefusingFiles final : public HostFiles {
public:
    using HostFiles::HostFiles;

    std::error_code checkReadable(const QString& path) const override;
    std::error_code remove(const QString& path) override;

    QStringList refused;
};

/// The real model, engine and history on a Mac where all is well: Halvorin lies in /Applications with its catalogue,
/// its setup is done, every source can be read and notifications are allowed. Change that, then call `start`.
/// Needs a QApplication. A test fixture may derive from it.
class TestHalvorin {
public:
    /// As `TestMac`.
    explicit TestHalvorin(const QString& root = {});

    /// The Mac's platform with `files`.
    Platform platform();

    /// Starts a new run, and returns once its first readings have arrived. A run before it ends as by a crash, unless
    /// it was told to quit.
    AppModel& start();
    /// The running model; starts one when there is none.
    AppModel& model() { return m_model ? *m_model : start(); }
    void stop();

    /// The next model tick, 30 seconds on. By then the engine has also read grants, listeners, items and agents again.
    void tick() { mac.time.advance(30s); }
    /// Makes exactly these the sensors in use, through the log tool, and waits until the model shows that.
    void useSensors(const std::vector<Attribution>& active);

    /// A connection of the test's own to the history file. The model shows what is written at its next refresh.
    const AppDatabase& history();
    /// When watching began.
    void setFirstRun(Date date);
    AlertRecord addAlert(const AlertDraft& draft, Date created, AlertState state = AlertState::new_);
    void addSession(const Attribution& use, Date started, Seconds length, bool locked = false);
    /// Records that every source was read on each day from `from` to `to`.
    void addCoverage(Date from, Date to);

    /// A plausible draft about an app, with a key of the right form. A grant is one of Accessibility.
    static AlertDraft draft(AlertType type, const MacText& bundleID, const MacText& appName);
    /// The alert for an app that got Screen Recording, worded as Halvorin words it.
    static AlertDraft screenRecordingDraft(const MacText& bundleID, const MacText& appName);
    /// What stands for a view which the test does not supply.
    static std::unique_ptr<QWidget> blankView(AppModel&);

    TestMac mac;
    /// Put `PrivacyDatabases::systemPath` among the refused to take Full Disk Access away.
    RefusingFiles files{mac.folder};
    PrivacyDatabases privacy{mac};
    LogTool logTool{mac};
    TestDesktop desktop{mac};
    /// Blank until a test puts its own in.
    Views views;

private:
    std::optional<AppDatabase> m_history;
    std::unique_ptr<AppModel> m_model;
};

} // namespace halvorin::testing
