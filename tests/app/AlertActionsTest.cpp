/*
 * Drives alerts through the app with a simulated system and driven time, and checks what each
 * answer leaves behind. An alert is raised by a privacy grant or stored directly, then answered
 * through its notification or the model. The checks read the tray, the stored state, the opened
 * links and the withdrawn notifications, so they cover both what the user sees and what is saved.
 */
#include "AppTest.h"
#include "engine/Notifier.h"

namespace halvorin::testing {
namespace {

class AlertActions : public AppTest {
protected:
    /// Stores an alert of a new app and posts its notification.
    AlertRecord raise(AlertType type, const std::optional<QString>& link)
    {
        // The counter gives each alert its own app, com.acme.app1, then com.acme.app2, so that
        // alerts raised in one test are not taken for the same app.
        AlertDraft alert = draft(type, MacText("com.acme.app" + QString::number(++m_apps)), "App");
        alert.settingsURL = link;
        const AlertRecord stored = addAlert(alert, now());
        Notifier(mac.notifications).post(stored);
        return stored;
    }

    // Must match the identifier under which the notifier posts, or respond() would not reach the
    // alert. The alert must be a stored one, since its id is dereferenced.
    static QString identifier(const AlertRecord& alert) { return "alert-" + QString::number(*alert.id); }

    const QString pane = settingsURL(TCCService::camera);

private:
    int m_apps = 0;
};

TEST_F(AlertActions, ANewGrantWaitsUntilItsNotificationIsAnsweredAndCanBeReopened)
{
    start();
    privacy.grant("com.acme.notes", TCCService::allFiles);
    tick();
    ASSERT_EQ(model().tray().statusLine(), "1 to review");
    // A copy, because the answer below takes the alert out of the tray.
    const AlertRecord alert = *model().tray().alert;

    mac.notifications.respond(identifier(alert), "fine");
    EXPECT_EQ(model().tray().toReview, 0);
    EXPECT_THAT(pluck(model().fineAlerts(), &AlertRecord::id), ElementsAre(alert.id));

    model().reopenAlert(alert);
    EXPECT_EQ(model().tray().alert, alert);
    // Still the one from the grant: reopening puts the alert back in the tray without posting
    // again.
    EXPECT_THAT(mac.notifications.posted, SizeIs(1));
}

TEST_F(AlertActions, ThePrimaryButtonOpensAGrantsPaneAndAnythingElseInTheReport)
{
    start();
    for (const AlertType type : allCases<AlertType>) {
        SCOPED_TRACE(rawValue(type));
        const bool opensPane = type == AlertType::permission || type == AlertType::agent;
        const AlertRecord alert = raise(type, pane);
        // The opener keeps what it was given, so links from the previous type must go before this
        // one is checked.
        desktop.opener.opened.clear();

        mac.notifications.respond(identifier(alert), "primary");

        EXPECT_EQ(desktop.opener.opened, opensPane ? QStringList{pane} : QStringList());
        EXPECT_EQ(isOpen(Window::report), !opensPane);
        EXPECT_EQ(model().focusedAlertID() == alert.id, !opensPane);
        // Going to look at an alert is not an answer to it, so it stays new either way.
        EXPECT_EQ(stateOf(alert), AlertState::new_);
    }
}

TEST_F(AlertActions, AClickOpensTheReportAtTheAlertAndButtonsOfAVanishedAlertDoNothing)
{
    start();
    const AlertRecord vanished = raise(AlertType::mic, std::nullopt);
    // Deleted behind the app's back, which leaves a notification whose alert no longer exists.
    execute("DELETE FROM alerts");
    mac.notifications.respond(identifier(vanished), "primary");
    EXPECT_FALSE(isOpen(Window::report));

    const AlertRecord alert = raise(AlertType::permission, pane);
    // Without a button name this is a click on the notification itself. It leads to the report
    // even for a permission alert, whose primary button would open the pane.
    mac.notifications.respond(identifier(alert));
    EXPECT_TRUE(isOpen(Window::report));
    EXPECT_EQ(model().focusedAlertID(), alert.id);
    EXPECT_EQ(model().reportTarget().kind, Target::alerts);
}

TEST_F(AlertActions, OpeningTheSettingsReviewsAnAlertUnlessItsCauseCanBeSwitchedOffThere)
{
    // `opens` tells whether the link reaches the opener, and `reviewed` whether the alert then
    // leaves the waiting state. The two are independent: a permission with an ordinary web link
    // does neither, while a remote alert with a file link is reviewed although nothing is opened.
    const struct {
        AlertType type;
        std::optional<QString> link;
        bool opens;
        bool reviewed;
    } cases[] = {
        {AlertType::permission, pane, true, false},
        {AlertType::startup, pane, true, false},
        {AlertType::agent, std::nullopt, false, true},
        {AlertType::keyboard, pane, true, true},
        {AlertType::mic, std::nullopt, false, true},
        {AlertType::permission, "https://example.com/", false, false},
        {AlertType::remote, "file:///bin/sh", false, true},
    };
    start();
    for (const auto& [type, link, opens, reviewed] : cases) {
        SCOPED_TRACE(rawValue(type) + ' ' + link.value_or(""));
        const AlertRecord alert = raise(type, link);
        desktop.opener.opened.clear();

        model().openSettings(alert);

        // The bool serves as a count: one link when true, none when false.
        EXPECT_THAT(desktop.opener.opened, SizeIs(opens));
        EXPECT_EQ(stateOf(alert), reviewed ? AlertState::reviewed : AlertState::new_);
        // The notification is withdrawn exactly when the alert becomes reviewed; one that still
        // waits keeps it.
        EXPECT_EQ(mac.notifications.withdrawn.contains(identifier(alert)), reviewed);
    }
}

TEST_F(AlertActions, AnAnswerThatCannotBeSavedLeavesTheAlertWaiting)
{
    start();
    const AlertRecord alert = raise(AlertType::mic, std::nullopt);
    // Installed after the alert is stored, so only the later change of its state fails.
    refuse("UPDATE ON alerts");

    model().markFine(alert);

    EXPECT_EQ(model().tray().alert, alert);
}

TEST_F(AlertActions, SilencingARemoteAppRedrawsTheReportThoughTheTrayStaysTheSame)
{
    // Stored as reviewed before the start, so it does not wait in the tray and silencing its app
    // has nothing to change there.
    const AlertRecord alert = addAlert(draft(AlertType::remote, "com.acme.desk", "Desk"), now(), AlertState::reviewed);
    start();
    bool isStale = false;
    Observer report([&] { isStale = true; });
    // Tracking this call makes the observer depend on whatever building the report reads. If the
    // list of silenced apps were read unobserved, isStale would stay false.
    const auto isQuiet = [&] {
        return model().buildWeeklyReport(monday, now())->contexts.value(*alert.id).remoteQuiet;
    };
    EXPECT_EQ(report.track(isQuiet), false);

    model().setRemoteQuiet(true, alert.bundleID, alert.appName);

    EXPECT_TRUE(isStale);
    // Built again, since being told of a change does not prove that the new report differs.
    EXPECT_EQ(isQuiet(), true);
    EXPECT_THAT(model().quietRemoteEntries(), ElementsAre(QuietRemote{"com.acme.desk", "Desk"}));
}

TEST_F(AlertActions, NotificationsAreAskedForOnceAndAfterThatLeftToTheSystemsSettings)
{
    // The system has not asked yet, and the user will refuse when it does.
    mac.notifications.authorization = NotificationCenter::Authorization::undecided;
    mac.notifications.decision = NotificationCenter::Authorization::denied;
    EXPECT_TRUE(start().notificationsUndecided());

    model().requestNotifications();
    // The answer arrives through queued work, which has to run before the outcome can be read.
    mac.time.drain();
    EXPECT_FALSE(model().notificationsUndecided());
    EXPECT_FALSE(model().notificationsAllowed());
    EXPECT_THAT(desktop.opener.opened, IsEmpty());

    model().requestNotifications();
    mac.time.drain();
    // The count stays at 1 because the second request goes to the system's settings instead.
    EXPECT_EQ(mac.notifications.authorizationRequests, 1);
    EXPECT_THAT(
        desktop.opener.opened, ElementsAre("x-apple.systempreferences:com.apple.Notifications-Settings.extension"));
}

} // namespace
} // namespace halvorin::testing
