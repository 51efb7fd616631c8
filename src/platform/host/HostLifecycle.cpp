#include "platform/host/HostLifecycle.h"

#include <QCoreApplication>
#include <QProcess>

#include <fcntl.h>
#include <sys/eventfd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>

namespace halvorin {

namespace {

/// A signal handler can reach nothing but a global.
std::atomic<int> signalEvent = -1;

void noteSignal(int)
{
    const int interruptedError = errno;
    ::eventfd_write(signalEvent, 1);
    errno = interruptedError;
}

} // namespace

HostLifecycle::HostLifecycle(Executable executable)
    : m_executable(std::move(executable))
    , m_signalEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_signalNotifier(m_signalEvent.get(), QSocketNotifier::Read)
{
    QObject::connect(&m_signalNotifier, &QSocketNotifier::activated, [this] { signalArrived(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &m_signalNotifier, [this] { willTerminate.notify(); });

    signalEvent = m_signalEvent.get();
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    // A write beyond a limit on the size of files then fails, as one to a full disk does, and is kept for later,
    // rather than ending Halvorin with what it has not stored yet.
    std::signal(SIGXFSZ, SIG_IGN);
}

HostLifecycle::~HostLifecycle()
{
    std::signal(SIGTERM, SIG_DFL);
}

bool HostLifecycle::isTestRun() const
{
    return qEnvironmentVariableIsSet("XCTestConfigurationFilePath");
}

void HostLifecycle::terminate()
{
    // Not `quit`, which closes the windows as if the user had, and lets each of them refuse.
    QMetaObject::invokeMethod(qApp, std::bind_front(&QCoreApplication::exit, 0), Qt::QueuedConnection);
}

void HostLifecycle::relaunch()
{
    if (!std::exchange(m_isRelaunching, true))
        startRelauncher();
    terminate();
}

void HostLifecycle::startRelauncher()
{
    // A new copy that found our lock still held would hand over and exit. So the shell first reads a pipe to its end,
    // which comes when this process is gone: the end that we write to is left open on purpose.
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return;
    const FileDescriptor readEnd(ends[0]);

    QProcess shell;
    shell.setProgram("/bin/sh");
    shell.setArguments({"-c", R"(read -r _; sleep 1; exec "$0" </dev/null)", m_executable.path});
    shell.setStandardInputFile("/proc/self/fd/" + QString::number(readEnd.get()));
    shell.startDetached();
}

void HostLifecycle::exit(int status)
{
    willExit.notify();
    // Other threads still run, so no static object may be destroyed under them.
    std::_Exit(status);
}

Subscription HostLifecycle::handleTerminationSignal(std::function<void()> handler)
{
    m_signalHandler = std::move(handler);
    return Subscription([this] { m_signalHandler = nullptr; });
}

void HostLifecycle::signalArrived()
{
    eventfd_t count = 0;
    ::eventfd_read(m_signalEvent.get(), &count);
    if (const auto handler = m_signalHandler)
        handler();
    else
        terminate();
}

} // namespace halvorin
