/*
 * Clicks through the Alerts tab and checks what reaches the stored settings, the history database
 * and the report window. Alerts and silenced apps are put in place first, then a new settings
 * window is opened to list them. Rows whose buttons share a label are told apart by an index that
 * counts from 0.
 */
#include "SettingsTest.h"

namespace halvorin::testing {
namespace {

using AlertsTab = SettingsTest;

TEST_F(AlertsTab, EachSwitchStoresItsOwnSettingAndANewWindowShowsIt)
{
    const std::pair<QString, QString> switches[] = {
        {"An app gets sensitive access", "alert.permission"},
        {"An AI agent gets control of an app", "alert.agent"},
        {"A new app reads your keystrokes", "alert.keyboard"},
        {"Someone controls your Mac remotely", "alert.remote"},
        {"Mic or camera used while locked", "alert.mic"},
        {"An app sets itself to start at login", "alert.startup"},
        {"An app unused for 30 days becomes active", "alert.sleeper"},
        {"Tell me on Monday when the weekly report is ready", "reportNotification"},
    };
    User user = open("Alerts");
    EXPECT_TRUE(user.sees("An app reaches a new address in the background, Not available in this version"));
    for (const auto& [title, key] : switches) {
        user.click(title);
        EXPECT_FALSE(user.control(title).checked) << title;
        EXPECT_EQ(mac.defaults.value(key), QJsonValue(false)) << key;
    }

    // A click turns a switch over, so true is stored only if the new window had read the false
    // from before; a switch wrongly shown as on would store false again.
    user = open("Alerts");
    for (const auto& [title, key] : switches) {
        user.click(title);
        EXPECT_EQ(mac.defaults.value(key), QJsonValue(true)) << key;
    }
}

TEST_F(AlertsTab, ATypeThatIsSwitchedOffIsRecordedWithoutANotification)
{
    open("Alerts").click("An app gets sensitive access");
    privacy.grant("com.acme.notes", TCCService::allFiles);
    tick();

    EXPECT_THAT(history().read(AppDatabase::alerts, AppDatabase::AlertFilter{AlertState::muted}), SizeIs(1));
    EXPECT_THAT(mac.notifications.delivered, IsEmpty());
}

TEST_F(AlertsTab, ListsTheThreeNewestFineAlertsAndSendsOneBackToReview)
{
    EXPECT_TRUE(open("Alerts").sees("Nothing yet. Alerts you mark as fine are listed here."));
    std::vector<AlertRecord> alerts;
    // Each alert is a day older than the one before. With now on Mon 2 Mar, Call has index 2 and
    // falls on Sat 28 Feb, while Draw is the fourth and stays unlisted.
    for (const QString name : {"Notes", "Mail", "Call", "Draw"})
        alerts.push_back(addAlert(
            draft(AlertType::mic, MacText(name), MacText(name)), now() - Days(alerts.size()), AlertState::fine));

    User user = open("Alerts");
    EXPECT_THAT(user.texts(), IsSupersetOf<QString>({raw(alerts[2].title), "Sat 28 Feb", "4 alerts marked as fine"}));
    EXPECT_FALSE(user.sees(raw(alerts[3].title)));
    user.click("Show all…");
    EXPECT_TRUE(isOpen(Window::report));
    EXPECT_EQ(model().reportTarget().kind, Target::alerts);

    // Once Mail goes back to review, three fine alerts are left, so Draw moves up and the button
    // for the rest disappears.
    user.click("Review again", 1);
    EXPECT_EQ(stateOf(alerts[1]), AlertState::new_);
    EXPECT_FALSE(user.sees(raw(alerts[1].title)));
    EXPECT_TRUE(user.sees(raw(alerts[3].title)));
    EXPECT_FALSE(user.sees("Show all…"));
}

TEST_F(AlertsTab, AlertsAgainAboutASilencedApp)
{
    model().setRemoteQuiet(true, "com.acme.viewer", "Viewer");
    model().setRemoteQuiet(true, "com.acme.desk", "Desk");
    User user = open("Alerts");

    // Desk stands first although it was silenced last, so index 1 is Viewer.
    user.click("Alert me again", 1);
    EXPECT_EQ(meta("quiet_remote|com.acme.viewer"), std::nullopt);
    EXPECT_TRUE(user.sees("Desk"));

    user.click("Alert me again");
    EXPECT_FALSE(user.sees("Remote-control apps you silenced"));
}

} // namespace
} // namespace halvorin::testing
