#pragma once

#include "platform/Desktop.h"
#include "platform/host/HostKeyNames.h"
#include "platform/host/HostLoginItemService.h"
#include "platform/host/HostSingleInstance.h"
#include "platform/host/HostTrash.h"
#include "support/RawText.h"

#include <optional>
#include <vector>

namespace halvorin::testing {

class TestMac;

class RecordingLifecycle final : public Lifecycle {
public:
    bool isTestRun() const override { return testRun; }
    /// Tells `willTerminate` at once.
    void terminate() override;
    void relaunch() override;
    void exit(int status) override { exitStatus = status; }
    Subscription handleTerminationSignal(std::function<void()> handler) override;

    void sendTerminationSignal();

    bool testRun = false;
    bool terminated = false;
    bool relaunched = false;
    std::optional<int> exitStatus;

private:
    std::function<void()> m_signalHandler;
};

class RecordingOpener final : public Opener {
public:
    void open(const QUrl& url) override { opened.append(url.toString(QUrl::FullyEncoded)); }
    void reveal(const MacText& path) override { revealed.append(testing::raw(path)); }

    QStringList opened;
    QStringList revealed;
};

class RecordingPasteboard final : public Pasteboard {
public:
    void setText(const QString& newText) override { text = newText; }

    QString text;
};

/// Each dialog stays open until the test answers it.
class RecordingDialogs final : public Dialogs {
public:
    explicit RecordingDialogs(Files& files);

    void showAlert(const Alert& alert, std::function<void(int)> answered) override;
    void showSavePanel(const SavePanel& panel, std::function<void(const Destination&)> chosen) override;

    /// Presses the last alert's button of that title.
    void press(const QString& button);
    /// Answers the last save panel with a Mac path.
    void saveAs(const QString& path);

    std::vector<Alert> alerts;
    std::vector<SavePanel> savePanels;

private:
    Files& m_files;
    std::function<void(int)> m_answered;
    std::function<void(const Destination&)> m_chosen;
};

class RecordingUpdates final : public UpdateFramework {
public:
    std::unique_ptr<UpdateController> makeController(Delegate delegate) override;

    /// Tells the controller's delegate of an update, whose version goes to `installed` when it is installed.
    void announce(const QString& version);

    bool started = false;
    int userChecks = 0;
    QStringList installed;

private:
    Delegate m_delegate;
};

/// A desktop session for a TestMac: the real services where they touch only files, and records of the rest.
/// A second one on the same Mac is a second copy of the application.
class TestDesktop {
public:
    /// `bundlePath` is the Mac path of the bundle that runs. The Trash finds it only when the test has made it.
    explicit TestDesktop(TestMac& mac, const QString& bundlePath = "/Applications/Halvorin.app");

    Desktop desktop();

    Executable executable;
    RecordingLifecycle lifecycle;
    RecordingOpener opener;
    RecordingPasteboard pasteboard;
    RecordingDialogs dialogs;
    RecordingUpdates updates;
    HostKeyNames keyNames;
    HostSingleInstance singleInstance;
    HostLoginItemService loginItemService;
    HostTrash trash;
};

} // namespace halvorin::testing
