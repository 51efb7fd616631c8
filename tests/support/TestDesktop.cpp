/*
 * Stands in for a desktop session: it records what the application asks for and lets the test play
 * the user's and the system's part. Callbacks that the application hands over are kept until the
 * test sets them off with `press`, `saveAs`, `sendTerminationSignal` or `announce`. TestDesktop
 * builds these recorders and the host services on one TestMac and bundles them into a Desktop.
 */
#include "support/TestDesktop.h"

#include "support/TestMac.h"

#include <stdexcept>

namespace halvorin::testing {

void RecordingLifecycle::terminate()
{
    // The flag is set before anyone is told, so a second call, even from an observer, does not
    // notify again.
    if (!std::exchange(terminated, true))
        willTerminate.notify();
}

void RecordingLifecycle::relaunch()
{
    // Set first, so that observers of `willTerminate` already see it.
    relaunched = true;
    terminate();
}

Subscription RecordingLifecycle::handleTerminationSignal(std::function<void()> handler)
{
    // There is one handler at a time, and a later one replaces it. Once it is cleared, a signal
    // terminates directly.
    m_signalHandler = std::move(handler);
    return Subscription([this] { m_signalHandler = nullptr; });
}

void RecordingLifecycle::sendTerminationSignal()
{
    // Called through a copy, because the handler may end its own subscription and so clear the
    // member while it runs.
    if (const auto handler = m_signalHandler)
        handler();
    else
        terminate();
}

RecordingDialogs::RecordingDialogs(Files& files)
    : m_files(files)
{
}

void RecordingDialogs::showAlert(const Alert& alert, std::function<void(int)> answered)
{
    alerts.push_back(alert);
    m_answered = std::move(answered);
}

void RecordingDialogs::showSavePanel(const SavePanel& panel, std::function<void(const Destination&)> chosen)
{
    savePanels.push_back(panel);
    m_chosen = std::move(chosen);
}

void RecordingDialogs::press(const QString& button)
{
    if (alerts.empty() || !alerts.back().buttons.contains(button))
        throw std::logic_error("No alert offers " + button.toStdString());
    // The callback is taken out before it runs, so it may show another alert, whose callback then
    // stays. A second press on the same alert calls nothing. With the buttons "Cancel" and
    // "Delete", pressing "Delete" answers 1.
    if (const auto answered = std::exchange(m_answered, nullptr))
        answered(int(alerts.back().buttons.indexOf(button)));
}

void RecordingDialogs::saveAs(const QString& path)
{
    // Nothing is written until the application calls this function with its bytes.
    const auto write = [this, path](const QByteArray& bytes) { return m_files.writeAtomically(path, bytes, 0644); };
    // Needs an open panel: without one the function is empty, and calling it throws
    // std::bad_function_call.
    std::exchange(m_chosen, nullptr)({MacText(path), write});
}

std::unique_ptr<UpdateController> RecordingUpdates::makeController(Delegate delegate)
{
    class Controller final : public UpdateController {
    public:
        explicit Controller(RecordingUpdates& record)
            : m_record(record)
        {
        }

        void start() override { m_record.started = true; }
        void checkForUpdates() override { ++m_record.userChecks; }

    private:
        RecordingUpdates& m_record;
    };

    m_delegate = std::move(delegate);
    return std::make_unique<Controller>(*this);
}

void RecordingUpdates::announce(const QString& version)
{
    // The version counts as installed only when the application calls this back.
    m_delegate.ready(version, [this, version] { installed.append(version); });
}

// Members are initialized in the order of their declaration, so `executable` and `opener` must
// stay declared before the services that take them.
TestDesktop::TestDesktop(TestMac& mac, const QString& bundlePath)
    : executable{mac.files.nativePath(bundlePath + "/Contents/MacOS/Halvorin")}
    , dialogs(mac.files)
    , singleInstance(mac.files)
    , loginItemService(mac.files, opener, mac.folder.autostartFolder(), executable)
    , trash(mac.folder, executable)
{
}

Desktop TestDesktop::desktop()
{
    return {lifecycle, singleInstance, loginItemService, updates, trash, opener, pasteboard, dialogs, keyNames};
}

} // namespace halvorin::testing
