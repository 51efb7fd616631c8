/*
 * Starts programs with fork and exec and gives each running child a thread of its own. `launch`
 * makes a pipe for the output and an eventfd for the request to end; `spawn` hands back a process
 * number only after the exec has gone through. From then on the thread of `RunningChild` forwards
 * output, kills what is left of the group once the child ends, reaps it and reports the exit, so
 * both handlers are called on that thread. The owner and the thread share the process number,
 * which a mutex keeps from being signalled after the reaping.
 */
#include "platform/host/HostChildProcesses.h"

#include "base/FileDescriptor.h"
#include "base/MainThread.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

namespace halvorin {

namespace {

constexpr auto timeToComply = 2s;

/// The same file under a number that setting up the child's standard streams cannot overwrite.
FileDescriptor aboveStandardStreams(FileDescriptor file)
{
    // Takes the lowest free number from 3 up. The descriptor passed in closes on return.
    return FileDescriptor(::fcntl(file.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

struct Pipe {
    Pipe()
    {
        // When the pipe cannot be made, both ends stay empty and the object tests false.
        if (int ends[2]; ::pipe2(ends, O_CLOEXEC) == 0) {
            reading = aboveStandardStreams(FileDescriptor(ends[0]));
            writing = aboveStandardStreams(FileDescriptor(ends[1]));
        }
    }

    explicit operator bool() const { return reading && writing; }

    FileDescriptor reading;
    FileDescriptor writing;
};

/// Returns only on failure. Other threads' locks stay held in a forked copy, so this may only make system calls.
void becomeProgram(char* const* commandLine, pid_t parent, int null, int output)
{
    // The kernel sends this when the forking thread ends, which is why that must be the main thread.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent || ::setpgid(0, 0) != 0)
        return;
    // The copies made by dup2 lose the close-on-exec flag, so these three survive the exec.
    if (::dup2(null, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0)
        return;
    // Marked rather than closed, because the failure pipe must stay writable until the exec
    // succeeds.
    if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int file = STDERR_FILENO + 1, limit = ::getdtablesize(); file < limit; ++file)
            ::fcntl(file, F_SETFD, FD_CLOEXEC);
    }
    // An ignored signal would stay ignored in the new program. This comes before the unblocking
    // below, so that no pending signal meets one of our handlers.
    for (int number = 1; number < NSIG; ++number)
        ::signal(number, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(commandLine[0], commandLine);
}

void reap(pid_t pid)
{
    TEMP_FAILURE_RETRY(::waitpid(pid, nullptr, 0));
}

std::optional<pid_t> spawn(const QStringList& commandLine, const FileDescriptor& output)
{
    QByteArrayList words;
    std::vector<char*> pointers;
    // Built before the fork, since allocating in the copy could wait for ever on a lock. Growing
    // `words` moves the arrays but not their bytes, so the pointers hold.
    for (const QString& word : commandLine)
        pointers.push_back(words.emplace_back(word.toUtf8()).data());
    pointers.push_back(nullptr);

    const FileDescriptor null = aboveStandardStreams(FileDescriptor(::open("/dev/null", O_RDWR | O_CLOEXEC)));
    Pipe failure;
    if (!null || !failure)
        return std::nullopt;

    // Blocked, so that none of our handlers runs in the copy.
    sigset_t all, usual;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &usual);
    // Lets the copy notice a parent that died before the death signal was set up: getppid then
    // gives another number.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeProgram(pointers.data(), parent, null.get(), output.get());
        ::_exit(::write(failure.writing.get(), "!", 1) == 1 ? 127 : 126);
    }
    ::pthread_sigmask(SIG_SETMASK, &usual, nullptr);
    if (pid < 0)
        return std::nullopt;

    // A successful exec closes the pipe with nothing written.
    failure.writing = FileDescriptor();
    // The parent's own writing end had to close first, or this read would never see the end of the
    // pipe. A byte read means that the exec failed, and the child is reaped at once.
    if (char mark = 0; TEMP_FAILURE_RETRY(::read(failure.reading.get(), &mark, 1)) == 0)
        return pid;
    reap(pid);
    return std::nullopt;
}

class RunningChild final : public ChildProcess {
public:
    RunningChild(pid_t pid, FileDescriptor output, FileDescriptor asked, ChildProcesses::Handlers handlers)
        : m_pid(pid)
        , m_output(std::move(output))
        , m_askedToEnd(std::move(asked))
        , m_handlers(std::move(handlers))
        , m_thread(&RunningChild::serve, this)
    {
    }

    // Once the join returns, no handler runs any more. A handler must not destroy this object, as
    // the thread would then join itself.
    ~RunningChild() override
    {
        m_isAbandoned = true;
        send(SIGKILL);
        m_thread.join();
    }

    // Returns at once. The thread kills the group if the child is still there after
    // `timeToComply`.
    void terminate() override
    {
        send(SIGTERM);
        ::eventfd_write(m_askedToEnd.get(), 1);
    }

private:
    void send(int signal)
    {
        // Once the child is reaped, its number may be a stranger's.
        const std::scoped_lock lock(m_reaping);
        if (m_isReaped)
            return;
        ::kill(-m_pid, signal);
        // A child that has moved to another group is missed by the signal to its old one.
        if (::getpgid(m_pid) != m_pid)
            ::kill(m_pid, signal);
    }

    void serve()
    {
        forwardUntilEnd();
        // The child has ended but is not yet reaped, so its number is still reserved and the
        // signal goes to what it left behind.
        send(SIGKILL);
        {
            const std::scoped_lock lock(m_reaping);
            reap(m_pid);
            m_isReaped = true;
        }
        // Only what is there now: something that left the group could keep the pipe open, or fill it, for ever.
        int pending = 0;
        ::ioctl(m_output.get(), FIONREAD, &pending);
        // An error or the end of the pipe empties `m_output`, which stops the loop as well.
        while (pending > 0 && m_output)
            pending -= forwardOutput();
        if (!m_isAbandoned && m_handlers.onExit)
            m_handlers.onExit();
    }

    void forwardUntilEnd()
    {
        const FileDescriptor ended(int(::syscall(SYS_pidfd_open, m_pid, 0)));
        // While this is Forever, remainingTime gives -1, which poll takes as no time limit.
        QDeadlineTimer patience(QDeadlineTimer::Forever);
        while (!hasEnded()) {
            // Built anew in each round, because `forwardOutput` may have closed `m_output`.
            std::array<pollfd, 3> sources = {
                {{m_output.get(), POLLIN}, {m_askedToEnd.get(), POLLIN}, {ended.get(), POLLIN}}};
            // A kernel that cannot announce the end has to be asked.
            ::poll(sources.data(), sources.size(), ended ? int(patience.remainingTime()) : 100);
            if (sources[0].revents)
                forwardOutput();
            // Reading resets the counter; otherwise poll would return at once each time. The
            // earlier deadline wins, so a second request after 1.5 s still leaves only 0.5 s.
            if (eventfd_t count = 0; sources[1].revents && ::eventfd_read(m_askedToEnd.get(), &count) == 0)
                patience = std::min(patience, QDeadlineTimer(timeToComply));
            if (patience.hasExpired()) {
                send(SIGKILL);
                // An expired deadline would make poll return immediately until the child is gone.
                patience = QDeadlineTimer::Forever;
            }
        }
    }

    // WNOWAIT leaves the child unreaped, and `si_pid` stays 0 while it runs. A failing call counts
    // as the end, so the loop cannot hang on it.
    bool hasEnded() const
    {
        siginfo_t status = {};
        return ::waitid(P_PID, id_t(m_pid), &status, WEXITED | WNOHANG | WNOWAIT) != 0 || status.si_pid != 0;
    }

    // Blocks on an empty pipe, so it is called only when something is known to be there. Pieces
    // end wherever the read does, even inside a character.
    int forwardOutput()
    {
        std::array<char, 65536> buffer;
        const ssize_t count = TEMP_FAILURE_RETRY(::read(m_output.get(), buffer.data(), buffer.size()));
        if (count <= 0)
            m_output = FileDescriptor();
        else if (!m_isAbandoned && m_handlers.onOutput)
            m_handlers.onOutput({buffer.data(), count});
        return int(count);
    }

    const pid_t m_pid;
    FileDescriptor m_output;
    const FileDescriptor m_askedToEnd;
    const ChildProcesses::Handlers m_handlers;
    std::atomic<bool> m_isAbandoned = false;
    std::mutex m_reaping;
    // Guarded by `m_reaping`.
    bool m_isReaped = false;
    // Declared last, because the thread starts during construction and uses the members above.
    std::thread m_thread;
};

} // namespace

// Only a reference is kept, so `files` must outlive this object.
HostChildProcesses::HostChildProcesses(const Files& files)
    : m_files(files)
{
}

std::unique_ptr<ChildProcess> HostChildProcesses::launch(
    const QString& path, const QStringList& arguments, Handlers handlers)
{
    assertMainThread();
    Pipe output;
    FileDescriptor askedToEnd(::eventfd(0, EFD_CLOEXEC));
    if (!output || !askedToEnd)
        return nullptr;
    const auto pid = spawn(QStringList(m_files.nativePath(path)) + arguments, output.writing);
    if (!pid)
        return nullptr;
    // Our writing end closes on return; the pipe can then end once the child's side has closed it.
    return std::make_unique<RunningChild>(*pid, std::move(output.reading), std::move(askedToEnd), std::move(handlers));
}

} // namespace halvorin
