#pragma once

#include "platform/host/HostServices.h"
#include "support/DrivenTime.h"
#include "support/FakeNotificationCenter.h"
#include "support/RecordingLog.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

namespace halvorin::testing {

/// An application bundle: {"com.acme.notes", "Notes"}.
struct TestApp {
    QString bundleID;
    QString name;
    QString folder = "/Applications";
    /// Further entries of its Info.plist.
    QVariantMap info;

    QString path() const { return folder + '/' + name + ".app"; }
    QString executable() const { return path() + "/Contents/MacOS/" + name; }
};

/// A process that is no application.
struct TestProcess {
    ProcessID pid = 0;
    ProcessID parent = 1;
    QString path;
    QStringList arguments;
    /// The last component of `path` when empty.
    QString name;
};

/// An XML property list of texts, lists of texts, booleans and integers.
QByteArray xmlPropertyList(const QVariantMap& entries);

/// An empty Mac folder of a test's own, with the real host services on it and time under the test's control.
/// PrivacyDatabases, LogTool and HttpsServer add the larger parts. Every builder throws when it fails.
class TestMac {
    std::optional<QTemporaryDir> m_temporaryRoot;

public:
    /// A temporary folder, or `root`, which is created if need be and stays.
    explicit TestMac(const QString& root = {});

    /// Where Halvorin keeps its history on this Mac.
    static inline const QString dataFolder = "/Users/me/Library/Application Support/Halvorin";

    Platform platform() { return services.platform(time, time, notifications); }

    /// Writes a file at a Mac path, with the folders on the way.
    void write(const QString& path, const QByteArray& bytes, int mode = 0644);
    /// The bytes of a file; empty when it cannot be read.
    QByteArray bytes(const QString& path) const;
    void link(const QString& path, const QString& target);
    void makePipe(const QString& path);
    int mode(const QString& path) const;

    /// Returns the bundle's path.
    QString install(const TestApp& app);
    /// Writes `label`.plist, by default among the user's own agents, and returns its path.
    QString addLaunchItem(
        const QString& label, const QStringList& arguments, const QString& folder = "/Users/me/Library/LaunchAgents");

    /// Installs Halvorin itself, version 1.0 (1) unless `info` says otherwise, and returns the bundle's path. Until
    /// then the program lies in no bundle.
    QString installMainBundle(const QVariantMap& info = {}, const QString& folder = "/Applications");
    /// Installs the main bundle first if there is none.
    void setResource(const QString& fileName, const QByteArray& bytes);

    /// Rewrites system.json. The services have the new state, and have sent their events, when this returns.
    /// The same goes for the builders that follow it.
    void editSystem(const std::function<void(QJsonObject&)>& edit);
    /// setSystem("screenLocked", true), setSystem("frontmost", 501). An undefined value removes the member.
    void setSystem(const QString& member, const QJsonValue& value);
    /// Both replace a process with the same number. `startApp` does not install the bundle.
    void startProcess(const TestProcess& process);
    void startApp(ProcessID pid, const TestApp& app, bool regular = true);
    void endProcess(ProcessID pid);
    /// Until this is called, the list cannot be read.
    void setEventTaps(const std::vector<EventTapList::Tap>& taps);
    void setSignature(const QString& path, const CodeSignatures::Signature& signature);
    void setLastUsed(const QString& path, Date date);

    /// Serves Qt's events and the main queue until `condition` holds; false when it still does not after 20 seconds.
    /// For what real processes, sockets and file watches deliver. Driven time stands still meanwhile.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

    MacFolder folder;
    DrivenTime time;
    RecordingLog log;
    FakeNotificationCenter notifications{time};
    HostServices services;
    HostFiles& files = services.files;
    HostUserDefaults& defaults = services.defaults;

private:
    QString prepareRoot(const QString& root);
    QString preparePlace(const QString& path);
    void replaceProcess(ProcessID pid, const std::optional<QJsonObject>& entry);
    void setSystemEntry(const QString& member, const QString& key, const QJsonValue& value);
};

} // namespace halvorin::testing
