/*
 * Puts a shell script in place of the Mac's log command and drives it through three files in one
 * folder: a named pipe that streams read, a plain file with the past, and a list to which each run
 * appends its process number and arguments. The constructor lays these out, so it has to come
 * before any run. Tests write to the pipe and the past file and read the list back. The newest
 * "stream" entry in that list is also how a stream is found, probed and killed.
 */
#include "support/LogTool.h"

#include "support/RawText.h"
#include "support/Require.h"

#include <QJsonDocument>

#include <fcntl.h>
#include <poll.h>

#include <csignal>

namespace halvorin::testing {

namespace {

constexpr auto livePath = "/var/log-tool/live";
constexpr auto pastPath = "/var/log-tool/past";
constexpr auto startsPath = "/var/log-tool/starts";

// The folder is found relative to the script itself, so it works wherever the Mac folder lies.
// With IFS set to a tab, "$*" joins the arguments by tabs: process 42 run as `log show --last 1h`
// appends 42, show, --last and 1h. `exec` keeps the process number, so the recorded one is that of
// the running `cat`.
constexpr auto script = R"sh(#!/bin/sh
cd "${0%/*}/../../var/log-tool" || exit 1
IFS=$(printf '\t')
printf '%s\t%s\n' $$ "$*" >>starts
case $1 in
stream) exec cat live ;;
show) exec cat past ;;
esac
)sh";

} // namespace

LogTool::LogTool(TestMac& mac)
    : m_mac(mac)
{
    // In a root that outlives the test, an old pipe would make mkfifo fail and old starts would be
    // counted.
    require(mac.files.remove("/var/log-tool"), "/var/log-tool");
    mac.write("/usr/bin/log", script, 0755);
    mac.makePipe(livePath);
    setPast({});
    // Open for reading too, so that the pipe keeps its content while no stream runs.
    m_live = FileDescriptor(::open(mac.files.nativePath(livePath).toUtf8(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!m_live)
        require(lastSystemError(), livePath);
}

QByteArray LogTool::line(const std::vector<Attribution>& active)
{
    // Indexed by the sensor's numeric value, so the order must follow the enumeration. A sensor of
    // value 1 named Notes gives "[mic] Notes (com.acme.notes)".
    constexpr std::array tags = {"cam", "mic", "scr"};
    QStringList entries;
    for (const auto& [sensor, bundleID, name] : active)
        entries.append(
            QString("[%1] %2 (%3)").arg(tags.at(size_t(sensor)), testing::raw(name), testing::raw(bundleID)));
    return lineWithMessage("Sorted active attributions from SystemStatus update: [" + entries.join(", ") + ']');
}

QByteArray LogTool::lineWithMessage(const QString& message, const QJsonObject& members)
{
    QJsonObject event = {
        {"subsystem", "com.apple.controlcenter"},
        {"category", "sensor-indicators"},
        {"processImagePath", "/System/Library/CoreServices/ControlCenter.app/Contents/MacOS/ControlCenter"},
        {"userID", qint64(::getuid())},
        {"eventMessage", message},
    };
    for (const QString& key : members.keys())
        event.insert(key, members[key]);
    // Compact JSON holds no line breaks of its own, so the one added here ends the event.
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

void LogTool::feedBytes(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        // The descriptor does not block, so a full pipe is waited for here, up to 20 seconds for
        // each piece.
        if (pollfd room = {m_live.get(), POLLOUT}; ::poll(&room, 1, 20'000) == 0)
            require(std::make_error_code(std::errc::timed_out), "No stream reads what is fed");
        // A write may take only part: if 60 of 100 bytes go, 40 stay for the next round. A failed
        // write returns -1, which counts as 0, and the loop polls again.
        bytes = bytes.sliced(std::max<ssize_t>(::write(m_live.get(), bytes.data(), size_t(bytes.size())), 0));
    }
}

void LogTool::setPast(const QByteArray& lines)
{
    m_mac.write(pastPath, lines);
}

std::vector<LogTool::Start> LogTool::starts(const QString& mode) const
{
    std::vector<Start> found;
    QStringList lines = QString::fromUtf8(m_mac.bytes(startsPath)).split('\n');
    // The text after the last line break is empty. A file without content also splits into one
    // empty string, so there is always something to remove.
    lines.removeLast();
    for (const QString& line : std::as_const(lines)) {
        // Field 0 is the process number. The arguments start at field 1 and so include the mode
        // itself.
        if (const QStringList fields = line.split('\t'); fields.value(1) == mode)
            found.push_back({fields.front().toInt(), fields.mid(1)});
    }
    return found;
}

bool LogTool::isStreaming() const
{
    const auto streams = starts("stream");
    // Signal 0 sends nothing and only tells whether the process exists.
    return !streams.empty() && ::kill(streams.back().pid, 0) == 0;
}

void LogTool::killStream()
{
    // Also ensures that the list below is not empty.
    if (!isStreaming())
        require(std::make_error_code(std::errc::no_such_process), "No stream runs");
    ::kill(starts("stream").back().pid, SIGKILL);
}

} // namespace halvorin::testing
