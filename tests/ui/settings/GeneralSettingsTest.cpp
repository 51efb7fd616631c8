/*
 * Checks that the General tab shows the state of the system and the model, and that its controls
 * change them. The login switch is tested against the login item service and the entry in the
 * autostart folder, the source rows against the model's own list. The last test goes through the
 * settings tabs by keyboard.
 */
#include "SettingsTest.h"

namespace halvorin::testing {
namespace {

using GeneralTab = SettingsTest;
using Status = LoginItemService::Status;

const QString atLogin = "Open Halvorin at login";

TEST_F(GeneralTab, TheLoginSwitchRegistersAndUnregisters)
{
    // With the offer marked as made beforehand the switch starts off, so the first click registers
    // and the second unregisters.
    Preferences(mac.defaults).setLoginItemOffered();
    User user = open("General");
    EXPECT_FALSE(user.control(atLogin).checked);

    user.click(atLogin);
    EXPECT_EQ(desktop.loginItemService.status(), Status::enabled);
    EXPECT_TRUE(user.control(atLogin).checked);

    user.click(atLogin);
    EXPECT_EQ(desktop.loginItemService.status(), Status::notRegistered);
}

TEST_F(GeneralTab, ARefusedLoginItemSpringsBackAndSaysWhy)
{
    Preferences(mac.defaults).setLoginItemOffered();
    // With a file in the folder's place no entry can be written there, so registering fails.
    mac.write(mac.folder.autostartFolder(), "a file where the folder belongs");
    User user = open("General");

    user.click(atLogin);

    EXPECT_FALSE(user.control(atLogin).checked);
    EXPECT_TRUE(user.sees(model().loginItem().errorText().value()));
}

TEST_F(GeneralTab, ComingBackShowsWhatChangedInTheSystemsSettings)
{
    model().loginItem().setEnabled(true);
    User user = open("About");
    const QString entry = mac.folder.autostartFolder() + "/app.halvorin.Halvorin.desktop";
    // Hidden=true makes a desktop entry count as deleted though its file is still there, so coming
    // back to the tab has to read the status again.
    mac.write(entry, mac.bytes(entry) + "Hidden=true\n");

    user.click("General");
    EXPECT_FALSE(user.control(atLogin).checked);
    user.click("Open Login Items…");
    EXPECT_THAT(desktop.opener.opened, ElementsAre(loginItemsPane));
}

TEST_F(GeneralTab, TheSourcesFollowTheModel)
{
    User user = open("General");
    const auto shown = [&] {
        return pluck(model().sources(), [](auto& row) { return row.label + ", " + row.detail; });
    };
    const auto before = shown();
    EXPECT_THAT(user.names(), IsSupersetOf(before));
    EXPECT_TRUE(user.sees("Watching since Mon 2 Mar"));

    files.refused = {PrivacyDatabases::systemPath};
    tick();
    // If the refusal changed no row, the check below would pass even on stale rows.
    ASSERT_NE(shown(), before);
    EXPECT_THAT(user.names(), IsSupersetOf(shown()));
}

TEST_F(GeneralTab, OpensTheSetupAndQuitsWithoutAsking)
{
    User user = open("General");
    user.click("Open setup…");
    EXPECT_TRUE(isOpen(Window::onboarding));

    user.click("Quit Halvorin");
    EXPECT_TRUE(desktop.lifecycle.terminated);
}

TEST_F(SettingsTest, TabReachesANamedControlAfterAnotherOnEveryTab)
{
    for (const char* tab : {"General", "Alerts", "History", "About"}) {
        User user = open(tab);
        EXPECT_THAT(user.tabRound(), namedStops(3)) << tab;
    }
}

} // namespace
} // namespace halvorin::testing
