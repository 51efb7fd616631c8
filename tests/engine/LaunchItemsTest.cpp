/*
 * Writes, changes and removes launchd property lists on a simulated Mac and checks how the
 * engine's scan turns them into stored items and alerts. The helper run writes one item under a
 * fixed label and lets 30 seconds pass, so calling it again with another program is a change to
 * the same item. Items found at the first scan are baseline; later ones alert, a removal resolves
 * their alerts, and a return can reopen one.
 */
#include "EngineFixture.h"

namespace halvorin::testing {

namespace {

class LaunchItemWatcher : public EngineFixture {
protected:
    /// Writes the item, and lets the next scan find it.
    void run(const QString& program)
    {
        mac.addLaunchItem("com.acme.sync", {program});
        pass(30s);
    }

    std::vector<LoginItemRecord> items() const { return history.read(AppDatabase::activeLoginItems); }

    const QString folder = "/Users/me/Library/LaunchAgents";
    const QString file = folder + "/com.acme.sync.plist";
};

TEST_F(LaunchItemWatcher, AnAppsNewOrChangedItemAlertsOnce)
{
    // Present before the start, so it is stored as baseline and raises no alert.
    mac.addLaunchItem("com.acme.old", {"/opt/old"}, "/Library/LaunchDaemons");
    start();
    run(notes.executable());
    // The longer path still lies inside the Notes bundle, so the change is credited to Notes.
    run(notes.executable() + "2");
    pass(1min);

    // The note stops before its full stop, so that the second text can add the 2 of the changed
    // program ahead of it.
    const QString note = " The file is " + file + ". It runs /Applications/Notes.app/Contents/MacOS/Notes";
    EXPECT_THAT(alertTexts(),
        ElementsAre("Notes will start at login", "It added a background item that runs even when it is closed.",
            "added a background item that runs even when it is closed." + note + ".",
            "Notes changed what it starts at login", "Its background item now runs something else.",
            "changed its background item, which now runs something else." + note + "2."));
    EXPECT_EQ(alertKeys().at(0), MacText("startup|" + file + "|" + notes.executable()));
    EXPECT_EQ(alerts().at(0).settingsURL, "x-apple.systempreferences:com.apple.LoginItems-Settings.extension");
    EXPECT_THAT(postedIdentifiers(), ElementsAre("alert-1", "alert-2"));
    EXPECT_THAT(pluck(items(), &LoginItemRecord::baseline), ElementsAre(true, false));
}

TEST_F(LaunchItemWatcher, AnItemWithoutAnAppIsNamedByItsLabel)
{
    start();
    // With no program there is nothing to match to an app, and the detail has no sentence on what
    // the item runs. The program that run adds afterwards counts as a change.
    mac.addLaunchItem("com.acme.sync", {});
    pass(30s);
    run("/opt/sync");

    const QString noMatch = "Halvorin could not match it to an app.";
    EXPECT_THAT(alertTexts(),
        ElementsAre("A new background item will start at login", "Its name is com.acme.sync. " + noMatch,
            "is a new background item that starts at login. " + noMatch + " The file is " + file + ".",
            "A background item changed what it starts", "Its name is com.acme.sync. " + noMatch,
            "is a background item that now starts something else at login. " + noMatch + " The file is " + file
                + ". It runs /opt/sync."));
}

TEST_F(LaunchItemWatcher, AProgramThatIsOnlyLearntOrUpdatedIsNoNews)
{
    // The stored record holds no program, and the baseline is marked as taken, so the first scan
    // merely fills the program in. The step from sync-1.2.3 to sync-1.2.4 changes nothing but the
    // number in the path, which counts as an update.
    history.write(AppDatabase::saveLoginItem, LoginItemRecord{MacText(file), "com.acme.sync", "Sync", now()});
    history.setBaseline("startup", now());
    mac.addLaunchItem("com.acme.sync", {"/opt/sync-1.2.3/run"});
    start();
    run("/opt/sync-1.2.4/run");
    EXPECT_THAT(pluck(items(), &LoginItemRecord::program), ElementsAre("/opt/sync-1.2.4/run"));
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(LaunchItemWatcher, RemovalResolvesAllItsAlertsAndAReturnReopensTheOneThatHolds)
{
    start();
    run("/opt/first");
    run("/opt/second");
    mac.files.remove(file);
    pass(30s);
    const Date removed = now();
    EXPECT_THAT(items(), IsEmpty());
    EXPECT_THAT(mac.notifications.delivered, IsEmpty());

    // The item comes back with the program of the second alert, so that alert loses its resolved
    // date while the one for /opt/first keeps it. The item itself starts afresh with a new
    // firstSeen, and nothing is posted again.
    run("/opt/second");
    EXPECT_THAT(pluck(items(), &LoginItemRecord::firstSeen), ElementsAre(now()));
    EXPECT_THAT(pluck(alerts(), &AlertRecord::resolvedAt), ElementsAre(removed, std::nullopt));
    EXPECT_THAT(pluck(alerts(), &AlertRecord::state), Each("reviewed"));
    EXPECT_THAT(mac.notifications.delivered, IsEmpty());
}

TEST_F(LaunchItemWatcher, WhatCannotBeReadIsNotGone)
{
    start();
    run("/opt/sync");
    // A file that is there but cannot be parsed keeps its item, and the scan still counts as
    // whole.
    mac.write(file, "half written");
    pass(30s);
    const Date lastWholeScan = now();

    mac.files.remove(folder);
    // A plain file in the folder's place makes the listing fail. The other folder is still scanned
    // and its new item stored, but the missing listing neither removes the known item nor counts
    // as a reading.
    mac.write(folder, "no folder, so it cannot be listed");
    mac.addLaunchItem("com.acme.other", {"/opt/other"}, "/Library/LaunchAgents");
    pass(30s);
    EXPECT_THAT(pluck(items(), &LoginItemRecord::label), ElementsAre("com.acme.sync", "com.acme.other"));
    EXPECT_EQ(engine->lastRead(Source::startup), lastWholeScan);
}

} // namespace

} // namespace halvorin::testing
