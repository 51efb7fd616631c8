#pragma once

#include "base/FileDescriptor.h"
#include "platform/Lifecycle.h"
#include "platform/host/Executable.h"

#include <QSocketNotifier>

namespace halvorin {

/// The life of a process that runs Qt's event loop. There is one at a time, and it catches SIGTERM from its creation
/// on, so a signal during start-up waits for the loop.
class HostLifecycle final : public Lifecycle {
public:
    explicit HostLifecycle(Executable executable);
    ~HostLifecycle() override;

    bool isTestRun() const override;
    void terminate() override;
    void relaunch() override;
    void exit(int status) override;
    Subscription handleTerminationSignal(std::function<void()> handler) override;

    /// The last moment before `exit`, for services that still have something to send.
    Signal<> willExit;

private:
    void signalArrived();
    void startRelauncher();

    Executable m_executable;
    FileDescriptor m_signalEvent;
    QSocketNotifier m_signalNotifier;
    std::function<void()> m_signalHandler;
    bool m_isRelaunching = false;
};

} // namespace halvorin
