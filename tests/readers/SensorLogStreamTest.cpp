#include "readers/SensorLogStream.h"

#include "readers/LineBuffer.h"
#include "support/LogTool.h"
#include "support/Testing.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace halvorin::testing {

namespace {

using State = QSet<Attribution>;

// Turns a listing into a set that can be compared, and keeps nullopt, for no answer, apart from an
// empty set, for no sensor in use.
std::optional<State> read(const std::optional<SensorLogStream::State>& listing)
{
    return listing ? std::optional(SessionTracker::attributions(*listing)) : std::nullopt;
}

const Attribution filming{Sensor::camera, "us.zoom.xos", "Zoom"};
const Attribution listening{Sensor::mic, "com.acme.notes", "Notes"};
const QString prefix = "Sorted active attributions from SystemStatus update: ";
// The predicate ends in the same prefix that the parser looks for, so the two have to change
// together.
const QString predicate = R"(subsystem == "com.apple.controlcenter" AND category == "sensor-indicators" AND )"
                          R"(processImagePath == "/System/Library/CoreServices/ControlCenter.app/Contents/MacOS/)"
                          R"(ControlCenter" AND eventMessage BEGINSWITH ")"
    + prefix + '"';

class SensorStream : public ::testing::Test {
protected:
    [[nodiscard]] bool arrives(const State& state)
    {
        // Compares only the newest state; a test that cares how many came before it checks the
        // size of states.
        return mac.waitUntil([&] { return !states.empty() && states.back() == state; });
    }

    [[nodiscard]] bool startedTimes(size_t count)
    {
        return mac.waitUntil([&] { return tool.starts("stream").size() == count; });
    }

    void crashTool()
    {
        tool.killStream();
        // The kill takes effect only once the stream has noticed it. Without this wait, a
        // following advance of the clock could run before the restart timer is set.
        ASSERT_TRUE(mac.waitUntil([&] { return !stream.isRunning(); }));
    }

    void search(Seconds sinceBoot = 1h)
    {
        // Clearing first lets a test check that one search gives exactly one answer. The call
        // returns before the answer is there.
        answers.clear();
        stream.lastKnownState(sinceBoot, [this](const auto& state) { answers.push_back(read(state)); });
    }

    std::optional<State> lastKnownState(Seconds sinceBoot = 1h)
    {
        search(sinceBoot);
        EXPECT_TRUE(mac.waitUntil([&] { return !answers.empty(); }));
        // If the wait failed, at throws and ends the test, where an index would read past the end.
        return answers.at(0);
    }

    TestMac mac;
    LogTool tool{mac};
    std::vector<State> states;
    std::vector<std::optional<State>> answers;
    // Declared last and so destroyed first: the callback writes to states, which must outlive the
    // stream.
    SensorLogStream stream{mac.platform(), [this](const auto& state) { states.push_back(*read(state)); }};
};

} // namespace

QStringList texts(const std::vector<LineBuffer::Line>& lines)
{
    QStringList texts;
    for (const LineBuffer::Line& line : lines)
        texts.append(line.text);
    return texts;
}

/// The lines of these bytes, given to a buffer in pieces of this size.
std::vector<LineBuffer::Line> inPieces(QByteArrayView bytes, qsizetype piece)
{
    LineBuffer buffer;
    std::vector<LineBuffer::Line> lines;
    // The last piece may be shorter than the others. Lines are gathered across all calls, since
    // one piece can finish several lines or none.
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        std::ranges::move(
            buffer.append(bytes.sliced(at, std::min(piece, bytes.size() - at))), std::back_inserter(lines));
    return lines;
}

TEST(LineBuffer, JoinsPiecesIntoLines)
{
    LineBuffer buffer;
    // A carriage return is kept, an empty line counts, and a byte that is not UTF-8 becomes
    // U+FFFD. The final 0xC3 is the first half of "é" and has to wait for the next piece.
    EXPECT_THAT(texts(buffer.append("a\r\n\n\xFF\n\xC3")), ElementsAre("a\r", "", "\uFFFD"));
    EXPECT_THAT(texts(buffer.append("\xA9\n")), ElementsAre("é"));
}

TEST(LineBuffer, KeepsBothEndsOfAnOverlongLineAndSplitsNoCharacterOrEscape)
{
    constexpr qsizetype half = LineBuffer::longestLine / 2;
    // Where the cuts fall: in "é" at the beginning, in an escape at the end.
    const QByteArray head = "{\"m\":\"" + QByteArray(half - 7, 'a') + "\xC3\xA9";
    // The z's and the closing "} fill half - 3 bytes, so the last half bytes of the line would
    // begin inside the six-byte escape.
    const QByteArray end = "\\u00e9" + QByteArray(half - 5, 'z') + "\"}\n";
    // One size needs many pieces for the line; the other is longer by itself than the longest line
    // that is kept.
    for (const qsizetype piece : {qsizetype(4096), qsizetype(3 * half)}) {
        const auto lines = inPieces(head + QByteArray(5 * half, 'x') + end, piece);
        ASSERT_THAT(lines, SizeIs(1)) << piece;
        // Parsing proves that the shortened line is still valid JSON, which half an escape would
        // break.
        const QString text = QJsonDocument::fromJson(lines[0].text.toUtf8())["m"].toString();
        EXPECT_EQ(text, QString(half - 7, 'a') + "…" + QString(half - 5, 'z')) << piece;
        // Left out: "é", the x's and the escaped "é".
        EXPECT_EQ(lines[0].cut, (LineBuffer::Cut{half - 7, half - 5, 5 * half + 2})) << piece;
    }
    LineBuffer buffer;
    // A line that fits carries no cut.
    EXPECT_THAT(buffer.append("next\n"), ElementsAre(LineBuffer::Line{"next"}));
}

TEST(LineBuffer, CutsARunOfBackslashesBetweenItsEscapes)
{
    constexpr qsizetype half = LineBuffer::longestLine / 2;
    // Each escaped backslash is two bytes, so the run meets each end of the cut on either byte of one.
    for (const qsizetype shift : {0, 1, 2, 3}) {
        // The raw literal is two backslashes, so the run has 4 * half bytes and stands for 2 *
        // half characters. The shift moves it against the cut by one byte at a time.
        const QByteArray text = QByteArray(shift, 'a') + QByteArray(R"(\\)").repeated(2 * half);
        for (const qsizetype piece : {qsizetype(1000), qsizetype(4 * half)}) {
            const auto lines = inPieces("{\"m\":\"" + text + "\"}\n", piece);
            ASSERT_THAT(lines, SizeIs(1));
            const QString read = QJsonDocument::fromJson(lines[0].text.toUtf8())["m"].toString();
            ASSERT_TRUE(lines[0].cut) << shift << ' ' << piece;
            const auto [before, after, dropped] = *lines[0].cut;
            // The cut counts characters of the decoded text. One ellipsis stands between the
            // parts, at the index that equals the length of the first part.
            EXPECT_EQ(read.size(), before + 1 + after) << shift << ' ' << piece;
            EXPECT_EQ(read.indexOf(u'…'), before) << shift << ' ' << piece;
            // Backslashes kept, leading a's and characters dropped must add up to the whole text.
            // A pair torn apart would lose or invent one.
            EXPECT_EQ(read.count(u'\\') + qsizetype(shift) + dropped, 2 * half + shift) << shift << ' ' << piece;
        }
    }
}

TEST(SensorLogLine, CountsOnlyFromControlCenterAndForThisUser)
{
    // Starts from a line that would count and changes one member, so a refusal can only come from
    // that member.
    const auto line = [](const char* member, const QJsonValue& value) {
        QJsonObject event = QJsonDocument::fromJson(LogTool::line({filming})).object();
        event.insert("userID", 501);
        event.insert(member, value);
        return QJsonDocument(event).toJson(QJsonDocument::Compact);
    };
    // Inserting an undefined value removes the member from a QJsonObject.
    const QJsonValue missing = QJsonValue::Undefined;
    // A user ID that is missing or no number does not rule a line out; only a different number
    // does.
    for (const QByteArray& text : {line("userID", 501), line("userID", missing), line("userID", "502")})
        EXPECT_EQ(read(SensorLogStream::stateInLine({text}, 501)), State{filming}) << text.constData();

    // The last three are refused as text: a blank before the brace, a missing final brace, and
    // nesting 40,000 levels deep that must not exhaust the stack.
    for (const QByteArray& text : {line("userID", 502), line("processImagePath", "/tmp/ControlCenter"),
             line("processImagePath", missing), line("eventMessage", 7), QByteArray(' ' + line("userID", 501)),
             line("userID", 501).chopped(1), QByteArray(R"({"a":)").repeated(40'000)})
        EXPECT_EQ(SensorLogStream::stateInLine({text}, 501), std::nullopt) << text.left(300).constData();
}

TEST_F(SensorStream, RunsOneToolAndDeliversTheNewestStateOfEachChunk)
{
    // The first chunk holds two states, a line that is no event and 40 bytes of a third state.
    // Only the second state may be delivered from it; the third waits for its remaining bytes.
    const QByteArray empty = LogTool::line({});
    tool.feedBytes(LogTool::line({listening}) + LogTool::line({filming, listening}) + "Filtering the log data\n"
        + empty.first(40));
    stream.start();
    stream.start();
    ASSERT_TRUE(arrives({filming, listening}));
    tool.feedBytes(empty.sliced(40));
    ASSERT_TRUE(arrives({}));

    // Two states for three state lines, and one tool start for two calls of start.
    EXPECT_THAT(states, SizeIs(2));
    EXPECT_THAT(pluck(tool.starts("stream"), &LogTool::Start::arguments),
        ElementsAre(QStringList{"stream", "--style", "ndjson", "--predicate", predicate}));
}

TEST_F(SensorStream, AFloodLeavesABoundedBacklogThatEndsInTheTrueState)
{
    stream.start();
    tool.feedBytes(QByteArray(8 << 20, 'x') + '\n');
    tool.feedBytes(LogTool::line({listening}).repeated(40'000));
    tool.feed({filming});
    // Once this has gone into the pipes, what came before it has been read.
    tool.feedBytes(QByteArray(1 << 20, 'x'));
    ASSERT_TRUE(arrives({filming}));
    // Far fewer callbacks than the 40,000 lines fed, yet the last one is right: older states may
    // be skipped, the newest may not.
    EXPECT_LE(states.size(), 64U);
}

TEST_F(SensorStream, StartsTheToolAgainFiveSecondsAfterAFailedStartOrACrash)
{
    // Without the execute bit the tool cannot start. Tries at 0, 5 and 10 seconds fail, the bit is
    // back at 12, and the try at 15 succeeds.
    mac.files.setMode("/usr/bin/log", 0644);
    stream.start();
    mac.time.advance(12s);
    mac.files.setMode("/usr/bin/log", 0755);
    mac.time.advance(3s);
    ASSERT_TRUE(startedTimes(1));

    crashTool();
    // At 4.9 seconds the tool must still be down; the remaining 0.1 completes the pause.
    mac.time.advance(4.9s);
    EXPECT_FALSE(stream.isRunning());
    mac.time.advance(0.1s);
    tool.feed({filming});
    EXPECT_TRUE(arrives({filming}));
}

TEST_F(SensorStream, ARestartNeedsNoPauseAndLeavesTheNextCrashItsOwn)
{
    // The clock is never advanced here, so a start that waited for the five-second pause would not
    // happen.
    stream.start();
    ASSERT_TRUE(startedTimes(1));
    stream.restart();
    ASSERT_TRUE(startedTimes(2));

    // The crash must show as not running even after a restart, so the end of the replaced tool
    // must not be mistaken for it. The next restart then cuts the pause short.
    crashTool();
    stream.restart();
    ASSERT_TRUE(startedTimes(3));
}

TEST_F(SensorStream, StoppingEndsTheToolAndAllCallbacksForGood)
{
    stream.start();
    search();
    tool.feed({filming});
    // Makes sure that the state before it is already in the pipes, unread, when stop is called.
    tool.feedBytes(QByteArray(1 << 20, 'x'));
    stream.stop();
    EXPECT_TRUE(mac.waitUntil([&] { return !tool.isStreaming(); }));

    // After a stop, neither a restart nor an hour of timers may bring the tool back or deliver
    // what was still waiting.
    stream.restart();
    mac.time.advance(1h);
    EXPECT_FALSE(stream.isRunning());
    EXPECT_THAT(states, IsEmpty());
    EXPECT_THAT(answers, IsEmpty());
}

TEST_F(SensorStream, TheLastKnownStateIsTheNewestReadableMessageSinceBoot)
{
    EXPECT_EQ(lastKnownState(30s), std::nullopt);
    // The newest message has the prefix but no list, so the search goes back one line to filming
    // instead of giving up.
    tool.setPast(
        LogTool::line({listening}).repeated(1000) + LogTool::line({filming}) + LogTool::lineWithMessage(prefix + "?"));
    EXPECT_EQ(lastKnownState(3599s), State{filming});
    // The last line lacks its line break but is complete, so it counts and its empty state wins.
    tool.setPast(LogTool::line({listening}) + LogTool::line({}).chopped(1));
    EXPECT_EQ(lastKnownState(100'000s), State());

    const auto arguments = [](const char* span) {
        return QStringList{"show", "--last", span, "--style", "ndjson", "--predicate", predicate};
    };
    // The span is in whole minutes, rounded down: 3599 s gives 59m. It is at least one minute, so
    // 30 s gives 1m, and at most 480, so 100,000 s (1666 minutes) gives 480m.
    EXPECT_THAT(pluck(tool.starts("show"), &LogTool::Start::arguments),
        ElementsAre(arguments("1m"), arguments("59m"), arguments("480m")));
    EXPECT_THAT(states, IsEmpty());
    // An answered search must take its time limit with it.
    EXPECT_EQ(mac.time.timerCount(), 0U);
}

TEST_F(SensorStream, ASearchThatCannotStartOrNeverEndsAnswersNothing)
{
    // This tool starts but prints nothing and does not end, so only the search's own time limit
    // can bring the answer.
    mac.write("/usr/bin/log", "#!/bin/sh\nexec sleep 1000\n", 0755);
    search();
    mac.time.advance(1h);
    EXPECT_THAT(answers, ElementsAre(std::nullopt));

    // With no tool to start, the answer still has to come, once, and as nullopt.
    mac.files.remove("/usr/bin/log");
    search();
    mac.time.advance(1s);
    EXPECT_THAT(answers, ElementsAre(std::nullopt));
}

} // namespace halvorin::testing
