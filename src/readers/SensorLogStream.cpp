/*
 * Runs the macOS `log` tool to learn which sensor uses Control Center reports, once as an endless
 * stream that is started again whenever it ends, and on request as a search of the past. Output
 * goes through a LineBuffer and `stateInLine` into a Backlog, from which callbacks posted to the
 * main thread take the states one by one. Destroying a Tool silences its callbacks, which is how
 * `stop` and a finished search cut off late answers. After `stop` nothing starts again.
 */
#include "readers/SensorLogStream.h"

#include "base/Lifetime.h"
#include "base/MainThread.h"
#include "platform/Platform.h"
#include "readers/LineBuffer.h"
#include "readers/SessionTracker.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <deque>
#include <mutex>

namespace halvorin {

namespace {

using State = SensorLogStream::State;

constexpr QStringView controlCenter = u"/System/Library/CoreServices/ControlCenter.app/Contents/MacOS/ControlCenter";
constexpr Seconds restartPause = 5s;
constexpr Seconds longestSearch = 5min;

// Shared by the stream and the search, so both see the same events.
QStringList filterArguments()
{
    return {"--style", "ndjson", "--predicate",
        QString(R"(subsystem == "com.apple.controlcenter" AND category == "sensor-indicators" AND )"
                R"(processImagePath == "%1" AND eventMessage BEGINSWITH "%2")")
            .arg(controlCenter, SessionTracker::messagePrefix)};
}

// Whole minutes from 1 to 480: 30 seconds give 1, 90 seconds also 1, and ten hours are held to
// 480. The limit is applied before the conversion, so a huge value cannot overflow the int.
int minutesToSearch(Seconds sinceBoot)
{
    const double minutes = sinceBoot / 1min;
    return minutes >= 1 ? int(std::min(minutes, 480.0)) : 1;
}

/// States on their way to the main thread. When a flood outruns it, the newest takes the place of the one before.
class Backlog {
public:
    /// True when the backlog has grown, and one more `take` is due.
    bool add(State state)
    {
        constexpr size_t capacity = 64;
        const std::scoped_lock lock(m_mutex);
        // When 64 states wait, the next one overwrites the last of them and returns false. The
        // states in the queue thus stay equal in number to the `take` calls still due.
        const bool hasRoom = m_states.size() < capacity;
        (hasRoom ? m_states.emplace_back() : m_states.back()) = std::move(state);
        return hasRoom;
    }

    State take()
    {
        // Must be called once for each `add` that returned true, and no more, since `front` needs
        // a state to be there.
        const std::scoped_lock lock(m_mutex);
        State oldest = std::move(m_states.front());
        m_states.pop_front();
        return oldest;
    }

private:
    std::mutex m_mutex;
    std::deque<State> m_states;
};

} // namespace

/// One run of the `log` tool. Its callbacks run on the main thread, and not after it is destroyed.
class SensorLogStream::Tool {
public:
    struct Job {
        QStringList command;
        /// Whether a last line without a line feed counts.
        bool readsUnfinishedLine = false;
        std::function<void(const State&)> onState;
        std::function<void()> onExit;
    };

    /// Null when the tool could not be started.
    static std::unique_ptr<Tool> launch(const SensorLogStream& owner, const Job& job)
    {
        // Created before its child process, so that the callbacks can be tied to its lifetime
        // before any output arrives.
        auto tool = std::make_unique<Tool>();
        const auto backlog = std::make_shared<Backlog>();
        const auto deliver = tool->m_lifetime.guard([backlog, onState = job.onState] { onState(backlog->take()); });
        // Holds no pointer to the Tool, only shared objects, copies and the scheduler, as output
        // may still come in while the Tool is being destroyed. The copy inside `finish` shares
        // this LineBuffer and so sees the same unfinished line.
        const auto read = [&scheduler = owner.m_scheduler, userID = owner.m_userID, backlog, deliver,
                              buffer = std::make_shared<LineBuffer>()](QByteArrayView bytes) {
            auto state = newestState(buffer->append(bytes), userID);
            if (state && backlog->add(std::move(*state)))
                scheduler.post(deliver);
        };
        const auto finish = [&scheduler = owner.m_scheduler, read, flushes = job.readsUnfinishedLine,
                                onExit = tool->m_lifetime.guard(job.onExit)] {
            // A line feed completes whatever is left in the buffer. If nothing is left, the empty
            // line holds no state and is ignored.
            if (flushes)
                read("\n");
            // Posted behind the last states, because the search reads its result on exit and needs
            // them delivered first.
            scheduler.post(onExit);
        };
        tool->m_child = owner.m_childProcesses.launch("/usr/bin/log", job.command + filterArguments(), {read, finish});
        return tool->m_child ? std::move(tool) : nullptr;
    }

    // The Tool stays alive, so the exit is still reported through `onExit`.
    void terminate() { m_child->terminate(); }

private:
    static std::optional<State> newestState(const std::vector<LineBuffer::Line>& lines, qint64 userID)
    {
        // Backwards, since only the newest state of a piece of output counts and older lines then
        // need no parsing.
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (auto state = stateInLine(*line, userID))
                return state;
        }
        return std::nullopt;
    }

    Lifetime m_lifetime;
    std::unique_ptr<ChildProcess> m_child;
};

SensorLogStream::SensorLogStream(const Platform& platform, std::function<void(const State&)> onState)
    : m_childProcesses(platform.childProcesses)
    , m_scheduler(platform.scheduler)
    , m_userID(platform.processTable.ownUserID())
    , m_onState(std::move(onState))
{
}

// Defined where Tool is a complete type, which deleting it requires.
SensorLogStream::~SensorLogStream() = default;

void SensorLogStream::start()
{
    assertMainThread();
    // Makes repeated calls harmless, and every call after `stop`.
    if (m_stream || m_stopped)
        return;
    m_pause.cancel();
    m_stream =
        Tool::launch(*this, {.command = {"stream"}, .onState = m_onState, .onExit = [this] { handleTermination(); }});
    // A failed launch is tried again after the same pause as an unexpected exit.
    if (!m_stream)
        scheduleRestart();
}

void SensorLogStream::restart()
{
    assertMainThread();
    if (!m_stream)
        return start();
    // The new stream starts in `handleTermination`, once the old one has ended; the flag spares it
    // the five-second pause.
    m_restarting = true;
    m_stream->terminate();
}

void SensorLogStream::stop()
{
    assertMainThread();
    m_stopped = true;
    m_stream.reset();
    m_pause.cancel();
    m_search.reset();
    m_searchDeadline.cancel();
}

void SensorLogStream::handleTermination()
{
    // Comes first because `start` returns at once while `m_stream` is set.
    m_stream.reset();
    // The flag is cleared as it is read, so the next exit that nobody asked for waits again.
    if (std::exchange(m_restarting, false))
        start();
    else
        scheduleRestart();
}

void SensorLogStream::scheduleRestart()
{
    m_pause = m_scheduler.after(restartPause, [this] { start(); });
}

void SensorLogStream::lastKnownState(Seconds sinceBoot, std::function<void(std::optional<State>)> done)
{
    assertMainThread();
    if (m_stopped)
        return;
    // Reached from the tool's exit or from the deadline, whichever is first, and it disarms the
    // other so that `done` is called once.
    const auto finish = [this, done = std::move(done)](std::optional<State> state) {
        m_search.reset();
        // Moved out of the member before `done` runs, so that `done` may begin another search
        // without its new deadline being cancelled here.
        const Subscription deadline = std::move(m_searchDeadline);
        done(std::move(state));
    };
    // Each state found replaces the one before, so at the exit this holds the last one, or
    // nothing.
    const auto newest = std::make_shared<std::optional<State>>();
    // When the launch fails, `m_search` is null and the deadline set below, at zero seconds, gives
    // the empty answer.
    m_search = Tool::launch(*this,
        {
            .command = {"show", "--last", QString::number(minutesToSearch(sinceBoot)) + 'm'},
            .readsUnfinishedLine = true,
            .onState = [newest](const State& state) { *newest = state; },
            .onExit = [newest, finish] { finish(*newest); },
        });
    // What an unfinished search has found so far may be hours old.
    m_searchDeadline = m_scheduler.after(m_search ? longestSearch : 0s, [finish] { finish(std::nullopt); });
}

std::optional<State> SensorLogStream::stateInLine(const LineBuffer::Line& line, qint64 userID)
{
    // Skips what is not a JSON object before the costlier parsing.
    if (!line.text.startsWith(u'{'))
        return std::nullopt;
    const QJsonObject event = QJsonDocument::fromJson(line.text.toUtf8()).object();
    // An event without a user ID is accepted, because the default equals the ID asked for; one of
    // another user is not. Broken JSON gives an empty object and fails on the path.
    if (event[u"processImagePath"].toString() != controlCenter || event[u"userID"].toInteger(userID) != userID)
        return std::nullopt;
    const QString message = event[u"eventMessage"].toString();
    // A line is cut in its longest text, which is the message unless another member is longer still.
    std::optional<SessionTracker::Cut> cut;
    // The cut belongs to the message only if its length and the place of the ellipsis both fit:
    // 100 units before and 50 after call for 151 units with "…" at index 100. The length is
    // compared first, which keeps that index in range.
    if (const auto& at = line.cut; at && message.size() == at->before + 1 + at->after && message[at->before] == u'…')
        cut = SessionTracker::Cut{at->before, at->dropped};
    return SessionTracker::listing(message, cut);
}

} // namespace halvorin
