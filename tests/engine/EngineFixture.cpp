/*
 * Runs a whole engine against a simulated Mac, and lets tests move its time, change what it sees
 * and read back what it stored. Methods that start, end or feed the log stream wait until the
 * effect is there, so a test can check right after the call. Faults are set on the history's own
 * write connection, so the engine meets them as failed writes.
 */
#include "EngineFixture.h"

namespace halvorin::testing {

EngineFixture::EngineFixture()
{
    catalog.apps = {{pilot.bundleID, pilot.name, "agent"}};
    catalog.cli = {
        {"quill", "Quill", "agent", {"quill"}, AICatalog::CLITool::MCPSource{"~/.quill.json", "json", "servers"}},
        {"anvil", "Anvil", "agent", {"anvil"}},
    };
    mac.install(notes);
    mac.install(terminal);
    mac.setEventTaps({});
}

void EngineFixture::startOn(const AppDatabase& database)
{
    kill();
    // Counted once the old run is gone. Starts add up over the runs, and the wait below expects
    // exactly one more.
    const size_t streams = logTool.starts("stream").size();
    engine.emplace(database, catalog, preferences, mac.platform());
    // Both are set before the start, which can already store alerts and report changes.
    engine->notifier = &notifier;
    engine->onChange = [this] { ++changes; };
    engine->start();
    waitForStreams(streams + 1);
}

void EngineFixture::kill()
{
    // Neither stop nor markCleanExit is called, so the next run finds no clean end.
    engine.reset();
    ASSERT_TRUE(mac.waitUntil([&] { return !logTool.isStreaming(); }));
}

void EngineFixture::skip(Seconds span)
{
    // The span must be at least a minute, or the sleep would be negative. Of 24 hours, 23 hours
    // and 59 minutes are slept through.
    mac.time.sleep(span - 1min);
    pass(1min);
}

void EngineFixture::announce(const std::vector<Attribution>& active)
{
    logTool.feed(active);
    // Both checks are needed: an unchanged set would match before the line was heard, and a line
    // heard at this same moment may stem from an earlier call.
    ASSERT_TRUE(mac.waitUntil([&] {
        const auto open = engine->tracker().open.keys();
        return engine->lastSensorLine() == now() && std::ranges::is_permutation(open, active);
    }));
}

void EngineFixture::waitForStreams(size_t count)
{
    ASSERT_TRUE(mac.waitUntil([&] { return logTool.starts("stream").size() == count; }));
}

void EngineFixture::listen(const std::vector<TestApp>& apps)
{
    constexpr quint64 keyDownAndUp = 0xC00;
    std::vector<EventTapList::Tap> taps;
    for (const TestApp& app : apps) {
        // The size is read before the tap is added, so the process IDs count up from 900.
        taps.push_back({ProcessID(900 + taps.size()), true, keyDownAndUp});
        mac.startApp(taps.back().pid, app, false);
    }
    mac.setEventTaps(taps);
}

void EngineFixture::setDiskFull(bool isFull)
{
    // SQLite then refuses writes on this connection, while reads still work.
    m_writer.executeScript(isFull ? "PRAGMA query_only = ON" : "PRAGMA query_only = OFF");
}

void EngineFixture::setTableBroken(const std::string& table, bool isBroken)
{
    // The trigger has one fixed name and stays until it is dropped, so one table must be mended
    // before another is broken.
    const std::string sql = isBroken
        ? "CREATE TRIGGER broken BEFORE INSERT ON " + table + " BEGIN SELECT RAISE(ABORT, 'broken'); END"
        : "DROP TRIGGER broken";
    m_writer.executeScript(sql.c_str());
}

qint64 EngineFixture::rowsWritten() const
{
    // SQLite counts from the opening of the connection, so only the difference of two readings
    // tells what a span of time wrote.
    return m_writer.fetchValue<qint64>("SELECT total_changes()").value();
}

std::vector<AlertRecord> EngineFixture::alerts() const
{
    auto found = history.read(AppDatabase::alerts, AppDatabase::AlertFilter());
    std::ranges::reverse(found);
    return found;
}

QStringList EngineFixture::alertTexts() const
{
    QStringList texts;
    for (const AlertRecord& alert : alerts())
        texts << raw(alert.title) << raw(alert.body) << raw(alert.detail);
    return texts;
}

std::vector<QString> EngineFixture::events(const QString& appKey) const
{
    std::vector<QString> texts;
    for (const AppEvent& event : history.read(AppDatabase::eventsOfApp, MacText(appKey), 100))
        texts.push_back(raw(event.text));
    std::ranges::reverse(texts);
    return texts;
}

std::vector<SensorSession> EngineFixture::sessions() const
{
    return history.read(AppDatabase::sessions, Date::distantPast(), Date::distantFuture());
}

QSet<QString> EngineFixture::coveredToday() const
{
    const QString today = AppDatabase::dayKey(now(), mac.time.calendar());
    return history.read(AppDatabase::coverage, QStringList{today}).value(today);
}

std::vector<QString> EngineFixture::postedIdentifiers() const
{
    return pluck(mac.notifications.posted, &NotificationCenter::Notification::identifier);
}

} // namespace halvorin::testing
