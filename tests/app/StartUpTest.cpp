/*
 * Starts the whole app model on a simulated Mac and checks what a launch leaves behind: tray text,
 * notices, windows, log lines, files and the `meta` rows of the history. Special conditions, such
 * as a damaged or locked history, are set up before `start`, because the model acts on them as it
 * comes up. Calling `start` again in one test is a relaunch over the same files and defaults,
 * which shows what has been stored and what lived only in the run.
 */
#include "AppTest.h"
#include "engine/Engine.h"

namespace halvorin::testing {
namespace {

using StartUp = AppTest;

TEST_F(StartUp, AHealthyMacIsWatchedAndQuiet)
{
    start();

    EXPECT_EQ(model().tray().statusLine(), "All quiet");
    EXPECT_THAT(model().tray().notices, IsEmpty());
    EXPECT_GT(model().engine()->catalog().version, 0);
    EXPECT_TRUE(model().loginItem().isEnabled());
    EXPECT_FALSE(model().windows().hasWindows());
}

TEST_F(StartUp, TheSensorsCountAsReadFromTheFirstStateTheyTell)
{
    start();
    const WeeklyReport report = model().buildWeeklyReport(monday, now()).value();
    EXPECT_EQ(report.coverage, "Watched the 1 day so far");
    EXPECT_THAT(report.headline, Not(HasText("could not read")));
}

TEST_F(StartUp, TheTerminationSignalEndsTheRunCleanly)
{
    start();
    // The mark reads "0" for as long as the run lasts and turns to "1" only on an orderly end, so
    // a run that just disappears leaves "0" behind.
    EXPECT_EQ(meta("clean_exit"), "0");

    desktop.lifecycle.sendTerminationSignal();

    EXPECT_TRUE(desktop.lifecycle.terminated);
    EXPECT_EQ(meta("clean_exit"), "1");
}

TEST_F(StartUp, TheSetupOpensAtStartAndOnReopenUntilItsWindowIsClosed)
{
    // The fixture marks the setup as done; emptying the defaults undoes that.
    mac.defaults.removeAll();
    start();
    ASSERT_TRUE(isOpen(Window::onboarding));

    // While the setup is open, a reopen request must not put the report in its place.
    desktop.singleInstance.reopenRequested.notify();
    EXPECT_FALSE(isOpen(Window::report));

    model().windows().close(Window::onboarding);
    desktop.singleInstance.reopenRequested.notify();
    EXPECT_TRUE(isOpen(Window::report));

    // Closing the window was enough to finish the setup, also for the next run.
    start();
    EXPECT_FALSE(isOpen(Window::onboarding));
}

TEST_F(StartUp, ASecondCopyCallsTheFirstForwardAndLeavesItsHistoryAlone)
{
    start().openAlertInReport(7);
    model().windows().close(Window::report);
    // A value that no run writes itself: had the second copy opened the history, a "0" or "1"
    // would stand here.
    history().write(AppDatabase::setMetaValue, "clean_exit", "untouched");

    // Shares `mac`, and so the lock file, but has a lifecycle of its own that shows which copy was
    // told to exit.
    TestDesktop secondDesktop(mac);
    const AppModel second(mac.platform(), secondDesktop.desktop(), views);

    EXPECT_EQ(secondDesktop.lifecycle.exitStatus, 0);
    EXPECT_EQ(meta("clean_exit"), "untouched");
    ASSERT_TRUE(mac.waitUntil([&] { return isOpen(Window::report); }));
    // The reopened report starts afresh, without the alert 7 that was asked for earlier.
    EXPECT_EQ(model().focusedAlertID(), std::nullopt);
    EXPECT_EQ(model().reportTarget(), AppModel::ReportTarget());
}

TEST_F(StartUp, ALockThatCannotBeTakenIsNoSecondCopy)
{
    // Writing a file below the lock's path makes the lock itself a folder, so taking it fails
    // although no other copy runs.
    mac.write(dataFolder + "/halvorin.lock/in-the-way", "");

    EXPECT_TRUE(start().engine());
    EXPECT_EQ(desktop.lifecycle.exitStatus, std::nullopt);
}

TEST_F(StartUp, ADamagedHistoryIsSetAsideAndToldOfUntilDismissed)
{
    // No database, but known bytes, so the check below can show that the file was moved aside
    // whole.
    const QByteArray garbage(4096, 'x');
    mac.write(historyFile, garbage);
    start();

    EXPECT_TRUE(model().engine());
    const QStringList setAside = mac.files.list(dataFolder)->filter("halvorin-damaged-");
    ASSERT_THAT(setAside, SizeIs(1));
    EXPECT_EQ(mac.bytes(dataFolder + '/' + setAside[0]), garbage);

    // The notice outlasts a restart, and so does its dismissal.
    ASSERT_THAT(start().tray().notices, ElementsAre(Says("history file was damaged")));
    model().dismissNotice(model().tray().notices[0].key);
    EXPECT_THAT(model().tray().notices, IsEmpty());
    EXPECT_THAT(start().tray().notices, IsEmpty());
}

TEST_F(StartUp, AHistoryThatCannotBeOpenedStaysAndNothingClaimsToWatch)
{
    auto holder = lockHistory();
    // With the setup not done, the reopen below would otherwise stop at the setup; without a
    // history it leads to the report.
    mac.defaults.removeAll();
    start();

    // A locked file is not a damaged one and must stay where it is.
    EXPECT_THAT(*mac.files.list(dataFolder), Not(Contains(HasText("damaged"))));
    EXPECT_THAT(mac.log.lines(), Contains(HasText("Could not open the history database: ")));
    const TrayState& tray = model().tray();
    EXPECT_EQ(tray.statusLine(), "Not watching");
    EXPECT_THAT(pluck(tray.tiles, &TrayState::Tile::value), Each("Unknown"));
    EXPECT_THAT(tray.notices, ElementsAre(Says("could not open or replace its history file")));
    EXPECT_THAT(model().sources(), ElementsAre(Field(&SourceStatus::working, false)));
    EXPECT_EQ(model().buildWeeklyReport(monday, monday + 1h), std::nullopt);
    EXPECT_EQ(model().watchingSinceText(), "");
    EXPECT_FALSE(model().eraseHistory());

    desktop.singleInstance.reopenRequested.notify();
    EXPECT_TRUE(isOpen(Window::report));

    // Held, so it is waited for, and watching starts once it is free, without a restart.
    EXPECT_THAT(tray.notices, ElementsAre(Says("Another program holds its history file. Halvorin waits until it")));
    mac.time.advance(1min);
    EXPECT_EQ(model().tray().statusLine(), "Not watching");
    holder.reset();
    mac.time.advance(1min);
    // The engine is null until a retry succeeds, so it is tested before it is asked.
    ASSERT_TRUE(mac.waitUntil([&] { return model().engine() && model().engine()->sensorsWorking(); }));
    mac.time.drain();
    EXPECT_EQ(model().tray().statusLine(), "All quiet");
    EXPECT_THAT(model().sources(), Contains(SourceStatus{"App permissions", "Working · read just now", true}));
    // Retries are silent: the failure is logged once, however often opening is tried.
    EXPECT_EQ(
        std::ranges::count_if(mac.log.lines(), [](const QString& line) { return line.contains("Could not open"); }), 1);
}

TEST_F(StartUp, ATestRunLeavesTheUsersDataAlone)
{
    desktop.lifecycle.testRun = true;
    start().refresh();

    EXPECT_FALSE(model().engine());
    // A test run still gives a report, unlike a history that cannot be opened, where the same call
    // gives nothing.
    EXPECT_TRUE(model().buildWeeklyReport(monday, monday + 1h));
    EXPECT_FALSE(mac.files.exists(MacText(dataFolder)));
    EXPECT_FALSE(model().loginItem().isEnabled());
    EXPECT_EQ(mac.time.timerCount(), 0u);
}

} // namespace
} // namespace halvorin::testing
