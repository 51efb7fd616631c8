/*
 * Drives the app's model on a simulated Mac and checks what the tray, its notices and the rows of
 * sources tell the user, above all when something cannot be read or saved. The tests set up the
 * Mac, call start(), then change something and let it through by moving the clock, draining queued
 * work or refreshing; what they read before that step is still the old state. Time is simulated,
 * so the waits in the tests are exact, and texts such as "2 minutes ago" follow from them.
 */
#include "AppTest.h"
#include "engine/Engine.h"
#include "support/FileSizeLimit.h"

#include <QUrlQuery>

namespace halvorin::testing {
namespace {

using Action = TrayState::Notice::Action;
using Tile = TrayState::Tile;

class Refresh : public AppTest {
protected:
    const TrayState& tray() { return model().tray(); }
    // The kind's number is the index, so the tray's tiles have to stand in the order of
    // Tile::Kind.
    Tile tile(Tile::Kind kind) { return tray().tiles[size_t(kind)]; }

    SourceStatus row(const QString& label)
    {
        // A label that is not listed gives a default SourceStatus, so a missing row shows up as a
        // failed comparison and not as a read past the end.
        const auto found = std::ranges::find(model().sources(), label, &SourceStatus::label);
        return found == model().sources().end() ? SourceStatus() : *found;
    }

    // Holds the tray to exactly one notice, so a second failure elsewhere fails the test too. The
    // label in the expected status also picks the row to compare it with.
    void expectOnlyFailure(const QString& notice, const SourceStatus& status)
    {
        EXPECT_EQ(tray().statusLine(), "Partly watching");
        EXPECT_THAT(tray().notices, ElementsAre(Says(notice)));
        EXPECT_EQ(tray().baselineSummary, std::nullopt);
        EXPECT_EQ(row(status.label), status);
    }
};

TEST_F(Refresh, TheTrayShowsWhoUsesWhatAsSoonAsTheEngineKnows)
{
    mac.startApp(300, {"com.acme.keys", "Keys"});
    mac.setEventTaps({{300, true, 3072}});
    start();
    // The expected order below, Zed before beta, is neither the order given here nor that of the
    // bundle IDs.
    useSensors({{Sensor::mic, "com.acme.b", "beta"}, {Sensor::mic, "com.acme.z", "Zed"},
        {Sensor::screen, "com.apple.screensharing.agent", "Screen Sharing"}});

    EXPECT_EQ(tile(Tile::Kind::camera), (Tile{Tile::Kind::camera, "Off"}));
    // U+2068 and U+2069 isolate a name's text direction, so a name written from right to left
    // cannot reorder the words around it.
    const auto shown = [](const char* name) { return "\u2068" + QString(name) + "\u2069"; };
    EXPECT_EQ(tile(Tile::Kind::mic), (Tile{Tile::Kind::mic, "2 apps", true, {shown("Zed"), shown("beta")}}));
    EXPECT_EQ(tile(Tile::Kind::keyboard), (Tile{Tile::Kind::keyboard, "1 app", false, {shown("Keys")}}));
    // The remote tile names its one user, whereas the keyboard tile above says "1 app" and leaves
    // the name to its list.
    EXPECT_EQ(
        tile(Tile::Kind::remote), (Tile{Tile::Kind::remote, shown("Screen Sharing"), true, {shown("Screen Sharing")}}));
    EXPECT_TRUE(tray().sensing);
    EXPECT_EQ(
        tray().sensingSummary, "Mic: " + shown("Zed") + ", " + shown("beta") + " · Screen: " + shown("Screen Sharing"));
    EXPECT_EQ(tray().reportDate, "Mon 9 Mar");

    tick();
    useSensors({});
    EXPECT_FALSE(tray().sensing);
    EXPECT_THAT(tray().timeline.rows, SizeIs(3));
}

TEST_F(Refresh, ObserversHearOnlyOfRealChanges)
{
    start();
    int changes = 0;
    Observer observer([&] { ++changes; });
    // All three are read in one tracked function, so a change to whichever of them raises the
    // count.
    observer.track([&] { return std::tie(tray(), model().aiApps(), model().sources()); });

    model().refresh();
    EXPECT_EQ(changes, 0);

    addAlert(draft(AlertType::mic, "com.acme.older", "Older"), now() - 1h);
    const AlertRecord newest = addAlert(draft(AlertType::mic, "com.acme.newer", "Newer"), now());
    // The muted alert has the same time as the newest one. It must neither be counted, which
    // leaves 2 to review, nor take the newest one's place in the tray.
    addAlert(draft(AlertType::mic, "com.acme.muted", "Muted"), now(), AlertState::muted);
    model().refresh();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tray().toReview, 2);
    EXPECT_EQ(tray().alert, newest);
}

TEST_F(Refresh, AReadyUpdateShowsWithoutWaitingForATick)
{
    mac.installMainBundle(
        {{UpdateFramework::feedURLKey, "https://halvorin.example/feed"}, {UpdateFramework::publicKeyKey, "a2V5"}});
    start();

    desktop.updates.announce("2.0");
    mac.time.drain();

    EXPECT_EQ(tray().updateVersion, "2.0");
}

TEST_F(Refresh, MissingPermissionsAreToldOfUntilARecheckFindsThem)
{
    // The database is moved away, not refused. A missing list is a failed source, while a refused
    // one, as in the next test, asks for the setup.
    mac.files.move(PrivacyDatabases::systemPath, "/elsewhere.db");
    start();
    expectOnlyFailure(
        "could not read the list of app permissions", {"App permissions", "The permissions list was not found", false});
    EXPECT_EQ(model().buildWeeklyReport(monday, now())->setupNotice, tray().notices[0].text);

    mac.files.move("/elsewhere.db", PrivacyDatabases::systemPath);
    bool done = false;
    // The answer comes through the callback. Draining runs it while the local flag it writes to
    // still exists.
    model().recheckPermissions([&] { done = true; });
    mac.time.drain();

    EXPECT_TRUE(done);
    EXPECT_EQ(tray().statusLine(), "All quiet");
    EXPECT_EQ(row("App permissions").detail, "Working · read just now");
}

TEST_F(Refresh, RefusedPermissionsAskForTheSetup)
{
    files.refused = {PrivacyDatabases::systemPath};
    start();

    EXPECT_EQ(tray().statusLine(), "Setup not finished");
    EXPECT_THAT(tray().notices, ElementsAre(Field(&TrayState::Notice::action, Action::setup)));
    EXPECT_EQ(model().permissionsError(), TCCError::unreadable);
}

TEST_F(Refresh, AnAppsAccessIsNotCalledAbsentWhileItCannotBeRead)
{
    mac.install({.bundleID = "com.openai.chat", .name = "ChatGPT"});
    files.refused = {PrivacyDatabases::systemPath};
    start();

    ASSERT_THAT(model().aiApps(), SizeIs(1));
    EXPECT_EQ(model().aiApps()[0].status, "Access unknown");
    EXPECT_THAT(pluck(model().aiApps()[0].capabilities, &AIAppState::Capability::value), Each("Unknown"));

    files.refused = {};
    // Ten seconds is the longest that a reading of the permissions waits, as the table of stores
    // further down has it.
    mac.time.advance(10s);
    EXPECT_EQ(model().aiApps()[0].status, "Nothing new");
}

TEST_F(Refresh, AKeyboardThatCannotBeSeenIsNeverCalledFree)
{
    // The undefined value makes the list of taps unreadable. The empty list set further down is a
    // real answer, and that alone may be shown as "No apps".
    mac.setSystem("eventTaps", QJsonValue::Undefined);
    start();
    expectOnlyFailure("which apps listen to the keyboard", {"Apps reading keystrokes", "Not read yet", false});
    EXPECT_EQ(tile(Tile::Kind::keyboard).value, "Unknown");

    mac.setEventTaps({});
    mac.time.advance(1min);
    mac.time.sleep(8h);
    model().refresh();
    EXPECT_EQ(tile(Tile::Kind::keyboard).value, "No apps");

    // The sensors get a fresh line first: expectOnlyFailure allows a single notice, and their
    // silence since the long sleep could add another.
    logTool.feed({});
    ASSERT_TRUE(mac.waitUntil([&] { return model().engine()->lastSensorLine() == now(); }));
    tick();
    mac.setSystem("eventTaps", QJsonValue::Undefined);
    // 150 seconds are two and a half minutes, and the row tells of whole minutes rounded down: 2.
    mac.time.advance(150s);
    expectOnlyFailure(
        "which apps listen to the keyboard", {"Apps reading keystrokes", "Last read 2 minutes ago", false});
}

TEST_F(Refresh, SensorsThatNeverReportAreNotCalledQuiet)
{
    const QString sensors = "Camera, microphone and screen";
    // Without this tool the sensors never report. The tray then passes through three stages: no
    // verdict and no notice at the start, a notice that it is still waiting after one minute, and
    // "not readable" with sensorsWorking false after eleven minutes in all.
    mac.files.remove("/usr/bin/log");
    start();
    EXPECT_EQ(tray().statusLine(), "Checking…");
    EXPECT_EQ(tray().sensorsWorking, std::nullopt);
    EXPECT_THAT(tray().notices, IsEmpty());

    mac.time.advance(1min);
    expectOnlyFailure("still waiting", {sensors, "Checking…"});
    EXPECT_EQ(tile(Tile::Kind::remote).value, "Checking…");

    mac.time.advance(10min);
    expectOnlyFailure("cannot be read on this macOS version", {sensors, "Not readable on this macOS version", false});
    EXPECT_EQ(tile(Tile::Kind::remote).value, "Unknown");
    EXPECT_EQ(tray().sensorsWorking, false);
}

TEST_F(Refresh, SensorsThatFallSilentAreToldOf)
{
    start();
    logTool.setPast("");
    mac.time.advance(32min);

    expectOnlyFailure(
        "has stopped arriving", {"Camera, microphone and screen", "Stopped arriving 32 minutes ago", false});
}

TEST_F(Refresh, AnyStoreThatFailsIsToldOfWithinOneReadingOfIt)
{
    // The statement that fails, what makes it run, and the longest that its reading waits.
    const std::tuple<QString, std::function<void()>, Seconds> stores[] = {
        {"INSERT ON meta", [] {}, 1min},
        {"INSERT ON permissions", [&] { privacy.grant("com.acme.notes", TCCService::allFiles); }, 10s},
        {"INSERT ON loginItems", [&] { mac.addLaunchItem("com.acme.sync", {"/opt/sync"}); }, 30s},
        {"INSERT ON sensorSessions",
            [&] {
                useSensors({{Sensor::camera, "com.acme.notes", "Notes"}});
            },
            1s},
    };
    for (const auto& [statement, change, reading] : stores) {
        start();
        // Gives the writes of a normal start time to succeed. The check that follows then proves
        // that the failure comes from the statement refused in this pass and was not left by the
        // one before.
        mac.time.advance(1min);
        ASSERT_FALSE(tray().cannotSave) << statement;
        refuse(statement);
        change();
        mac.time.advance(reading);
        EXPECT_THAT(tray().notices, Contains(Says("cannot save its history"))) << statement;
        EXPECT_TRUE(tray().watchingIncomplete) << statement;
        EXPECT_TRUE(tray().cannotSave) << statement;
        EXPECT_EQ(
            row("History"), (SourceStatus{"History", "Cannot be saved: the system reports an unknown error", false}))
            << statement;
        // refuse() works through a trigger of this name. It has to go before the next pass, which
        // expects that saving works again.
        execute("DROP TRIGGER refusal");
    }
}

TEST_F(Refresh, AChangeThatCannotBeSavedIsToldOfThoughTheHeartbeatCan)
{
    start();
    refuse("INSERT ON alerts");
    privacy.grant("com.acme.notes", TCCService::allFiles);
    // Told at once, before any heartbeat is lost: the alert is not stored, so this is no quiet.
    mac.time.advance(10s);
    expectOnlyFailure(
        "cannot save its history", {"History", "Cannot be saved: the system reports an unknown error", false});
    // Heartbeats are saved all this time, and their success must not clear the failure of the
    // alert.
    mac.time.advance(4min);
    expectOnlyFailure(
        "cannot save its history", {"History", "Cannot be saved: the system reports an unknown error", false});

    // The refusal is still in force here. It is the revoked grant, and no repair of the history,
    // that lets the tray return to "All quiet".
    privacy.revoke("com.acme.notes", TCCService::allFiles);
    mac.time.advance(2min);
    EXPECT_EQ(tray().statusLine(), "All quiet");
}

TEST_F(Refresh, SettingsThatCannotBeSavedAreToldOfAndHoldUntilASaveSucceeds)
{
    const QString folder = "/Users/me/Library/Preferences";
    start();
    {
        // As the settings window writes it, without the model.
        const FileSizeLimit full(0);
        // The braces keep the limit to this one write. The value 7 must stay in effect for the app
        // although it did not reach the disk.
        model().preferences().setHistoryDays(7);
    }
    mac.time.drain();
    EXPECT_THAT(
        tray().notices, ElementsAre(Says("Halvorin cannot save its settings. Check that your disk has free space.")));
    // Unsaved settings bring a notice but do not make the watching incomplete, so the status line
    // stays as it was.
    EXPECT_EQ(tray().statusLine(), "All quiet");

    mac.files.remove(folder);
    // A plain file in the folder's place makes saving fail for another reason, and the notice has
    // to change its advice from disk space to what stands in the way.
    mac.write(folder, "a file where the folder belongs");
    model().setAlertEnabled(false, AlertType::remote);
    tick();
    EXPECT_THAT(tray().notices,
        ElementsAre(
            Says("cannot save its settings. A link, or something else that is not Halvorin's own, stands where its "
                 "settings file belongs."),
            Says("1 alert type is switched off.")));
    EXPECT_EQ(model().preferences().historyDays(), 7);

    mac.files.remove(folder);
    tick();
    EXPECT_THAT(tray().notices, ElementsAre(Says("1 alert type is switched off.")));
    // A second reader of the same folder sees what the next run would. Both changes made while
    // saving failed have arrived, and onboardingDone shows that the older settings were not lost
    // with them.
    HostUserDefaults nextRun(mac.files, mac.log, folder);
    const Preferences saved(nextRun);
    EXPECT_EQ(std::tuple(saved.historyDays(), saved.alertEnabled(AlertType::remote), saved.onboardingDone()),
        std::tuple(7, false, true));
}

TEST_F(Refresh, AHistoryThatCannotBeReadIsNotTakenForAnEmptyOne)
{
    start();
    addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), now());
    // A renamed table makes the query fail, where an emptied one would give a valid answer of no
    // rows. The report has to tell the two apart, and so does the tray once the alerts are gone as
    // well.
    execute("ALTER TABLE loginItems RENAME TO lost");
    EXPECT_THAT(model().buildWeeklyReport(monday, now())->setupNotice, Optional(HasText("could not read its history")));
    EXPECT_TRUE(model().buildWeeklyReport(monday, now())->coverageWarn);

    execute("ALTER TABLE alerts RENAME TO gone");
    model().refresh();
    EXPECT_EQ(tray().statusLine(), "Partly watching");
    EXPECT_THAT(tray().notices, ElementsAre(Says("could not read its history")));
}

TEST_F(Refresh, AdviceComesInOrderAndDoesNotCountAsFailure)
{
    start();
    // The app runs from 09:00 to 09:01 on Monday, then the Mac sleeps for 24 hours, which gives
    // the gap "from Mon 09:01 to Today 09:01" in the first notice.
    mac.time.advance(1min);
    stop();
    mac.time.sleep(24h);
    mac.notifications.authorization = NotificationCenter::Authorization::denied;
    start().loginItem().setEnabled(false);
    // Three types are switched off but the notice counts 2: network is left out, in line with the
    // diagnostics, which call network addresses not available in this version.
    for (const AlertType type : {AlertType::network, AlertType::mic, AlertType::startup})
        model().setAlertEnabled(false, type);

    EXPECT_THAT(tray().notices,
        ElementsAre(Says("was not running from Mon 09:01 to Today 09:01."), Says("does not open at login"),
            Says("Notifications are off"), Says("2 alert types are switched off.")));
    EXPECT_THAT(pluck(tray().notices, &TrayState::Notice::action),
        ElementsAre(Action::dismiss, Action::settings, Action::notifications, Action::settings));
    EXPECT_EQ(tray().statusLine(), "All quiet");

    model().dismissNotice(tray().notices[0].key);
    // From Downloads, the advice to move the app takes the place of the advice on opening at
    // login, although the login item is still off. The dismissed gap and the allowed notifications
    // drop out, so two of four notices remain.
    mac.installMainBundle({}, "/Users/me/Downloads");
    mac.notifications.authorization = NotificationCenter::Authorization::authorized;
    model().setAlertEnabled(true, AlertType::mic);
    mac.time.advance(5min);
    EXPECT_THAT(
        tray().notices, ElementsAre(Says("not in your Applications folder"), Says("1 alert type is switched off.")));
}

TEST_F(Refresh, WhatWasFoundIsSummedUpDuringTheFirstQuietWeek)
{
    privacy.grant("com.acme.notes", TCCService::allFiles);
    // One second is left of the first seven days. Once the clock has moved by that second, at
    // exactly seven days, the summary is gone.
    setFirstRun(now() - Days(7) + 1s);
    EXPECT_TRUE(start().tray().baselineSummary);

    const AlertRecord alert = addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), now());
    model().refresh();
    EXPECT_FALSE(tray().baselineSummary);

    // Marking the last waiting alert as fine brings the summary back at once, with no refresh in
    // between.
    model().markFine(alert);
    EXPECT_TRUE(tray().baselineSummary);
    mac.time.advance(1s);
    model().refresh();
    EXPECT_FALSE(tray().baselineSummary);
}

TEST_F(Refresh, FeedbackCarriesTheDiagnosticsUnharmed)
{
    // The signs +, & and % all have a meaning in a link's query. Unescaped, the & would cut the
    // body short and %25 would arrive as a bare %.
    mac.setSystem("osVersion", "Version 14.5 (Build 23F79+a&b=100%25)");
    start().sendFeedback();

    const QString details = "Halvorin 1.0 (1)\n"
                            "macOS Version 14.5 (Build 23F79+a&b=100%25)\n"
                            "App permissions: Working · read just now\n"
                            "Camera, microphone and screen: Working · read just now\n"
                            "Items that start at login: Working · read just now\n"
                            "Apps reading keystrokes: Working · read just now\n"
                            "Notifications: Allowed\n"
                            "Network addresses: Not available in this version";
    EXPECT_EQ(model().technicalDetails(), details);
    EXPECT_EQ(model().watchingSinceText(), "Watching since Mon 2 Mar");

    ASSERT_THAT(desktop.opener.opened, ElementsAre(HasText("mailto:feedback@halvorin.example?subject=")));
    const QUrlQuery query{QUrl(desktop.opener.opened[0])};
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Halvorin 1.0 (1) feedback");
    EXPECT_THAT(query.queryItemValue("body", QUrl::FullyDecoded), HasText("prefer not to share.\n" + details));

    // The Mac's state may say anything of its version: it forges no line of the diagnostics and turns none around.
    mac.setSystem("osVersion", "14.5\nApp permissions: Working\u202E");
    // The line break has become a space and the direction override is gone, so it all stays on the
    // macOS line. The genuine row ends in "read just now", so a line of just "App permissions:
    // Working" could come from nowhere but the version text.
    EXPECT_THAT(model().technicalDetails().split('\n'),
        ::testing::AllOf(::testing::Contains("macOS 14.5 App permissions: Working"),
            ::testing::Not(::testing::Contains("App permissions: Working"))));
}

} // namespace
} // namespace halvorin::testing
