/*
 * Checks what Halvorin leaves behind when its history is erased or the app is uninstalled. Each
 * test first creates something to remove, runs the removal, and then looks at the simulated file
 * system, notifications and dialogs. Failures are forced as well, to see that they are reported
 * and not passed over.
 */
#include "AppTest.h"

#include <QWidget>

namespace halvorin::testing {
namespace {

using Erase = AppTest;

TEST_F(Erase, EmptiesTheHistoryWithdrawsNotificationsAndGoesOnWatching)
{
    start();
    addSession({Sensor::camera, "com.acme.call", "Call"}, now() - 10min, 5min);
    privacy.grant("com.acme.notes", TCCService::allFiles);
    tick();
    // Makes sure that there is something to withdraw, or the empty list further down would prove
    // nothing.
    ASSERT_THAT(mac.notifications.delivered, Not(IsEmpty()));

    EXPECT_TRUE(model().eraseHistory());
    EXPECT_EQ(model().tray().statusLine(), "All quiet");
    EXPECT_THAT(model().tray().timeline.rows, IsEmpty());
    EXPECT_THAT(mac.notifications.delivered, IsEmpty());

    privacy.grant("com.acme.other", TCCService::allFiles);
    tick();
    // Exactly one: the new grant is noticed, and the earlier one, still in force, is not reported
    // a second time.
    EXPECT_EQ(model().tray().toReview, 1);
    EXPECT_THAT(history().read(AppDatabase::coverage, QStringList{"2026-03-02"})["2026-03-02"], SizeIs(4));
}

TEST_F(Erase, AFailureIsReportedAndChangesNothing)
{
    addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), now());
    start();
    // The trigger aborts the deletion, so the alert that is still waiting afterwards shows that
    // the history was kept.
    refuse("DELETE ON alerts");

    EXPECT_FALSE(model().eraseHistory());
    EXPECT_EQ(model().tray().toReview, 1);
}

class Uninstall : public AppTest {
protected:
    const QString bundle = "/Applications/Halvorin.app";
    const QString caches = "/Users/me/Library/Caches/";
    const QString settings = "/Users/me/Library/Preferences/app.halvorin.Halvorin.json";
};

TEST_F(Uninstall, LeavesNothingOfHalvorinsAndAllOfOthers)
{
    mac.write(caches + "app.halvorin.Halvorin/cached", "");
    // Another app's cache beside Halvorin's own shows that the removal stops at the right folder.
    mac.write(caches + "com.acme.notes/cached", "");
    start().windows().open(Window::onboarding);
    model().windows().window(Window::onboarding)->move(30, 30);
    privacy.grant("com.acme.notes", TCCService::allFiles);
    tick();
    // The log stream must be seen running first, so that its end at the bottom of the test means
    // something.
    ASSERT_TRUE(mac.waitUntil([&] { return logTool.isStreaming(); }));

    model().uninstall();
    // Lets timers that outlive the removal fire, so that files written again by late work would be
    // found below.
    mac.time.advance(5min);

    EXPECT_EQ(desktop.lifecycle.exitStatus, 0);
    EXPECT_THAT(desktop.dialogs.alerts, IsEmpty());
    for (const QString& path : {bundle, dataFolder, settings, caches + "app.halvorin.Halvorin"})
        EXPECT_FALSE(mac.files.exists(MacText(path))) << path;
    EXPECT_TRUE(mac.files.exists(MacText(caches + "com.acme.notes/cached")));
    // The bundle is moved to the Trash and not deleted, unlike the data, settings and caches.
    EXPECT_TRUE(mac.files.exists("/Users/me/.Trash/Halvorin.app"));
    EXPECT_EQ(desktop.loginItemService.status(), LoginItemService::Status::notRegistered);
    EXPECT_THAT(mac.notifications.delivered, IsEmpty());
    EXPECT_TRUE(mac.waitUntil([&] { return !logTool.isStreaming(); }));
}

TEST_F(Uninstall, ABundleWithoutAnIdentifierTakesNobodysCachesWithIt)
{
    mac.installMainBundle({{"CFBundleIdentifier", ""}});
    mac.write(caches + "com.acme.notes/cached", "");

    start().uninstall();

    // The other app's file is the witness: it would vanish if the removal took in more of the
    // Caches folder than Halvorin's own part.
    EXPECT_TRUE(mac.files.exists(MacText(caches + "com.acme.notes/cached")));
}

TEST_F(Uninstall, ABundleThatStaysIsShown)
{
    // A plain file stands where the Trash folder belongs, so the bundle cannot be moved into it.
    mac.write("/Users/me/.Trash", "in the way");
    start().uninstall();

    ASSERT_THAT(desktop.dialogs.alerts,
        ElementsAre(Field(&Dialogs::Alert::message, "Halvorin's history and settings were removed")));
    EXPECT_FALSE(mac.files.exists(MacText(dataFolder)));
    EXPECT_FALSE(mac.files.exists(MacText(settings)));
    // The app waits for an answer to the dialog, and leaves only once a button is pressed.
    EXPECT_EQ(desktop.lifecycle.exitStatus, std::nullopt);

    desktop.dialogs.press("Show in Finder");
    EXPECT_THAT(desktop.opener.revealed, ElementsAre(bundle));
    EXPECT_EQ(desktop.lifecycle.exitStatus, 0);
}

TEST_F(Uninstall, AHistoryThatStaysIsNotPassedOffAsRemoved)
{
    // Removing the data folder is made to fail, and the dialog must then name that folder instead
    // of claiming success.
    files.refused = {dataFolder};
    start().uninstall();

    EXPECT_THAT(desktop.dialogs.alerts,
        ElementsAre(Dialogs::Alert{"Halvorin could not remove its history", dataFolder, {"Show in Finder", "Quit"}}));
    desktop.dialogs.press("Show in Finder");
    EXPECT_THAT(desktop.opener.revealed, ElementsAre(dataFolder));
    // Showing the folder also ends the app, with the same status as a complete removal.
    EXPECT_EQ(desktop.lifecycle.exitStatus, 0);
}

} // namespace
} // namespace halvorin::testing
