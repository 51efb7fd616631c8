#pragma once

#include "store/Attribution.h"
#include "support/TestMac.h"

namespace halvorin::testing {

/// A real /usr/bin/log in the Mac folder: a shell script whose `stream` prints what is fed to it, and whose `show`
/// prints the past. It is a process, so wait for what it does with `TestMac::waitUntil`.
class LogTool {
public:
    struct Start {
        ProcessID pid = 0;
        QStringList arguments;
    };

    explicit LogTool(TestMac& mac);

    /// Control Center's message that exactly these are active, as one line of the tool's output.
    static QByteArray line(const std::vector<Attribution>& active);
    /// The same around any message text, with `members` added or replaced.
    static QByteArray lineWithMessage(const QString& message, const QJsonObject& members = {});

    /// Printed once, by the stream that runs now or else by the next one.
    void feed(const std::vector<Attribution>& active) { feedBytes(line(active)); }
    void feedBytes(QByteArrayView bytes);
    /// What `show` prints from now on.
    void setPast(const QByteArray& lines);

    /// The runs so far whose first argument was `mode`: "stream" or "show".
    std::vector<Start> starts(const QString& mode) const;
    /// Whether the newest stream's process is still there.
    bool isStreaming() const;
    /// Ends the newest stream as a crash would.
    void killStream();

private:
    TestMac& m_mac;
    FileDescriptor m_live;
};

} // namespace halvorin::testing
