/*
 * Drives the real report window on top of the app's model, with a made-up history, clock and
 * desktop. Tests usually write history first and open the window after that, since what is written
 * later shows up only once the report gathers its week again. They then act through a User on that
 * window and check its texts, its controls or what reached the desktop. The same window serves
 * later openReport() calls, so one User lasts for a whole test. Which week opens depends on the
 * alerts: normally the last full one, but the current one if an alert in it waits for review.
 */
#include "ui/report/ReportWindow.h"

#include "app/support/TestHalvorin.h"
#include "ui/support/Heard.h"
#include "ui/support/User.h"
#include "ui/support/WorldNames.h"

namespace halvorin::testing {

namespace {

using Target = AppModel::ReportTarget::Kind;

/// It is Thursday 5 March, on a Mac that has been watched since 17 February.
class ReportWindowTest : public ::testing::Test, public TestHalvorin {
protected:
    // The watch begins on a Tuesday, which leaves three weeks to step through: 16 – 22 Feb, 23 Feb
    // – 1 Mar and the unfinished 2 – 8 Mar.
    ReportWindowTest()
    {
        views.report = [](AppModel& model) { return std::make_unique<ReportWindow>(model); };
        mac.time.setNow(now);
        setFirstRun(utc("2026-02-17 10:00"));
        addCoverage(utc("2026-02-17 10:00"), now);
    }

    // Dereferences the report window, so the model must have opened it before.
    User user() { return User(*model().windows().window(WindowManager::Kind::report)); }

    User open(Target target = Target::overview, const MacText& bundleID = {})
    {
        model().openReport(target, bundleID);
        return user();
    }

    // Writes to the history without refreshing the model, so a window that is already open does
    // not show the app yet.
    void noteApp(const TestApp& app)
    {
        history().write(AppDatabase::noteApp, MacText(app.bundleID), MacText(app.name),
            std::optional(MacText(app.path())), true, now);
    }

    // The identifier keeps the capital of the name: "Notes" gives com.acme.Notes, which is not the
    // com.acme.notes of the fixture's own app.
    AlertRecord addAlertAbout(const QString& name, Date created, AlertState state = AlertState::new_)
    {
        return addAlert(draft(AlertType::sleeper, "com.acme." + MacText(name), MacText(name)), created, state);
    }

    const Date now = utc("2026-03-05 12:00");
    const TestApp notes{"com.acme.notes", "Notes"};
    const TestApp meet{"com.acme.meet", "Meet"};
};

TEST_F(ReportWindowTest, StepsThroughTheKeptWeeksAndComesBackWhenAskedForAgain)
{
    User user = open();
    EXPECT_TRUE(user.sees("23 Feb – 1 Mar"));
    // The week's caption changes its width, and the button must not move with it, so that repeated
    // clicks land on it.
    const QRect previous = user.control("Previous week").rect;
    user.click("Activity");
    user.click("Previous week");
    EXPECT_TRUE(user.sees("16 – 22 Feb"));
    EXPECT_EQ(user.control("Previous week").rect, previous);
    // The watch began in this week, so there is none before it.
    EXPECT_FALSE(user.control("Previous week").enabled);
    EXPECT_TRUE(user.control("Activity").selected);

    user.click("Next week");
    user.click("Next week");
    EXPECT_TRUE(user.sees("2 – 8 Mar"));
    EXPECT_FALSE(user.control("Next week").enabled);

    // Without a target, the call returns to the week the report opens on by default but keeps the
    // section that was chosen.
    model().openReport();
    EXPECT_TRUE(user.sees("23 Feb – 1 Mar"));
    EXPECT_TRUE(user.control("Activity").selected);
}

TEST_F(ReportWindowTest, TheWeekStaysWhileItsAlertsComeAndGo)
{
    const AlertRecord alert = addAlertAbout("Notes", now - 1h);
    User user = open();
    user.click(raw(alert.title));
    user.click("It's fine");
    // With its alert answered, this week would no longer be the one to open on. It changes when
    // the report is asked for again, not under the reader's hands.
    EXPECT_TRUE(user.sees("2 – 8 Mar"));

    model().openReport();
    EXPECT_TRUE(user.sees("23 Feb – 1 Mar"));
    // The reverse case: a new alert makes the current week the default, but a refresh alone does
    // not switch to it.
    addAlertAbout("Meet", now);
    model().refresh();
    EXPECT_TRUE(user.sees("23 Feb – 1 Mar"));
}

TEST_F(ReportWindowTest, EveryLinkShowsItsPlaceAlsoWhenItIsRepeated)
{
    std::vector<AlertRecord> alerts;
    for (int i = 0; i < 60; ++i)
        alerts.push_back(addAlertAbout("App" + QString::number(i), now - i * 1min));
    User user = open();
    // Follows the link to the same alert each time, and tells whether its row is open and lies
    // wholly in a band from 300 to 550 down the window.
    const auto linkShowsAlert = [&] {
        model().openAlertInReport(*alerts[40].id);
        const Control row = user.control("An alert about App40");
        return row.expanded && QRect(0, 300, 1048, 250).contains(row.rect);
    };

    user.click("Activity");
    EXPECT_TRUE(linkShowsAlert());
    // Opens another row in between, so that following the same link again has something to
    // restore.
    user.click("An alert about App0");
    EXPECT_TRUE(linkShowsAlert());
    // One step back reaches Activity, so the repeated link and the opened row added no steps of
    // their own.
    user.click("Back");
    EXPECT_TRUE(user.control("Activity").selected);

    // The second round asks for the same target after the user has moved away, which must work
    // like the first.
    for (int round = 0; round < 2; ++round) {
        model().openReport(Target::permissions);
        EXPECT_TRUE(user.control("Permissions").selected) << round;
        user.click("Overview");
    }
}

TEST_F(ReportWindowTest, TabReachesANamedControlAfterAnotherInEverySection)
{
    // The app and the alert give the sections rows to stop at.
    noteApp(notes);
    addAlertAbout("Notes", now - 1h);
    User user = open();
    for (const char* section : {"Overview", "Alerts", "Activity", "AI apps", "Apps", "Permissions"}) {
        user.click(section);
        // The sidebar's sections are one stop, whose arrow keys move the choice.
        EXPECT_THAT(user.tabRound(), namedStops(4)) << section;
    }
}

TEST_F(ReportWindowTest, OpensOnAnAlertInItsWeekWithItsRowOpenAndInView)
{
    std::vector<AlertRecord> alerts;
    // All 60 alerts fall on 18 February, so the report has to open on that week instead of its
    // default one.
    for (int i = 0; i < 60; ++i)
        alerts.push_back(addAlertAbout("App" + QString::number(i), utc("2026-02-18 10:00") + i * 1min));
    model().openAlertInReport(*alerts[20].id);
    // The name being declared hides the fixture's user() from its own initializer, hence this->.
    User user = this->user();

    EXPECT_TRUE(user.sees("16 – 22 Feb"));
    EXPECT_TRUE(user.control("Alerts, 60 to review").selected);
    const Control row = user.control("An alert about App20");
    EXPECT_TRUE(row.expanded);
    EXPECT_TRUE(QRect(0, 300, 1048, 250).contains(row.rect)) << row.rect.top();
    EXPECT_FALSE(user.sees("An alert about App59"));

    // The link opened this row once. A refresh must not apply it again and undo the user's closing
    // it.
    user.click("An alert about App20");
    model().refresh();
    EXPECT_FALSE(user.control("An alert about App20").expanded);
}

TEST_F(ReportWindowTest, AHostileNameReadsWholeAndInItsPlace)
{
    int number = 0;
    // The running number gives each alert an app of its own, whatever its name looks like.
    for (const auto& [name, seen, turns] : hostileNames)
        addAlert(screenRecordingDraft(MacText("com.acme." + QString::number(++number)), MacText(name)), now - 1h);
    User user = open(Target::alerts);
    for (const auto& [name, seen, turns] : hostileNames) {
        const QString title = seen + " got Screen Recording";
        user.click(title);
        EXPECT_TRUE(user.sees(seen + " can now record your screen.")) << seen;
        // Closes the row again, so the next name is checked with this one folded away.
        user.click(title);
    }
}

TEST_F(ReportWindowTest, ACopiedIdentifierNeitherTurnsNorBreaksWhereItIsPasted)
{
    // The identifier holds the hostile text here, while the plain name "App 1" and so on lets the
    // test find the row. Both loops run in the same order, so the numbers match.
    for (int number = 1; const HostileName& hostile : hostileNames)
        noteApp({"com.acme." + hostile.name, "App " + QString::number(number++)});
    User user = open(Target::apps);
    for (int number = 1; const HostileName& hostile : hostileNames) {
        user.rightClick("App " + QString::number(number++));
        user.click("Copy identifier");
        EXPECT_EQ(desktop.pasteboard.text, "com.acme." + hostile.seen);
    }
}

TEST_F(ReportWindowTest, AnAnsweredAlertMovesBetweenTheGroups)
{
    addAlertAbout("Muted", now - 2h, AlertState::muted);
    const AlertRecord alert = addAlert(draft(AlertType::remote, MacText(meet.bundleID), MacText(meet.name)), now - 1h);
    User user = open(Target::alerts);
    // Reads the text just before the alert's title, which is the group's heading as long as the
    // alert is the first in its group. If the title is missing, the index falls out of range and
    // value() gives an empty string, so the check fails without a crash.
    const auto groupOfAlert = [&] {
        const QStringList texts = user.texts();
        return texts.value(texts.indexOf(raw(alert.title)) - 1);
    };
    EXPECT_EQ(groupOfAlert(), "To review · 1");
    EXPECT_TRUE(user.sees("Not notified this week: these alert types are switched off"));

    user.click(raw(alert.title));
    user.click("It's fine");
    EXPECT_EQ(groupOfAlert(), "Marked as fine · 1");
    // The count covers the week's alerts, the muted one included, and no longer says that any wait
    // for review.
    EXPECT_TRUE(user.sees("Alerts, 2"));
    user.click("Back to review");
    user.click("Mark as reviewed");
    EXPECT_EQ(groupOfAlert(), "Reviewed this week");

    user.click("Do not alert for this app");
    EXPECT_TRUE(history().isRemoteQuiet(MacText(meet.bundleID)));
    user.click("Alert me again");
    EXPECT_FALSE(history().isRemoteQuiet(MacText(meet.bundleID)));
}

TEST_F(ReportWindowTest, ATileNarrowsActivityAndEveryMoveCanBeUndone)
{
    noteApp(meet);
    // Both sessions lie in the week that opens by default. The camera's belongs to Meet and the
    // microphone's to Notes, so the filter for the camera has to hide Notes.
    addSession({Sensor::camera, MacText(meet.bundleID), MacText(meet.name)}, utc("2026-02-24 10:00"), 10min);
    addSession({Sensor::mic, MacText(notes.bundleID), MacText(notes.name)}, utc("2026-02-25 10:00"), 5min);
    User user = open();
    EXPECT_FALSE(user.control("Back").enabled);

    user.click("Camera");
    EXPECT_TRUE(user.sees("Showing only the camera"));
    EXPECT_FALSE(user.sees("Notes"));
    user.click("Show everything");
    EXPECT_TRUE(user.sees("Notes"));
    user.click("Meet");
    EXPECT_TRUE(user.sees("All apps"));

    // The steps so far are Overview, camera only, everything, Meet. Back leads to everything, then
    // the keys lead to camera only and to the Overview. One step forward is camera only again,
    // with two more still ahead.
    user.click("Back");
    user.press(Qt::CTRL | Qt::Key_BracketLeft);
    EXPECT_TRUE(user.sees("Showing only the camera"));
    user.press(Qt::CTRL | Qt::Key_BracketLeft);
    EXPECT_TRUE(user.sees("Your Mac's week"));
    user.press(Qt::CTRL | Qt::Key_BracketRight);
    EXPECT_TRUE(user.sees("Showing only the camera"));
    EXPECT_TRUE(user.control("Forward").enabled);
    EXPECT_EQ(user.tooltip("Forward"), "Forward (Ctrl+])");
}

TEST_F(ReportWindowTest, TheAppListKeepsItsFilterAcrossPagesAndRefreshes)
{
    noteApp(notes);
    noteApp(meet);
    User user = open(Target::apps);
    user.click("Filter apps");
    user.type("OT");
    addAlertAbout("Other", now);
    model().refresh();
    // Typed without another click, so it arrives only if the refresh left the focus and the text
    // alone. "OTe" then matches Notes, whatever the case, but not Meet.
    user.type("e");
    EXPECT_FALSE(user.sees("Meet"));

    user.click("Notes");
    EXPECT_FALSE(user.sees("Filter apps"));
    user.press(Qt::Key_Escape);
    // The filter comes back exactly as it was typed, not in a folded case.
    EXPECT_EQ(user.control("Filter apps").value, "OTe");

    for (const auto& [item, copied] : {std::pair("Copy name", notes.name), {"Copy identifier", notes.bundleID}}) {
        user.rightClick("Notes");
        user.click(item);
        EXPECT_EQ(desktop.pasteboard.text, copied);
    }
    user.rightClick("Notes");
    user.click("Show in Finder");
    EXPECT_THAT(desktop.opener.revealed, ElementsAre(notes.path()));

    user.click("Filter apps");
    // Adds to the text that is there, so that even Notes stops matching.
    user.type("x");
    EXPECT_TRUE(user.sees("No app matches the filter."));
}

TEST_F(ReportWindowTest, TheKeyboardKeepsItsPlaceAsAnAlertIsAnsweredAndAnAppIsVisited)
{
    const AlertRecord first = addAlertAbout("Notes", now - 2h);
    addAlertAbout("Meet", now - 1h);
    Heard heard;
    User user = open(Target::alerts);
    // Presses Tab until the focus reaches a control whose name begins with `name`, and gives up
    // after 40 stops. A failed ASSERT leaves this lambda only; the test itself goes on.
    const auto tabTo = [&](const QString& name) {
        for (int stop = 0; stop < 40 && !user.focused().startsWith(name); ++stop)
            user.press(Qt::Key_Tab);
        ASSERT_TRUE(user.focused().startsWith(name)) << user.focused();
    };

    tabTo(raw(first.title));
    // Drops what was announced so far, so the next take() holds just what the key causes.
    heard.take();
    user.press(Qt::Key_Space);
    EXPECT_THAT(heard.take(), Contains("ObjectShow expanded"));

    // The row moves to the other list and takes the focus along, which says where it now stands.
    for (const auto& [answer, status] : {std::pair("It's fine", "Marked as fine"), {"Back to review", "To review"}}) {
        tabTo(answer);
        user.press(Qt::Key_Space);
        EXPECT_TRUE(user.focused().startsWith(raw(first.title))) << user.focused();
        EXPECT_TRUE(user.focused().endsWith(status)) << user.focused();
    }

    noteApp(notes);
    noteApp(meet);
    model().openReport(Target::apps);
    user.click("Filter apps");
    heard.take();
    // The first letter matches Notes and Meet, the second leaves Meet with its "ee". Each change
    // of the count is announced once.
    user.type("e");
    user.type("e");
    EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow 2 apps", "ObjectShow 1 app"));
    user.type("x");
    EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow No app matches the filter."));
    // Three letters were typed, so three presses empty the filter and bring Notes back for the Tab
    // key to reach.
    user.press(Qt::Key_Backspace);
    user.press(Qt::Key_Backspace);
    user.press(Qt::Key_Backspace);

    tabTo("Notes");
    user.press(Qt::Key_Space);
    EXPECT_TRUE(user.sees("All apps"));
    EXPECT_TRUE(user.focused().startsWith("Notes")) << user.focused();
    // Going back must return the focus to the row the page was opened from, not to the start of
    // the list.
    user.press(Qt::Key_Escape);
    EXPECT_FALSE(user.sees("All apps"));
    EXPECT_TRUE(user.focused().startsWith("Notes")) << user.focused();
}

TEST_F(ReportWindowTest, AnAppsPageListsAllItsChangesAndLeadsToItsAlert)
{
    noteApp(notes);
    // One event an hour, so Event 12 is the oldest, and reaching it shows that the list of changes
    // is not cut short.
    for (int i = 1; i <= 12; ++i)
        history().write(AppDatabase::insertEvent, MacText(notes.bundleID), now - i * 1h,
            MacText("Event " + QString::number(i)), false);
    const AlertRecord alert = addAlert(draft(AlertType::sleeper, MacText(notes.bundleID), MacText(notes.name)), now);

    User user = open(Target::app, "com.acme.unknown");
    EXPECT_TRUE(user.sees("Halvorin has nothing recorded about this app yet."));
    // The window is already open on the unknown app, and the same call moves it to one with a
    // record.
    model().openReport(Target::app, MacText(notes.bundleID));
    user.scrollTo("Event 12");
    user.click("Review this change");
    EXPECT_TRUE(user.control(raw(alert.title)).expanded);
}

TEST_F(ReportWindowTest, PermissionsLeadToSystemSettingsAndToTheApp)
{
    mac.install(notes);
    privacy.grant(notes.bundleID, TCCService::allFiles);
    User user = open(Target::permissions);
    user.click("Open System Settings");
    EXPECT_THAT(desktop.opener.opened, ElementsAre(settingsURL(TCCService::allFiles)));
    user.click("Notes");
    EXPECT_TRUE(user.sees("All apps"));
}

TEST_F(ReportWindowTest, GathersTheWeekOnlyWhenTheModelOrTheWeekChanges)
{
    User user = open(Target::apps);
    // Written after the week was gathered. Filtering and moving between sections must not read the
    // history again, so the app stays out of sight.
    noteApp(notes);
    user.click("Filter apps");
    user.type("no");
    user.click("Overview");
    user.click("Back");
    EXPECT_TRUE(user.sees("No apps recorded yet."));

    // Another week has to be gathered anew, which brings the app in. The filter "no" may still be
    // on, but it matches Notes.
    user.click("Previous week");
    EXPECT_TRUE(user.sees("Notes"));
}

TEST_F(ReportWindowTest, ExportsTheWeekThatIsShownAndSaysWhenItCannot)
{
    User user = open();
    const auto exportBy = [&](const QString& item) {
        user.click("Export");
        user.click(item);
    };
    const auto failures = [&] { return user.texts().filter("The PDF could not be saved: "); };
    user.click("Previous week");
    exportBy("Copy summary");
    EXPECT_TRUE(desktop.pasteboard.text.startsWith("Halvorin · 16 – 22 February 2026\n")) << desktop.pasteboard.text;

    // A plain file stands where the save path needs a folder, so saving below it fails with "Not a
    // directory".
    mac.write("/Users/me/file", "");
    exportBy("Save as PDF…");
    desktop.dialogs.saveAs("/Users/me/file/week.pdf");
    EXPECT_THAT(failures(), ElementsAre("The PDF could not be saved: Not a directory"));
    // The failure is told within the report, not in a dialog on top of it.
    EXPECT_THAT(desktop.dialogs.alerts, IsEmpty());
    user.click("Dismiss");
    EXPECT_THAT(failures(), IsEmpty());

    // Fails once more without dismissing the note, to show that a later save that succeeds takes
    // the note away.
    exportBy("Save as PDF…");
    desktop.dialogs.saveAs("/Users/me/file/week.pdf");
    exportBy("Save as PDF…");
    desktop.dialogs.saveAs("/Users/me/week.pdf");
    EXPECT_THAT(failures(), IsEmpty());
    EXPECT_TRUE(mac.bytes("/Users/me/week.pdf").startsWith("%PDF"));
    EXPECT_EQ(desktop.dialogs.savePanels.back().suggestedName, "Halvorin 16 – 22 Feb.pdf");
}

TEST_F(ReportWindowTest, UnfinishedSetupAndFeedbackAreOneClickAway)
{
    // Refusing this database leaves the setup unfinished. It has to happen before the window
    // opens, so that it offers "Set up".
    files.refused.append(PrivacyDatabases::systemPath);
    User user = open();
    user.click("Beta · Send feedback");
    // value(0) gives an empty string if nothing was opened, so the check fails without a crash.
    EXPECT_TRUE(desktop.opener.opened.value(0).startsWith("mailto:feedback@halvorin.example?"));
    user.click("Set up");
    EXPECT_TRUE(model().windows().window(WindowManager::Kind::onboarding));
}

// Stands apart from the fixture, whose constructor records a first run and coverage, because here
// the history must be locked before the app gets to it.
TEST(ReportWindow, WithoutAHistoryItOnlySaysWhy)
{
    TestHalvorin halvorin;
    const QString folder = "/Users/me/Library/Application Support/Halvorin";
    halvorin.mac.files.createFolder(folder, 0700);
    // Another program holds the history locked.
    Connection holder(halvorin.mac.files.nativePath(folder + "/halvorin.sqlite"), Connection::Access::readWrite, 0s);
    // The transaction is left open on purpose: the lock lasts as long as `holder`, which must
    // therefore outlive the window.
    holder.executeScript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE held (x)");
    ReportWindow window(halvorin.model());
    // The message is the window's one and only text, so neither the sections nor the week's
    // buttons are shown.
    EXPECT_THAT(User(window).texts(),
        ElementsAre("Halvorin could not open or replace its history file, so there is no report.\n"
                    "Another program holds its history file. Halvorin waits until it lets go."));
}

} // namespace

} // namespace halvorin::testing
