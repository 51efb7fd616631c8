/*
 * Checks when the updater starts the update framework and how it passes on what the framework
 * announces. The feed and key come from the main bundle, and `RecordingUpdates` takes the
 * framework's place, noting starts, checks and installs and sending announcements on demand.
 */
#include "app/Updater.h"

#include "support/TestDesktop.h"
#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {
namespace {

constexpr auto feed = "https://example.com/feed.json";

// Takes variants so that a value of the wrong type can be tried, such as the number 1 for a key.
// The result refers into `mac`, which must outlive the updater.
const MainBundle& bundleWith(TestMac& mac, const QVariant& feedURL, const QVariant& publicKey)
{
    mac.installMainBundle({{UpdateFramework::feedURLKey, feedURL}, {UpdateFramework::publicKeyKey, publicKey}});
    return mac.services.mainBundle;
}

TEST(Updater, StartsOnlyWithAnHttpsFeedAndAKeyAndNeverInATestRun)
{
    // Being configured depends on the bundle alone: the second row is configured, yet nothing
    // starts because it is a test run. The last address has the right scheme but no host.
    const struct {
        QVariant feedURL;
        QVariant publicKey;
        bool isTestRun;
        bool isConfigured;
    } cases[] = {
        {feed, "key", false, true},
        {feed, "key", true, true},
        {feed, "", false, false},
        {feed, 1, false, false},
        {"", "key", false, false},
        {"http://example.com/feed.json", "key", false, false},
        {"https:///feed.json", "key", false, false},
    };
    TestMac mac;
    for (const auto& [feedURL, publicKey, isTestRun, isConfigured] : cases) {
        SCOPED_TRACE(feedURL.toString() + ' ' + publicKey.toString());
        RecordingUpdates updates;
        Updater updater(bundleWith(mac, feedURL, publicKey), updates, isTestRun);
        updater.checkNow();
        updater.installNow();
        EXPECT_EQ(updater.isConfigured(), isConfigured);
        EXPECT_EQ(updates.started, isConfigured && !isTestRun);
        EXPECT_EQ(updates.userChecks, updates.started ? 1 : 0);
    }
}

TEST(Updater, HoldsTheLatestAnnouncement)
{
    TestMac mac;
    RecordingUpdates updates;
    Updater updater(bundleWith(mac, feed, "key"), updates, false);
    QStringList told;
    updater.onReady = [&] { told.append(updater.readyVersion().value_or("none")); };
    int published = 0;
    Observer observer([&] { ++published; });
    EXPECT_FALSE(observer.track([&] { return updater.readyVersion(); }));

    for (const char* version : {"1.5", "1.6", "1.6"})
        updates.announce(version);
    updater.installNow();

    EXPECT_THAT(told, ElementsAre("1.5", "1.6", "1.6"));
    // `onReady` is called at each announcement, observers only at a change: 1.5, 1.6, 1.6 makes
    // three calls but two publications.
    EXPECT_EQ(published, 2);
    EXPECT_THAT(updates.installed, ElementsAre("1.6"));
}

} // namespace
} // namespace halvorin::testing
