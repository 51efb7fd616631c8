#pragma once

#include "base/Date.h"
#include "base/Subscription.h"
#include "readers/LineBuffer.h"
#include "readers/SessionTracker.h"

#include <functional>
#include <memory>
#include <optional>

namespace halvorin {

class ChildProcesses;
class Scheduler;
struct Platform;

/// Follows Control Center's sensor messages through the system's `log` tool, and starts the tool again five seconds
/// after it has ended or failed to start. Main thread only; the tool's output is parsed off it.
class SensorLogStream {
public:
    /// What Control Center said is in use. Which app it means is read on the main thread, where what the Mac knows of
    /// each app can be asked.
    using State = SessionTracker::Listing;

    /// Starts nothing. `onState` is given the newest state of each chunk of output.
    SensorLogStream(const Platform& platform, std::function<void(const State&)> onState);
    SensorLogStream(const SensorLogStream&) = delete;
    SensorLogStream& operator=(const SensorLogStream&) = delete;
    ~SensorLogStream();

    /// Does nothing while the tool runs, or after `stop`.
    void start();
    /// Replaces a running tool as soon as it has ended, and otherwise starts one now.
    void restart();
    /// Ends the stream for good. No callback follows.
    void stop();
    bool isRunning() const { return bool(m_stream); }

    /// Searches the log since the start of the machine, but at most eight hours back, for the newest state. `done`
    /// runs later; it gets nothing when there is no message, or when the tool does not start or does not finish.
    void lastKnownState(Seconds sinceBoot, std::function<void(std::optional<State>)> done);

    /// The state in one line of the tool's output, when that is a message of Control Center for this user.
    /// May be called on any thread.
    static std::optional<State> stateInLine(const LineBuffer::Line& line, qint64 userID);

private:
    class Tool;

    void handleTermination();
    void scheduleRestart();

    ChildProcesses& m_childProcesses;
    Scheduler& m_scheduler;
    qint64 m_userID;
    std::function<void(const State&)> m_onState;

    std::unique_ptr<Tool> m_stream;
    Subscription m_pause;
    bool m_stopped = false;
    bool m_restarting = false;

    std::unique_ptr<Tool> m_search;
    Subscription m_searchDeadline;
};

} // namespace halvorin
