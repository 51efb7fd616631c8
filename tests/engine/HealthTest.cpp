/*
 * Checks that the engine keeps its history complete and free of doubles when reads are slow, the
 * clock jumps, the disk is full, the history is moved away or a run is killed. The tests change
 * the simulated Mac, let time pass and then compare the stored alerts, sessions and coverage with
 * the notifications posted. What can't be stored waits in memory and in a journal file, which a
 * later run takes over. Many tests restart the engine in the middle, since start kills the run
 * before it, and the history and the Mac outlive both runs.
 */
#include "EngineFixture.h"

namespace halvorin::testing {

namespace {

using namespace std::chrono;

class EngineHealth : public EngineFixture {
protected:
    /// Where what could not be stored waits.
    const QString journal = "/Users/me/Library/Application Support/Halvorin/halvorin-unsaved.json";

    // The text is the event's own date, so a test can read off which events pruning has left.
    void addEvent(Date date) { history.write(AppDatabase::insertEvent, "app", date, MacText(date.isoText()), false); }
    // Moves only the date, where pass and sleep let time go by. The engine has to tell these
    // apart.
    void setClock(Seconds by) { mac.time.setNow(now() + by); }

    /// Something new for each watcher that polls.
    void changeEverything()
    {
        // These lead to the alerts "permission", "startup" and "keyboard". The call to listen
        // replaces all taps set before it.
        privacy.grant(notes.bundleID, TCCService::allFiles);
        mac.addLaunchItem("com.acme.sync", {"/opt/sync"});
        listen({terminal});
    }

    std::vector<QString> alertTypes() const { return pluck(alerts(), &AlertRecord::type); }
};

TEST_F(EngineHealth, AppsWithADockIconAndAppsThatComeToTheFrontAreNoted)
{
    mac.startApp(500, notes);
    mac.startApp(501, terminal);
    // Pilot has no Dock icon and the next app has no bundle ID, so neither is noted at the start.
    // Pilot is noted once it comes to the front.
    mac.startApp(502, pilot, false);
    mac.startApp(503, {"", "Nameless"});
    mac.setSystem("frontmost", 501);
    start();
    const Date started = now();
    EXPECT_THAT(history.read(AppDatabase::allApps),
        ElementsAre(AppRecord{MacText(notes.bundleID), "Notes", MacText(notes.path()), started},
            AppRecord{MacText(terminal.bundleID), "Terminal", MacText(terminal.path()), started, started}));

    pass(1s);
    mac.setSystem("frontmost", 502);
    EXPECT_EQ(history.read(AppDatabase::app, MacText(pilot.bundleID)).value().lastForeground, now());
}

TEST_F(EngineHealth, WhileIdleOnlyTheHeartbeatIsWritten)
{
    mac.write("/usr/local/bin/quill", "", 0755);
    mac.startApp(600, terminal);
    mac.startProcess({.pid = 601, .parent = 600, .path = "/usr/local/bin/quill"});
    start();
    changeEverything();
    mac.setSystem("screenLocked", true);
    announce({{Sensor::camera, MacText(notes.bundleID), "Notes"}});
    // Lets the polls find the changes and store them, so that the count below starts from a
    // settled state with a camera session still open.
    pass(1min);

    const qint64 before = rowsWritten();
    changes = 0;
    pass(6min);
    // One row and one change a minute: the heartbeat.
    EXPECT_EQ(rowsWritten() - before, 6);
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(history.read(AppDatabase::metaDate, "heartbeat"), now());
    EXPECT_THAT(mac.log.lines(), IsEmpty());
}

TEST_F(EngineHealth, CoverageIsWrittenEachDayAndAgainAfterAnErase)
{
    const auto polled = UnorderedElementsAre("permissions", "startup", "keyboard");
    start();
    EXPECT_THAT(coveredToday(), polled);
    skip(24h);
    EXPECT_THAT(coveredToday(), polled);

    history.eraseHistory(now());
    // The erase also removes today's coverage. The engine is told, and writes it again within the
    // next 30 seconds instead of waiting for another day.
    engine->noteHistoryErased();
    pass(30s);
    EXPECT_THAT(coveredToday(), polled);
}

TEST_F(EngineHealth, ASlowReadMakesItsPollSkipFirings)
{
    start();
    const Date started = now();
    mac.time.setBackgroundDuration(25s);
    for (const Seconds appliedAt : {35s, 65s}) {
        // A read takes 25 seconds, so the one applied at 35 seconds began at 10, and the one
        // applied at 65 began at 40. Firings in between start no second read. Each pass ends 29
        // seconds after a read was applied, just before the next one can be.
        pass(started + appliedAt + 29s - now());
        EXPECT_EQ(engine->lastRead(Source::permissions), started + appliedAt);
    }
}

TEST_F(EngineHealth, StoppingEndsEverythingButTheReadUnderWay)
{
    start();
    mac.time.setBackgroundDuration(2s);
    changeEverything();
    // The permissions are read 10 seconds after the start and the read takes 2, so at 11 seconds
    // it is under way. Its result is still stored after the stop, but the other two watchers find
    // nothing any more.
    pass(11s);
    engine->stop();
    mac.startApp(500, pilot);
    mac.setSystem("frontmost", 500);
    pass(2min);
    EXPECT_THAT(alertTypes(), ElementsAre("permission"));
    EXPECT_THAT(events(pilot.bundleID), IsEmpty());
    EXPECT_EQ(mac.time.timerCount(), 0u);
    EXPECT_TRUE(mac.waitUntil([&] { return !logTool.isStreaming(); }));
}

TEST_F(EngineHealth, AReadThatOutlivesTheEngineIsDropped)
{
    start();
    mac.time.setBackgroundDuration(2s);
    changeEverything();
    pass(11s);
    // Here the engine itself is gone when the read ends, so the result has nowhere to go and must
    // not touch it.
    kill();
    pass(1min);
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(EngineHealth, OnlyALongPauseAfterACrashIsAGapAndItStaysUntilDismissed)
{
    // Starts the next run after a pause and gives the gap it reports. The first call can't be a
    // clean one, because there is no engine yet to mark.
    const auto restartAfter = [&](Seconds pause, bool cleanly) {
        if (cleanly)
            engine->markCleanExit();
        mac.time.sleep(pause);
        start();
        return engine->gap();
    };
    EXPECT_EQ(restartAfter(0s, false), std::nullopt);
    // Five minutes are still no gap; one second more is. After a clean exit even a week is none.
    EXPECT_EQ(restartAfter(300s, false), std::nullopt);
    EXPECT_EQ(restartAfter(weeks(1), true), std::nullopt);

    const Engine::Gap gap{now(), now() + 301s};
    EXPECT_EQ(restartAfter(301s, false), gap);
    // The clean restart brings no gap of its own, but the one not yet dismissed is kept over the
    // runs. The dismissal below is kept in the same way.
    EXPECT_EQ(restartAfter(1h, true), gap);

    engine->dismissGap();
    EXPECT_EQ(engine->gap(), std::nullopt);
    EXPECT_EQ(restartAfter(1h, true), std::nullopt);
}

TEST_F(EngineHealth, PruningKeepsWholeWeeksAndRunsEverySixHours)
{
    mac.time.setNow(utc("2026-03-05 10:00"));
    addEvent(utc("2026-02-01 23:59"));
    addEvent(utc("2026-02-02 00:00"));
    addEvent(utc("2026-02-23 00:00"));
    start();
    // The limit is moved back to the Monday of its week, so the event of Sunday 1 February goes
    // and the one from the first minute of Monday stays.
    EXPECT_THAT(events("app"), ElementsAre("2026-02-02T00:00:00Z", "2026-02-23T00:00:00Z"));

    // Seven days before 5 March is 26 February, and the Monday of that week is the 23rd, so that
    // event survives. The new setting takes effect only at the next pruning, which has not come
    // after exactly six hours.
    preferences.setHistoryDays(7);
    skip(6h);
    EXPECT_THAT(events("app"), SizeIs(2));
    pass(1min);
    EXPECT_THAT(events("app"), ElementsAre("2026-02-23T00:00:00Z"));
}

TEST_F(EngineHealth, AClockThatJumpsAheadHoldsPruningOffForADayEvenAcrossRuns)
{
    addEvent(now());
    start();
    // By the new clock the event is a year old and would be pruned at once. The jump is noticed a
    // minute later, and the next run still has to wait until 24 hours after that.
    setClock(days(365));
    pass(1min);
    start();
    skip(24h - 1min);
    EXPECT_THAT(events("app"), SizeIs(1));
    pass(1min);
    EXPECT_THAT(events("app"), IsEmpty());
}

TEST_F(EngineHealth, SleepAndSmallCorrectionsAreNoJumpAndSettingTheClockBackEndsOne)
{
    const auto markAfter = [&](Seconds change) {
        setClock(change);
        pass(1min);
        return history.read(AppDatabase::metaDate, "clock_jump_at");
    };
    start();
    mac.time.sleep(10h);
    // Ten hours of sleep and a change of one hour leave no mark, while two hours do.
    EXPECT_EQ(markAfter(1h), std::nullopt);
    // Worked out before the change: the mark holds the new clock's time at the next minute, when
    // the jump is noticed.
    const Date noticed = now() + 2h + 1min;
    EXPECT_EQ(markAfter(2h), noticed);

    addEvent(now() - days(100));
    // Going back clears the mark, so the event from 100 days ago is pruned without the day of
    // waiting.
    EXPECT_EQ(markAfter(-days(3)), std::nullopt);
    EXPECT_THAT(events("app"), IsEmpty()) << "pruning does not wait for the clock to catch up";
}

TEST_F(EngineHealth, AFullDiskIsReportedAndLosesNothingNotEvenWhatCameAndWent)
{
    start();
    // Takes the engine into a new day, so that today's coverage has to be stored as well once
    // there is room.
    mac.time.sleep(24h);
    setDiskFull(true);
    const Date filled = now();
    changeEverything();
    mac.setSystem("screenLocked", true);
    announce({{Sensor::mic, MacText(notes.bundleID), "Notes"},
        {Sensor::screen, "com.apple.screensharing.agent", "Sharing"}});
    pass(2min);
    // From here on all that happened is over. A fresh look at the Mac would find none of it, so
    // the alerts below can only come from what was kept.
    announce({});
    privacy.revoke(notes.bundleID, TCCService::allFiles);
    mac.files.remove("/Users/me/Library/LaunchAgents");
    listen({});
    pass(1min);
    // One failed heartbeat for each of the three minutes.
    EXPECT_EQ(engine->storageFailures(), 3);
    EXPECT_THAT(
        mac.log.lines(), Contains("Saving the heartbeat failed: attempt to write a readonly database").Times(3));
    // A notification waits until its alert is stored.
    EXPECT_THAT(mac.notifications.posted, IsEmpty());

    setDiskFull(false);
    pass(1min);
    EXPECT_EQ(engine->storageFailures(), 0);
    EXPECT_THAT(alertTypes(), ElementsAre("remote", "permission", "keyboard", "startup", "mic"));
    EXPECT_THAT(postedIdentifiers(), SizeIs(5));
    EXPECT_THAT(mac.notifications.withdrawn, SizeIs(2));
    EXPECT_EQ(alerts().back().body, "Notes listened for 2 minutes.");
    // The sessions end when the sensors stopped, not a minute later when they could be stored.
    EXPECT_THAT(pluck(sessions(), &SensorSession::ended), ElementsAre(filled + 2min, filled + 2min));
    EXPECT_THAT(coveredToday(), SizeIs(4));
}

TEST_F(EngineHealth, AHistoryMovedAwayIsWrittenNoMoreAndWhatCameMeanwhileIsStoredOnceItIsBack)
{
    const QString file = "/Users/me/Library/Application Support/Halvorin/halvorin.sqlite";
    const QString aside = file + ".moved";
    start();
    pass(1min);
    // A false result means that the move worked. An open SQLite connection could go on writing to
    // the moved file, so the engine has to notice the move itself.
    ASSERT_FALSE(mac.files.move(file, aside));
    changeEverything();
    announce({{Sensor::screen, "com.apple.screensharing.agent", "Sharing"}});
    pass(1min);
    announce({});
    EXPECT_TRUE(engine->failsToSave());
    EXPECT_EQ(engine->storageFailure(), WriteFailure::moved);
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_TRUE(mac.files.exists(MacText(journal)));
    EXPECT_THAT(mac.notifications.posted, IsEmpty());

    ASSERT_FALSE(mac.files.move(aside, file));
    pass(1min);
    EXPECT_FALSE(engine->failsToSave());
    EXPECT_THAT(alertTypes(), UnorderedElementsAre("remote", "permission", "startup", "keyboard"));
    EXPECT_THAT(postedIdentifiers(), SizeIs(4));
    ASSERT_THAT(sessions(), SizeIs(1));
    EXPECT_EQ(sessions()[0].ended, sessions()[0].started + 1min);
    EXPECT_FALSE(mac.files.exists(MacText(journal)));
}

TEST_F(EngineHealth, WhatCouldNotBeSavedWaitsInAJournalForALaterRunAndIsStoredOnce)
{
    start();
    pass(1min);
    setDiskFull(true);
    announce({{Sensor::screen, "com.apple.screensharing.agent", "Sharing"}});
    changeEverything();
    pass(2min);
    announce({});
    // Gone before the next run can read them again.
    privacy.revoke(notes.bundleID, TCCService::allFiles);
    mac.files.remove("/Users/me/Library/LaunchAgents");
    listen({});
    // The run ends cleanly but with writes still waiting, so the journal must be there for the
    // next one.
    engine->markCleanExit();
    ASSERT_TRUE(mac.files.exists(MacText(journal)));
    EXPECT_THAT(mac.notifications.posted, IsEmpty());

    setDiskFull(false);
    start();
    pass(1min);
    // One more run shows that the journal was used up and nothing is stored or posted twice.
    start();
    pass(1min);
    EXPECT_THAT(alertTypes(), UnorderedElementsAre("remote", "permission", "startup", "keyboard"));
    EXPECT_THAT(postedIdentifiers(), SizeIs(4));
    ASSERT_THAT(sessions(), SizeIs(1));
    EXPECT_EQ(sessions()[0].ended, sessions()[0].started + 2min);
    EXPECT_FALSE(mac.files.exists(MacText(journal)));
    EXPECT_EQ(engine->gap(), std::nullopt);
    EXPECT_EQ(engine->unsaved(), std::nullopt);
}

TEST_F(EngineHealth, AJournalStaysUntilAllThatItHoldsIsStoredAndStoringItAgainDoublesNothing)
{
    start();
    pass(1min);
    setDiskFull(true);
    announce({{Sensor::screen, "com.apple.screensharing.agent", "Sharing"}});
    pass(1s);
    announce({{Sensor::camera, MacText(notes.bundleID), "Notes"}});
    const Date sharingEnded = now();
    // Forty-five days are past the 30 after which an app counts as sleeping.
    mac.setLastUsed(notes.path(), now() - days(45));
    announce({{Sensor::camera, MacText(notes.bundleID), "Notes"}, {Sensor::mic, MacText(notes.bundleID), "Notes"}});
    pass(1min);
    kill();
    const auto written = mac.files.read(journal, Journal::largestFile);
    ASSERT_TRUE(written);
    ASSERT_THAT(Journal::decoded(*written).value().alerts, SizeIs(2));
    // Sessions still open at the kill are later ended at this time, the last that the journal
    // vouches for.
    const Date lastSeen = Journal::decoded(*written)->to;

    setDiskFull(false);
    kill();
    std::vector<std::optional<Journal::Contents>> duringTheStart;
    // Built by hand instead of with start, because onChange has to be in place before the engine
    // starts. It decodes the journal at every change for as long as the file exists.
    engine.emplace(history, catalog, preferences, mac.platform());
    engine->notifier = &notifier;
    engine->onChange = [&] {
        if (mac.files.exists(MacText(journal)))
            duringTheStart.push_back(Journal::decoded(*mac.files.read(journal, Journal::largestFile)));
    };
    engine->start();
    ASSERT_THAT(duringTheStart, Not(IsEmpty()));
    // If entries were removed before they are in the history, a kill in between would lose them.
    EXPECT_EQ(duringTheStart.front(), Journal::decoded(*written)) << "nothing is taken out of it before it is stored";
    EXPECT_FALSE(mac.files.exists(MacText(journal)));

    const auto stored = [&] { return std::tuple(alertKeys(), sessions(), postedIdentifiers()); };
    const auto once = stored();
    EXPECT_THAT(std::get<0>(once), SizeIs(2));
    EXPECT_THAT(std::get<2>(once), SizeIs(2));
    EXPECT_THAT(pluck(sessions(), &SensorSession::ended), ElementsAre(sharingEnded, lastSeen, lastSeen));
    // As if killed after storing all and before removing the file.
    kill();
    mac.write(journal, *written, 0600);
    start();
    // Keys, sessions and notifications are all compared, so a second storing may neither add a row
    // nor notify again.
    EXPECT_EQ(stored(), once);
    EXPECT_FALSE(mac.files.exists(MacText(journal)));
}

TEST_F(EngineHealth, AJournalThatCannotBeReadIsAdmittedAsUnsavedTime)
{
    for (const auto& [contents, why] : std::vector<std::pair<QByteArray, QString>>{
             {R"({"version":2,"to":"2026-03-02 09:00:00.000","alerts":[{"ty)", "it is cut short"},
             {QByteArray(Journal::largestFile + 1, ' '), "it is larger than"},
             {R"({"version":9,"to":"2099-01-01 00:00:00.000"})", "a newer version of Halvorin wrote it"},
         }) {
        start();
        // The run is killed after 30 seconds, before its next heartbeat, so the one from the start
        // stays the last.
        const Date lastHeartbeat = now();
        pass(30s);
        kill();
        // Dated later than this clock, as after the clock was set back.
        mac.write(journal, contents, 0600);
        pass(1h);
        start();
        // The span runs from the last heartbeat to this start. The date inside the journal is not
        // used, or the last case would reach to 2099.
        EXPECT_EQ(engine->unsaved(), Engine::Gap(lastHeartbeat, now())) << why;
        EXPECT_THAT(
            mac.log.lines(), Contains(::testing::Truly([&](const QString& line) { return line.contains(why); })));
        EXPECT_FALSE(mac.files.exists(MacText(journal)));
        engine->dismissUnsaved();
    }
}

TEST_F(EngineHealth, WhatAnOlderVersionRecordedBesideTheHistoryIsTakenOverOnceAndNotNotifiedAgain)
{
    start();
    pass(1min);
    kill();

    // The version before, which keeps a history of its own beside this version's.
    const QString beside = "/Users/me/Library/Application Support/Halvorin/halvorin-v5.sqlite";
    {
        auto writer = std::make_shared<DatabaseWriter>(mac.files.ownNativePath(beside));
        // Only the first five migrations are run, which gives this file the older layout.
        writer->migrate(std::span(AppDatabase::migrations).first(5));
        startOn(AppDatabase(writer));
        pass(1min);
        privacy.grant(notes.bundleID, TCCService::allFiles);
        announce({{Sensor::camera, MacText(notes.bundleID), "Notes"}});
        pass(1min);
        announce({});
        kill();
    }
    ASSERT_THAT(postedIdentifiers(), SizeIs(1));
    const QByteArray left = mac.bytes(beside);

    EXPECT_THAT(
        history.mergeOlderHistories(mac.files), ElementsAre(AppDatabase::Merged{"halvorin-v5.sqlite", 1, 1, 1}));
    // A second merge finds nothing new, and the older file is only read: its bytes stay the same.
    EXPECT_THAT(history.mergeOlderHistories(mac.files), IsEmpty());
    EXPECT_EQ(mac.bytes(beside), left);
    start();
    pass(1min);
    // The grant is still in force, so the new run sees it again. The alert taken over keeps it
    // from being stored or posted a second time.
    EXPECT_THAT(postedIdentifiers(), SizeIs(1));
    EXPECT_THAT(alertTypes(), ElementsAre("permission"));
    ASSERT_THAT(sessions(), SizeIs(1));
    EXPECT_EQ(sessions()[0].ended, sessions()[0].started + 1min);
}

/// The table whose writes fail. A kill at that write leaves the same state.
class HalfWrittenChange : public EngineHealth, public ::testing::WithParamInterface<std::string> {};

TEST_P(HalfWrittenChange, StillAlertsExactlyOnceInTheNextRun)
{
    start();
    setTableBroken(GetParam(), true);
    // Three changes are found while inserts into one table fail. Whichever step of storing a
    // change breaks, the next run must neither lose its alert nor repeat it.
    changeEverything();
    pass(30s);
    EXPECT_THAT(mac.log.lines(), Contains(::testing::Truly([](auto line) { return line.endsWith("failed: broken"); })));

    setTableBroken(GetParam(), false);
    start();
    pass(1min);
    EXPECT_THAT(alertTypes(), UnorderedElementsAre("permission", "startup", "keyboard"));
    EXPECT_THAT(postedIdentifiers(), SizeIs(3));
    EXPECT_THAT(events(notes.bundleID), SizeIs(2)) << "first seen, and the alert";
}

// Every table that storing a change may write to gets a run of its own, named after the table.
INSTANTIATE_TEST_SUITE_P(, HalfWrittenChange,
    ::testing::Values("alerts", "appEvents", "apps", "permissions", "loginItems", "keyboardApps"),
    [](const auto& info) { return info.param; });

} // namespace

} // namespace halvorin::testing
