/*
 * Drives the tray as a user would and checks what it draws, what a screen reader is told and which
 * windows open. A test first sets up the simulated Mac with its files, sensors and clock, then
 * starts the app and opens the tray through the fixture. From there it changes the Mac or moves
 * the clock by hand and looks again, without reopening the view. Order matters: what is granted
 * before start() belongs to the first reading, while what comes later is news that can raise an
 * alert. Two tests at the end draw the timeline's parts alone, without the app.
 */
#include "app/AppTest.h"
#include "app/MenuBarExtra.h"
#include "base/Unicode.h"
#include "insights/Insights.h"
#include "ui/Views.h"
#include "ui/kit/Kit.h"
#include "ui/support/Heard.h"
#include "ui/support/User.h"
#include "ui/support/WorldNames.h"
#include "ui/tray/TimelineTrack.h"
#include "ui/tray/TrayView.h"

#include <QScreen>

namespace halvorin::testing {
namespace {

// Keeps one tray for the whole test and a new User for each open(), so a test can hide the tray
// and open the same view again.
class Tray : public AppTest {
protected:
    /// Opens the tray on a fresh reading, as a click on the mark does.
    User& open()
    {
        model().refresh();
        if (!tray)
            tray.emplace(model());
        // This ends the former User and shows and activates the tray again; go on with the
        // reference returned last.
        return m_user.emplace(*tray);
    }

    AlertRecord alertAbout(const QString& app, AlertType type = AlertType::permission, Seconds age = 0s)
    {
        // The bundle ID follows from the name: "Notes" becomes com.acme.notes. `age` dates the
        // alert back, so that a test can decide which of two is newer.
        return addAlert(draft(type, MacText("com.acme." + app.toLower()), MacText(app)), now() - age);
    }

    /// Whether that window is open, which it then no longer is.
    bool opened(Window kind)
    {
        // Closing the window keeps the next check from passing on an old one. The tray is
        // activated again because the window that opened may have taken the focus.
        const bool wasOpen = isOpen(kind);
        model().windows().close(kind);
        tray->activateWindow();
        return wasOpen;
    }

    bool openedReportAt(Target target, const MacText& bundleID = {})
    {
        // The target is compared after the window is closed, and the bundle ID has to match as
        // well: without one given, a report that was opened at some app does not pass.
        return opened(Window::report) && model().reportTarget() == AppModel::ReportTarget{target, bundleID};
    }

    // Built by the first open() and not with the fixture, so that a test can prepare the Mac
    // before the view reads the model.
    std::optional<TrayView> tray;

private:
    std::optional<User> m_user;
};

TEST_F(Tray, AQuietMacReadsAsQuietAndEveryRowLeadsSomewhere)
{
    mac.install({"com.acme.notes", "Notes"});
    privacy.grant("com.acme.notes", TCCService::allFiles);
    // Leaves an earlier alert behind in the report, so that the checks in the loop show that a
    // plain link does not keep it focused.
    start().openAlertInReport(7);
    model().windows().close(Window::report);
    User& user = open();

    EXPECT_EQ(user.control("Camera").value, "Off");
    // With no app behind it a tile has nothing to unfold, so it reads as text and not as a button.
    EXPECT_EQ(user.control("Camera").role, QAccessible::StaticText);
    EXPECT_TRUE(user.sees("None found"));
    EXPECT_TRUE(user.sees("No camera, microphone or screen use yet today."));
    // "now" stands at the end of the timeline's axis and as the age of a fresh alert; a quiet day
    // has neither.
    EXPECT_FALSE(user.sees("now"));

    const std::pair<QString, Target> links[] = {
        {"Watching " + counted(model().tray().watchingCount, "app"), Target::apps},
        {"All quiet", Target::overview},
        {"See who can do what", Target::permissions},
        {"Open Weekly Report. Next report Mon 9 Mar", Target::overview},
    };
    for (const auto& [name, target] : links) {
        user.click(name);
        EXPECT_TRUE(openedReportAt(target)) << name;
        EXPECT_EQ(model().focusedAlertID(), std::nullopt);
    }
    user.click("AI apps");
    EXPECT_TRUE(opened(Window::aiApps));
    EXPECT_TRUE(user.sees("Ctrl+,"));
    user.click("Settings…");
    EXPECT_TRUE(opened(Window::settings));
    user.press(Qt::CTRL | Qt::Key_Comma);
    EXPECT_TRUE(opened(Window::settings));
}

TEST_F(Tray, TheStatusLeadsToTheMostPressingThing)
{
    // Both troubles are there from the start, and an alert comes on top. The status names one at a
    // time, so the test clears them in order: first the alert, then the refused file, and what is
    // left is "Partly watching".
    files.refused = {PrivacyDatabases::systemPath};
    mac.setSystem("eventTaps", QJsonValue::Undefined);
    start();
    const AlertRecord alert = alertAbout("Notes");
    User& user = open();

    EXPECT_EQ(user.control("1 to review").hint, "Opens the alerts waiting for review");
    user.click("1 to review");
    EXPECT_TRUE(openedReportAt(Target::alerts));

    model().markFine(alert);
    for (const char* name : {"Setup not finished", "Set up"}) {
        user.click(name);
        EXPECT_TRUE(opened(Window::onboarding)) << name;
    }

    files.refused.clear();
    tick();
    user.click("Partly watching");
    EXPECT_TRUE(opened(Window::settings));
}

TEST_F(Tray, AnEmptyDayIsCalledQuietOnlyWhileTheSensorsCanBeRead)
{
    mac.files.remove("/usr/bin/log");
    start();
    EXPECT_TRUE(open().sees("Checking the camera, microphone and screen…"));

    // Long enough for "Checking" to give way to the plain statement that it cannot see. Neither
    // state may pass for a day without use.
    mac.time.advance(11min);
    User& user = open();
    EXPECT_TRUE(user.sees("Halvorin cannot see whether the camera, microphone or screen were used today."));
    EXPECT_FALSE(user.sees("No camera, microphone or screen use yet today."));
}

TEST_F(Tray, WithoutAHistoryItClaimsToSeeNothing)
{
    // Held in a variable to the end of the test, so that the history stays locked while the tray
    // is read.
    const auto holder = lockHistory();
    User& user = open();

    // The match is exact: a tile, a timeline or an "All quiet" among the names would claim
    // knowledge that the app does not have, and would fail here.
    EXPECT_THAT(user.names(),
        ElementsAre("Halvorin", "Nothing is being recorded", "Not watching", HasText("so it is not watching"),
            HasText("Open Settings, Halvorin could not open"), HasText("Open Weekly Report"), HasText("Settings…")));
    user.click("Open Settings");
    EXPECT_TRUE(opened(Window::settings));
}

TEST_F(Tray, ReviewTurnsTheCardOverInPlaceAndBackTurnsItBack)
{
    start();
    const AlertRecord alert = alertAbout("Notes");
    User& user = open();
    const QSize size = tray->size();
    EXPECT_FALSE(user.sees("Back"));

    user.click("Review");
    EXPECT_TRUE(user.sees("Notes did something worth a look."));
    EXPECT_TRUE(user.sees("In System Settings, find Notes in the list and switch it off."));
    EXPECT_FALSE(user.sees("It's fine"));
    EXPECT_EQ(tray->size(), size);

    // A fresh reading must not turn the card back under the reader. Return must do nothing on this
    // side either: "Back" is still there to click, and no settings have opened.
    tick();
    user.press(Qt::Key_Return);
    user.click("Back");
    EXPECT_THAT(desktop.opener.opened, IsEmpty());

    // On the front, Return does turn the card over, as the next click needs a button from its
    // back.
    user.press(Qt::Key_Return);
    user.click("Open System Settings");
    EXPECT_THAT(desktop.opener.opened, ElementsAre(*alert.settingsURL));
    // Going to System Settings is no answer: the alert stays new, and the card shows its front
    // again.
    EXPECT_EQ(stateOf(alert), AlertState::new_);
    EXPECT_TRUE(user.sees("Review"));
}

TEST_F(Tray, AlertsComeOneAtATimeEachOnItsFront)
{
    start();
    AlertDraft anonymous = draft(AlertType::sleeper, "com.acme.old", "Old");
    anonymous.title = "An app woke up";
    const AlertRecord older = addAlert(anonymous, now() - 2h);
    User& user = open();
    EXPECT_TRUE(user.sees(raw(older.body)));
    // Leaves the older alert's card turned over when the newer one arrives, which must still come
    // with its front up.
    user.click("Review");

    // A title that begins with the app's name says who the alert is about, and a body that does not repeat it waits.
    AlertDraft named = draft(AlertType::remote, "com.acme.helper", "Helper");
    named.title = "Helper took control of your Mac";
    named.body = "It did something worth a look.";
    const AlertRecord newer = addAlert(named, now());
    model().refresh();
    EXPECT_TRUE(user.sees(raw(newer.title)));
    EXPECT_FALSE(user.sees(raw(newer.body)));
    user.click("1 of 2 · See them all");
    EXPECT_TRUE(openedReportAt(Target::alerts));

    user.click("Review");
    user.click("Mark as reviewed");
    EXPECT_EQ(stateOf(newer), AlertState::reviewed);
    EXPECT_TRUE(user.sees(raw(older.title)));
    // The count goes with the second alert: with one left there is no "1 of 1".
    EXPECT_THAT(user.texts(), Each(Not(HasText("See them all"))));
}

TEST_F(Tray, TheCardSaysWhoTheAlertIsAboutWhateverTheAppIsCalled)
{
    struct Card {
        QString app;
        QString title;
        QString body;
        bool showsBody;
    };
    // The body may wait only where the title already says who it is about. An empty name begins
    // any title, so it proves nothing. "Camera" begins its title by chance, and the body that
    // repeats the name tells. "Someone" is named in the middle of its body. "o" occurs inside the
    // title, in "on", but does not begin it.
    const Card cards[] = {
        {"Notes", "Notes got Screen Recording", "It can now record your screen.", false},
        {"", "Camera on while your Mac was locked", " used the camera for 5 minutes.", true},
        {"Camera", "Camera on while your Mac was locked", "Camera used the camera for 5 minutes.", true},
        {"Someone", "Someone is controlling your Mac", "A remote session started in Someone at 09:00.", true},
        {"o", "Camera on while your Mac was locked", "o used the camera for 5 minutes.", true},
    };
    start();
    for (size_t index = 0; index < std::size(cards); ++index) {
        const auto& [app, title, body, showsBody] = cards[index];
        // A bundle ID for each round, app0 to app4, makes each alert concern another app, even
        // where titles repeat.
        AlertDraft named = draft(AlertType::mic, MacText("com.acme.app" + QString::number(index)), MacText(app));
        named.title = MacText(title);
        named.body = MacText(body);
        const AlertRecord alert = addAlert(named, now());
        User& user = open();
        // Stops here on a miss, as the check of the body would mean nothing on another alert's
        // card.
        ASSERT_TRUE(user.sees(title)) << title;
        EXPECT_EQ(user.texts().contains(body), showsBody) << app << ": " << user.texts().join(" | ");
        // Answers the alert and closes the line that follows, so that the next round finds the
        // place free.
        user.click("It's fine");
        user.click("Close");
    }
}

TEST_F(Tray, AFineAlertLeavesALineForFourSeconds)
{
    start();
    const AlertRecord next = alertAbout("Next", AlertType::mic, 1h);
    // Granted after start(), so the tick finds a change and raises the alert itself, with a
    // notification. An alert added by hand has none, which is why exactly one is delivered.
    privacy.grant("/usr/local/bin/tool", TCCService::accessibility);
    tick();
    ASSERT_THAT(mac.notifications.delivered, SizeIs(1));
    const AlertRecord alert = model().tray().alert.value();
    User& user = open();

    user.click("It's fine");
    EXPECT_EQ(stateOf(alert), AlertState::fine);
    // An answer in the tray also withdraws the notification, so that nobody is asked twice.
    EXPECT_THAT(mac.notifications.delivered, IsEmpty());
    EXPECT_EQ(user.announcement(), "tool marked as fine");

    // One millisecond short of the four seconds the line still holds back the next alert; the last
    // one lets it through.
    mac.time.advance(3999ms);
    EXPECT_TRUE(user.sees("Undo"));
    EXPECT_FALSE(user.sees(raw(next.title)));
    mac.time.advance(1ms);
    EXPECT_FALSE(user.sees("Undo"));
    EXPECT_TRUE(user.sees(raw(next.title)));
}

TEST_F(Tray, TheLineCanBeUndoneOrClosedAndItsTimeThenStartsAfresh)
{
    privacy.grant("com.acme.notes", TCCService::allFiles);
    start();
    const AlertRecord alert = alertAbout("Notes");
    User& user = open();

    const Action undoings[] = {[&] { user.click("Undo"); }, [&] { user.press(Qt::CTRL | Qt::Key_Z); }};
    for (const Action& undo : undoings) {
        user.click("It's fine");
        // Three of the four seconds. If the second round went on with the time of the first, it
        // would stand at six and "Undo" would be gone.
        mac.time.advance(3s);
        undo();
        EXPECT_EQ(stateOf(alert), AlertState::new_);
        // Undoing makes the alert new again but must not notify a second time.
        EXPECT_THAT(mac.notifications.posted, IsEmpty());
    }

    user.click("It's fine");
    EXPECT_FALSE(user.sees("See who can do what"));
    // Closing the line gives up the undo: the shortcut that worked in the loop now changes
    // nothing, and the quiet card returns in its place.
    user.click("Close");
    user.press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(stateOf(alert), AlertState::fine);
    EXPECT_TRUE(user.sees("See who can do what"));
}

TEST_F(Tray, TimePassesWhileItIsOpenAndCostsNothingWhileItIsClosed)
{
    start();
    // At 45 seconds the age still reads "now". One tick takes it past one minute, and the five
    // minutes further down take it past six.
    alertAbout("Older", AlertType::mic, 45s);
    // The measure for a closed tray, taken before the view first opens.
    const size_t idleTimers = mac.time.timerCount();
    User& user = open();
    EXPECT_TRUE(user.sees("now"));
    tick();
    EXPECT_TRUE(user.sees("1 minute ago"));

    alertAbout("Newer");
    model().refresh();
    // Starts the four-second line just before the tray is hidden, so that its timer too must be
    // gone when the timers are counted, beside the one that keeps the ages current.
    user.click("It's fine");
    tray->hide();
    mac.time.advance(5min);
    EXPECT_EQ(mac.time.timerCount(), idleTimers);
    EXPECT_TRUE(open().sees("6 minutes ago"));
}

TEST_F(Tray, TheKeyboardTileSaysWhetherSpaceOpenedOrClosedIt)
{
    mac.startApp(300, {"com.acme.keys", "Keys"});
    // Gives the Keyboard tile an app, without which it would not open.
    mac.setEventTaps({{300, true, 3072}});
    // Made before the tray opens, so that the view finds a listener from the start.
    Heard heard;
    User& user = open();
    // Bounded, so that a tile that Tab cannot reach ends in the failure below and not in an
    // endless loop.
    for (int stop = 0; stop < 12 && !user.focused().startsWith("Keyboard"); ++stop)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.focused().startsWith("Keyboard")) << user.focused();
    for (const auto& [said, shows] : {std::pair("expanded", true), {"collapsed", false}}) {
        // Drops what the Tab presses or the round before left behind. Just one line may then
        // remain: an element named "expanded" or "collapsed" that is shown, which is how the
        // change gets spoken.
        heard.take();
        user.press(Qt::Key_Space);
        EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre(QString("ObjectShow ") + said));
        EXPECT_EQ(user.sees("Apps that can read your keystrokes"), shows);
    }
}

TEST_F(Tray, OneTileIsOpenAtATimeAndOnlyWhileAppsAreBehindIt)
{
    mac.startApp(300, {"com.acme.keys", "Keys"});
    mac.setEventTaps({{300, true, 3072}});
    const std::vector<Attribution> calls = {
        {Sensor::camera, "com.acme.a", "Ann"}, {Sensor::camera, "com.acme.b", "Bo"}};
    useSensors(calls);
    User& user = open();
    // Taken with all tiles closed; the last check comes back to it.
    const int closedHeight = tray->height();
    EXPECT_EQ(user.control("Camera").value, "Ann, Bo");
    EXPECT_EQ(user.tooltip("Camera"), "Ann, Bo");

    user.click("Keyboard");
    EXPECT_TRUE(user.sees("Apps that can read your keystrokes"));
    EXPECT_TRUE(user.sees("Keys"));
    EXPECT_GT(tray->height(), closedHeight);

    user.click("Camera");
    // The tile keeps telling its value while the list below it is open. Opening it has closed the
    // keyboard's list, as "Keys" is gone.
    EXPECT_EQ(user.control("Camera").value, "Ann, Bo");
    EXPECT_FALSE(user.sees("Keys"));

    // With no app left the list folds away, but the choice is kept: when the calls return it is
    // open again without a click.
    useSensors({});
    EXPECT_FALSE(user.sees("Camera in use by"));
    useSensors(calls);
    EXPECT_TRUE(user.sees("Camera in use by"));

    user.click("Camera");
    EXPECT_EQ(tray->height(), closedHeight);
}

TEST_F(Tray, EachNoticeOffersItsRemedy)
{
    mac.installMainBundle(
        {{UpdateFramework::feedURLKey, "https://halvorin.example/feed"}, {UpdateFramework::publicKeyKey, "a2V5"}});
    // Together with the undecided notifications, the alert type switched off and the announced
    // update, this puts several notices into the tray at once, so each remedy is tried beside the
    // others.
    mac.write(historyFile, QByteArray(4096, 'x'));
    mac.notifications.authorization = NotificationCenter::Authorization::undecided;
    start().setAlertEnabled(false, AlertType::mic);
    desktop.updates.announce("2.0");
    User& user = open();

    EXPECT_TRUE(user.sees("Version 2.0 is ready"));
    // Each notice is a stop of its own, which a screen reader reads, before the remedy that is named after it.
    const QStringList stops = user.tabRound();
    const qsizetype update = stops.indexOf("Version 2.0 is ready");
    // A miss gives -1, and the next line would then look at the first stop; so the test ends here
    // instead.
    ASSERT_GE(update, 0) << stops.join(" | ").toStdString();
    EXPECT_EQ(stops.value(update + 1), "Restart to update, Version 2.0 is ready");
    user.click("Restart to update");
    EXPECT_THAT(desktop.updates.installed, ElementsAre("2.0"));

    user.click("Open Settings");
    EXPECT_TRUE(opened(Window::settings));

    for (const char* remedy : {"OK", "Turn on"}) {
        user.click(remedy);
        // Lets work that waits on the simulated clock finish before the notice is expected to be
        // gone.
        mac.time.drain();
        EXPECT_FALSE(user.sees(remedy)) << remedy;
    }
    // Just "Turn on" may ask the system for permission, and just once.
    EXPECT_EQ(mac.notifications.authorizationRequests, 1);
}

TEST_F(Tray, TheTimelineTellsEachAppsUsesAndLeadsToThem)
{
    start();
    // Four apps, with Nameless and Call added below, make six. The timeline lists five of them,
    // hence "and 1 more app today".
    for (const QString app : {"A", "B", "C", "D"})
        addSession({Sensor::screen, MacText("com.acme." + app), MacText(app)}, now() - 50min, 1min);
    addSession({Sensor::screen, "", "Nameless"}, now() - 40min, 1min);
    // Three uses of five minutes with gaps between them, so they count as three. The camera
    // session then overlaps the last one and is still counted by itself.
    for (const auto ago : {30min, 20min, 10min})
        addSession({Sensor::mic, "com.acme.call", "Call"}, now() - ago, 5min);
    addSession({Sensor::camera, "com.acme.call", "Call"}, now() - 10min, 5min);
    User& user = open();

    EXPECT_EQ(user.control("Call").value, "camera once, microphone 3 times");
    EXPECT_EQ(user.tooltip("Call"), "Call: camera once, microphone 3 times");
    // Without a bundle ID there is no app to lead to, so the click must open nothing.
    user.click("Nameless");
    EXPECT_FALSE(isOpen(Window::report));
    user.click("Call");
    EXPECT_TRUE(openedReportAt(Target::app, "com.acme.call"));
    user.click("and 1 more app today");
    EXPECT_TRUE(openedReportAt(Target::activity));
}

TEST_F(Tray, AnAlertCanBeAnsweredByKeyboardAlone)
{
    start();
    const AlertRecord alert = alertAbout("Notes", AlertType::mic);
    User& user = open();
    EXPECT_THAT(user.tabRound(), ::testing::AllOf(Contains("Review"), namedStops(2)));
    const auto tabTo = [&](const QString& name) {
        for (int stop = 0; stop < 12 && user.focused() != name; ++stop)
            user.press(Qt::Key_Tab);
        // Inside a lambda a failed ASSERT leaves just the lambda; the test goes on with the key
        // press that follows.
        ASSERT_EQ(user.focused(), name);
    };

    // Each answer leaves the focus where the user now is: on what replaced the control, or back where it began.
    // The detail is a sentence of its own, which takes no comma after its period.
    const QString turned = "Notes " + raw(alert.detail) + " " + asSeen(Insights::advice(alert));
    // The pairs form one chain, each starting from the card that the one before left. The last
    // turns the card over, so that one more Tab reaches "Mark as reviewed".
    const std::pair<QString, QString> answers[] = {
        {"It's fine", "Undo"}, {"Undo", "Review"}, {"Review", turned}, {"Back", "Review"}, {"Review", turned}};
    for (const auto& [answer, then] : answers) {
        tabTo(answer);
        user.press(Qt::Key_Space);
        EXPECT_EQ(user.focused(), then) << answer;
    }
    user.press(Qt::Key_Tab);
    EXPECT_EQ(user.focused(), "Mark as reviewed");
    user.press(Qt::Key_Return);
    EXPECT_EQ(stateOf(alert), AlertState::reviewed);
}

TEST_F(Tray, HostileNamesStayPlainTextInTheirPlaceAndPushNoControlOutOfReach)
{
    // Markup that a rich text label would obey and a %1 that a later arg() would fill; a word too
    // wide for any line; and a mix of directions whose run of line breaks must shrink to one
    // blank.
    std::vector<HostileName> names = {{"<img src=x><b>hi %1", "<img src=x><b>hi %1"},
        {QString(500, 'W'), QString(500, 'W')}, {"📷 מצלמה\nمرحبا\n\nend", "📷 מצלמה مرحبا end"}};
    // These are honest names, so they must come out exactly as they went in.
    for (const QString& name : worldNames + printedNames)
        names.push_back({name, name});
    names.insert(names.end(), hostileNames.begin(), hostileNames.end());
    for (const auto& [name, seen, turns] : names) {
        const MacText bundleID("com.acme." + QString::number(&name - &names.front().name));
        // The sensor log leaves no blanks at the ends of a name.
        useSensors({{Sensor::camera, bundleID, MacText(Unicode::trimmingBlanks(name))}});
        addAlert(screenRecordingDraft(bundleID, MacText(name)), now());
        User& user = open();
        // Scrolls first, since a control may lie out of view but not out of reach. Both rectangles
        // count from the tray's own corner, so they can be compared directly.
        const auto isInside = [&](const QString& control) {
            user.scrollTo(control);
            return tray->rect().contains(user.control(control).rect);
        };

        EXPECT_EQ(user.tooltip("Camera"), seen);
        EXPECT_TRUE(user.sees(seen + " got Screen Recording"));
        // Whatever the name, the width stays the same and the height stays within the screen's
        // free area; longer content has to scroll.
        EXPECT_EQ(tray->width(), 360);
        EXPECT_LE(tray->height(), tray->screen()->availableGeometry().height());
        for (const char* control : {"Camera", "Screen", "Review", "It's fine", "Settings…"})
            EXPECT_TRUE(isInside(control)) << control << " beside " << name;

        user.click("Review");
        EXPECT_TRUE(user.sees(seen + " can now record your screen."));
        EXPECT_TRUE(user.sees("In System Settings, find " + seen + " in the list and switch it off."));
        user.click("Back");
        // Answers and closes this name's card, so that the next name is not hidden behind it.
        user.click("It's fine");
        EXPECT_TRUE(user.sees(seen + " marked as fine"));
        EXPECT_TRUE(isInside("Undo")) << name;
        user.click("Close");
    }
}

TEST_F(Tray, TheMarkIsHandedAnImageOnlyWhenItsLookChanges)
{
    // "-f-" is filled, on a light bar, without the badge.
    QStringList looks;
    // Notes each request and passes it on to the usual views, so that the mark still gets a real
    // image. It is set before the mark is built, which takes the views.
    views.menuBarImage = [&](bool alert, bool filled, bool dark) {
        looks.append(QString("%1%2%3").arg(alert ? "a" : "-", filled ? "f" : "-", dark ? "d" : "-"));
        return makeViews().menuBarImage(alert, filled, dark);
    };
    const MenuBarExtra extra(start(), views);
    // The key changes when an icon is replaced, so equal keys mean that the mark was left alone.
    const auto shown = [&] { return extra.mark().icon().cacheKey(); };
    const qint64 quiet = shown();

    useSensors({{Sensor::camera, "com.acme.call", "Call"}});
    const qint64 inUse = shown();
    EXPECT_NE(inUse, quiet);
    useSensors({{Sensor::mic, "com.acme.call", "Call"}});
    // Read straight from the mark and not through User, so the isolates around the name are still
    // there.
    EXPECT_EQ(extra.mark().toolTip(), "Halvorin · Mic: \u2068Call\u2069");
    EXPECT_EQ(shown(), inUse);

    useSensors({});
    mac.setSystem("darkAppearance", true);
    // The dark bar is noticed with a delay, so the test waits for it. The four looks are quiet,
    // camera, quiet again and dark; the change from camera to microphone altered the tooltip but
    // asked for no image.
    EXPECT_TRUE(mac.waitUntil([&] { return looks.size() == 4; }));
    EXPECT_THAT(looks, ElementsAre("---", "-f-", "---", "--d"));
    EXPECT_EQ(extra.mark().icon().pixmap(36).toImage().pixelColor(4, 18), QColor(Qt::white));
}

TEST(TimelineTrack, DrawsEachSensorInItsLaneAndEvenTheShortestUse)
{
    // A segment is a start and a length, as shares of the width. At 240 pixels the camera runs
    // from 60 to 180, so 62 and 177 are inside and 58 and 182 outside. The microphone's 0.001
    // would be a quarter of a pixel, yet it must be visible at 62 and still end before 66.
    const Timeline::Row row = {
        .segments = {{Sensor::camera, 0.25, 0.5}, {Sensor::mic, 0.25, 0.001}, {Sensor::screen, 0.5, 0.5}}};
    RootView view(
        {}, [&] { return TimelineTrack(row, {}).width(240); }, RootView::Sizing::fitView);
    const QImage picture = User(view).picture();
    const auto shows = [&](Sensor sensor, int x, int y) {
        return picture.pixelColor(x, y).rgb() == Brand::color(sensor).resolved({}).rgb();
    };

    EXPECT_TRUE(shows(Sensor::camera, 62, 2) && shows(Sensor::camera, 177, 2));
    EXPECT_FALSE(shows(Sensor::camera, 58, 2) || shows(Sensor::camera, 182, 2));
    EXPECT_TRUE(shows(Sensor::mic, 62, 7));
    EXPECT_FALSE(shows(Sensor::mic, 66, 7));
    EXPECT_TRUE(shows(Sensor::screen, 177, 12));
}

TEST(TimelineAxis, CentresItsLabelsOnTheirMarksAndKeepsThemClearOfNow)
{
    // At 240 pixels, 0.4 puts "12 PM" at 96. "8 AM" would be centred on the edge and half cut off,
    // so it starts at 0 instead. "8 PM" at 0.89 falls near 214, too close to "now" at the right
    // end, and is left out, while "4 PM" at 192 still fits.
    const std::vector<Timeline::Tick> ticks = {{"8 AM", 0}, {"12 PM", 0.4}, {"4 PM", 0.8}, {"8 PM", 0.89}};
    RootView view(
        {}, [&] { return TimelineAxis(ticks).width(240); }, RootView::Sizing::fitView);
    User user(view);

    EXPECT_THAT(user.texts(), ElementsAre("8 AM", "12 PM", "4 PM", "now"));
    EXPECT_EQ(user.control("8 AM").rect.left(), 0);
    EXPECT_NEAR(user.control("12 PM").rect.center().x(), 96, 1);
    EXPECT_LT(user.control("4 PM").rect.right(), user.control("now").rect.left());
}

} // namespace
} // namespace halvorin::testing
