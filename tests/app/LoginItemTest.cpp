/*
 * Checks when the app offers to open at login and how that setting follows the system's own, on a
 * simulated Mac. launchFrom plays one start of the app from a given path. The preferences remember
 * that the offer was made, while the login service knows whether the item is on, so both outlive a
 * single LoginItem.
 */
#include "app/LoginItem.h"

#include "store/Preferences.h"
#include "support/TestDesktop.h"
#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {
namespace {

class LoginItemTest : public ::testing::Test {
protected:
    void launchFrom(const QString& bundlePath) { item.offerOnFirstRun(preferences, bundlePath, mac.files.home()); }

    // Order matters: members are built from top to bottom, and the desktop, the preferences and
    // the item are each made from something declared above them.
    TestMac mac;
    TestDesktop desktop{mac};
    Preferences preferences{mac.defaults};
    LoginItem item{desktop.loginItemService};
};

TEST(ApplicationsFolder, IsTheSystemsOrTheUsersAtAnyDepth)
{
    const std::pair<std::optional<QString>, bool> cases[] = {
        {"/Applications/Halvorin.app", true},
        {"/Applications/Utilities/Halvorin.app", true},
        {"/Users/me/Applications/Halvorin.app", true},
        {"/ApplicationsX/Halvorin.app", false},
        {"/Users/you/Applications/Halvorin.app", false},
        {std::nullopt, false},
    };
    for (const auto& [path, isInstalled] : cases)
        EXPECT_EQ(isInApplicationsFolder(path, "/Users/me"), isInstalled) << path.value_or("no bundle");
}

TEST_F(LoginItemTest, IsOfferedOnceAtTheFirstRunFromAnApplicationsFolder)
{
    // A start from Downloads must not use up the offer, or the start from /Applications below
    // would not turn the item on.
    launchFrom("/Users/me/Downloads/Halvorin.app");
    EXPECT_FALSE(item.isEnabled());

    launchFrom("/Applications/Halvorin.app");
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(LoginItem(desktop.loginItemService).isEnabled());

    item.setEnabled(false);
    launchFrom("/Applications/Halvorin.app");
    EXPECT_FALSE(item.isEnabled());
}

TEST_F(LoginItemTest, ARefusalIsShownUntilAChangeSucceedsAndStillCountsAsTheOffer)
{
    mac.write(mac.folder.autostartFolder(), "a file where the folder belongs");
    launchFrom("/Applications/Halvorin.app");
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(item.errorText());
    EXPECT_TRUE(preferences.loginItemOffered());

    mac.files.remove(mac.folder.autostartFolder());
    item.setEnabled(true);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_FALSE(item.errorText());
}

TEST_F(LoginItemTest, ARefreshTellsOfAChangeInTheSystemsSettingsOnly)
{
    item.setEnabled(true);
    int changes = 0;
    Observer observer([&] { ++changes; });
    observer.track([&] { return item.needsApproval(); });
    item.refresh();
    EXPECT_EQ(changes, 0);

    const QString entry = mac.folder.autostartFolder() + "/app.halvorin.Halvorin.desktop";
    // Hidden=true tells the desktop to ignore an autostart entry, so the file is there and the
    // item is still off.
    mac.write(entry, mac.bytes(entry) + "Hidden=true\n");
    item.refresh();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(item.needsApproval());
    EXPECT_FALSE(item.isEnabled());
}

} // namespace
} // namespace halvorin::testing
