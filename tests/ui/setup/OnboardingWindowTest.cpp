/*
 * Checks the setup window of the first start: what its steps show, how it notices changes made
 * outside it and when the setup counts as done. firstRun() starts the app and hands back a User on
 * the window; refuseEverything() has to come before it if the steps are to begin undone. Time is
 * simulated, so the recheck that comes after three seconds runs only when a test moves the clock.
 */
#include "ui/setup/OnboardingWindow.h"

#include "app/AppTest.h"
#include "readers/TCCReader.h"
#include "ui/support/User.h"

namespace halvorin::testing {
namespace {

using Authorization = NotificationCenter::Authorization;

class OnboardingWindowTest : public AppTest {
protected:
    OnboardingWindowTest()
    {
        views.onboarding = [](AppModel& model) { return std::make_unique<OnboardingWindow>(model); };
        mac.defaults.set("onboardingDone", false);
    }

    void refuseEverything()
    {
        files.refused = {PrivacyDatabases::systemPath};
        mac.notifications.authorization = Authorization::undecided;
    }

    /// Starts Halvorin, which opens the setup by itself, and lets the first check run.
    User firstRun()
    {
        start();
        mac.time.drain();
        User user(*model().windows().window(Window::onboarding));
        mac.time.drain();
        return user;
    }

    /// The badges of the steps that are done and the buttons of those that are not.
    static QStringList steps(User& user)
    {
        static const QStringList marks = {
            "On", "Open System Settings", "Restart Halvorin", "Allowed", "Allow notifications"};
        // The order of texts() is kept, so the result reads step by step: with everything refused
        // it is Open System Settings, Restart Halvorin, Allow notifications.
        QStringList shown = user.texts();
        shown.removeIf([](const QString& text) { return !marks.contains(text); });
        return shown;
    }
};

TEST_F(OnboardingWindowTest, WhatIsSwitchedOnElsewhereShowsWithinThreeSeconds)
{
    refuseEverything();
    User user = firstRun();
    EXPECT_THAT(user.tabRound(), namedStops(3));
    EXPECT_THAT(user.texts(), Contains(HasText("Switch Halvorin on in the list")));

    files.refused.clear();
    // 2900 ms and 100 ms add up to the three seconds before a recheck, so the first look still
    // finds the old state and the second the new one.
    mac.time.advance(2900ms);
    EXPECT_THAT(steps(user), ElementsAre("Open System Settings", "Restart Halvorin", "Allow notifications"));
    mac.time.advance(100ms);
    EXPECT_THAT(steps(user), ElementsAre("On", "Allow notifications"));
    EXPECT_THAT(user.texts(), Not(Contains(HasText("Switch Halvorin on in the list"))));

    ASSERT_TRUE(user.control("Open at login").checked);
    mac.notifications.authorization = Authorization::authorized;
    desktop.loginItemService.unregisterApplication();
    mac.time.advance(3s);
    EXPECT_THAT(steps(user), ElementsAre("On", "Allowed"));
    EXPECT_FALSE(user.control("Open at login").checked);
}

TEST_F(OnboardingWindowTest, TheRecheckEndsWithTheWindowDuringAPauseOrARead)
{
    mac.notifications.authorization = Authorization::undecided;
    // After 1 s the window closes in the pause before the recheck at 3 s; after 3.5 s it closes
    // halfway through the read that began at 3 s and takes 1 s.
    for (const Seconds openFor : {Seconds(1s), Seconds(3500ms)}) {
        SCOPED_TRACE(openFor.count());
        firstRun();
        mac.time.setBackgroundDuration(1s);
        mac.time.advance(openFor);

        model().windows().window(Window::onboarding)->close();
        // The permission comes only after the window is closed, so a recheck that went on running
        // would report it within the ten seconds.
        mac.notifications.authorization = Authorization::authorized;
        mac.time.advance(10s);
        EXPECT_FALSE(model().notificationsAllowed());
        EXPECT_TRUE(model().preferences().onboardingDone());

        // Puts back the state that firstRun() depends on in the next round.
        mac.notifications.authorization = Authorization::undecided;
        mac.time.setBackgroundDuration(0s);
        mac.defaults.set("onboardingDone", false);
    }
}

TEST_F(OnboardingWindowTest, EveryControlDoesItsJob)
{
    refuseEverything();
    User user = firstRun();

    user.click("Open System Settings");
    EXPECT_THAT(desktop.opener.opened, ElementsAre(HasText("?Privacy_AllFiles")));

    user.click("Allow notifications");
    mac.time.drain();
    EXPECT_EQ(mac.notifications.authorizationRequests, 1);
    EXPECT_TRUE(user.sees("Allowed"));

    user.click("Restart Halvorin");
    EXPECT_TRUE(desktop.lifecycle.relaunched);
    EXPECT_FALSE(model().preferences().onboardingDone()) << "the setup comes back after the restart";
}

TEST_F(OnboardingWindowTest, ReturnFinishesEvenFromTheLoginSwitch)
{
    User user = firstRun();
    user.click("Open at login");
    EXPECT_EQ(desktop.loginItemService.status(), LoginItemService::Status::notRegistered);
    EXPECT_FALSE(user.control("Open at login").checked);

    // The limit of five ends the loop if the focus does not reach the switch, and the assertion
    // below then fails.
    for (int tabs = 0; tabs < 5 && user.focused() != "Open at login"; ++tabs)
        user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "Open at login");
    // Return has to finish the setup and not turn over the focused switch, which would register
    // the app again.
    user.press(Qt::Key_Return);

    EXPECT_FALSE(isOpen(Window::onboarding));
    EXPECT_TRUE(model().preferences().onboardingDone());
    EXPECT_EQ(desktop.loginItemService.status(), LoginItemService::Status::notRegistered);
}

TEST_F(OnboardingWindowTest, AReadThatFailsWithoutBeingRefusedCountsAsAccess)
{
    const auto explainsUnsupported = Contains(HasText("Not readable on this macOS version yet"));
    User user = firstRun();

    // The database still opens, but its access table lacks the expected columns, so the read fails
    // for another reason than a refusal.
    privacy.open(PrivacyDatabases::systemPath)->executeScript("DROP TABLE access; CREATE TABLE access (other)");
    mac.time.advance(3s);
    EXPECT_THAT(steps(user), ElementsAre("On", "Allowed"));
    EXPECT_THAT(user.texts(), explainsUnsupported);

    mac.write(PrivacyDatabases::systemPath, "no database at all");
    tick();
    ASSERT_EQ(model().permissionsError(), TCCError::failed);
    EXPECT_THAT(steps(user), ElementsAre("On", "Allowed"));
    EXPECT_THAT(user.texts(), Not(explainsUnsupported));
}

TEST_F(OnboardingWindowTest, AccessIsNotClaimedWhileNothingIsWatched)
{
    // The holder keeps the history locked until the test ends, so there is no engine. Access is
    // not refused here, yet its step has to stay undone.
    const auto holder = lockHistory();
    ASSERT_EQ(model().engine(), nullptr);
    model().windows().open(Window::onboarding);
    User user(*model().windows().window(Window::onboarding));

    mac.time.advance(3s);
    EXPECT_THAT(steps(user), Contains("Open System Settings"));
}

TEST_F(OnboardingWindowTest, OutsideAnApplicationsFolderItWarnsAndLocksTheLoginSwitch)
{
    // A folder inside the user's own Applications folder counts as installed too.
    const std::pair<QString, bool> cases[] = {{"/Users/me/Downloads", false}, {"/Users/me/Applications/Tools", true}};
    for (const auto& [folder, installed] : cases) {
        mac.installMainBundle({}, folder);
        User user = firstRun();
        EXPECT_EQ(user.texts().filter("not in your Applications folder").isEmpty(), installed) << folder;
        EXPECT_EQ(user.control("Open at login").enabled, installed) << folder;
    }
}

} // namespace
} // namespace halvorin::testing
