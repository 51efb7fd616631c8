/*
 * Checks which events are worth an alert, how the alert is worded, and that a dedupe key can be
 * taken apart again. Rows of cases go through one drafting function, and the draft is flattened to
 * a single string for the comparison. Nothing here needs an engine or a database: the grant, the
 * names and, for sleeping apps, the current time are passed in. The last test builds keys with
 * DedupeKey and reads them back, and also feeds it keys that it must refuse.
 */
#include "engine/AlertDrafts.h"

#include "engine/DedupeKey.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

using enum TCCService;

// No draft becomes the empty string, so a row can expect "" where no alert may come. The detail
// and the dedupe key are left out of the text, so a test that cares about them has to compare them
// itself.
QString summary(const std::optional<AlertDraft>& draft)
{
    return draft ? rawValue(draft->type) + ": " + raw(draft->title) + ". " + raw(draft->body) : "";
}

TEST(AlertDrafts, OnlySensitiveGrantsAlertAndOnlyControlMakesAnAgentAlert)
{
    const QString disk = "permission: N got Full Disk Access. It can now read your Mail, Messages and Safari history.";
    const QString screen = "permission: N got Screen Recording. It can now record your screen.";
    const QString keys = "permission: N got Input Monitoring. It can now read everything you type.";
    const std::tuple<TCCService, QString, QString> cases[] = {
        {allFiles, disk, disk},
        {accessibility, "permission: N got Accessibility. It can now control your Mac and see what is on screen.",
            "agent: An AI agent got control of your Mac. N can now click and type in any app."},
        {screenCapture, screen, screen},
        {listenEvent, keys, keys},
        {postEvent, "", ""},
        {appleEvents, "", "agent: An AI agent got control of Mail. N can now control Mail for you."},
        {camera, "", ""},
        {microphone, "", ""},
    };
    for (const auto& [service, ordinary, agent] : cases) {
        // The same grant is drafted for an ordinary app and for an agent. Accessibility turns from
        // a permission alert into an agent alert, Apple Events alert for an agent alone, and the
        // disk, screen and typing grants read the same for both.
        const TCCGrant grant{.client = "com.acme.n", .service = service, .target = "com.apple.mail"};
        EXPECT_EQ(summary(AlertDrafts::permissionGranted(grant, "N", "Mail", false, {})), ordinary);
        EXPECT_EQ(summary(AlertDrafts::permissionGranted(grant, "N", "Mail", true, {})), agent);
    }
}

TEST(AlertDrafts, NamesTheAgentsInsideAnAppAndOnlyTheFinderItselfHoldsTheFiles)
{
    const TCCGrant disk{.client = "com.acme.n", .service = allFiles};
    const std::pair<QStringList, QString> notes[] = {
        {{}, "It can now read your Mail, Messages and Safari history."},
        {{"A"}, "It can now read your Mail, Messages and Safari history. A runs inside it."},
        {{"A", "B"}, "It can now read your Mail, Messages and Safari history. A and B run inside it."},
        {{"A", "B", "C"}, "It can now read your Mail, Messages and Safari history. A, B and C run inside it."},
    };
    for (const auto& [agents, body] : notes) {
        const auto draft = AlertDrafts::permissionGranted(disk, "N", "", true, agents);
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->type, AlertType::permission) << "Full Disk Access makes no agent alert";
        EXPECT_EQ(draft->body, MacText(body));
    }

    const auto control = [](const MacText& target) {
        const TCCGrant grant{.client = "com.acme.n", .service = appleEvents, .target = target};
        return AlertDrafts::permissionGranted(grant, "N", "Finder", true, {}).value();
    };
    const AlertDraft finder = control("com.apple.finder");
    EXPECT_EQ(finder.dedupeKey, "agent|com.acme.n|kTCCServiceAppleEvents|com.apple.finder");
    EXPECT_EQ(finder.title, "An AI agent got control of Finder");
    EXPECT_EQ(finder.detail, "can now open, move and delete your files.");
    // Bundle IDs are compared with their case: one capital F is enough to lose the wording about
    // files, although the name passed in is Finder both times.
    EXPECT_EQ(control("com.apple.Finder").detail, "can now control Finder for you.");
}

TEST(AlertDrafts, AnAppSleepsAfterThirtyDays)
{
    const Date now = utc("2026-03-02 09:00");
    const auto draft = [&](std::optional<Sensor> sensor, std::optional<Date> lastUse) {
        return summary(AlertDrafts::sleeper("com.acme.n", "N", sensor, lastUse, now));
    };
    // The limit is 30 days of 24 hours, so 719 hours give nothing and 720 do. Days are cut, not
    // rounded: 767 hours are 31 days and 23 hours, and read as 31. An unknown last use gives no
    // alert.
    EXPECT_EQ(draft(Sensor::mic, std::nullopt), "");
    EXPECT_EQ(draft(Sensor::mic, now - 719h), "");
    EXPECT_EQ(draft(Sensor::screen, now - 720h),
        "sleeper: A sleeping app started recording your screen. N had not been opened in 30 days.");
    EXPECT_EQ(
        draft(std::nullopt, now - 767h), "sleeper: A sleeping app went online. N had not been opened in 31 days.");
}

TEST(AlertDrafts, DurationsAreRoundedToOneUnit)
{
    // Rounding can carry into the next unit: 59.5 seconds become 60 and so 1 minute, and 3570
    // seconds are 59.5 minutes, which become 60 and so 1 hour.
    const std::pair<double, QString> cases[] = {{1.4, "a moment"}, {1.5, "2 seconds"}, {59.5, "1 minute"},
        {89, "1 minute"}, {90, "2 minutes"}, {3569, "59 minutes"}, {3570, "1 hour"}, {5400, "2 hours"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(AlertDrafts::durationText(Seconds(seconds)), text) << seconds;
}

TEST(DedupeKey, GivesItsPartsBackEvenWhenAPathHoldsABar)
{
    const DedupeKey::Grant grant{"/opt/a|b", "kTCCServiceAppleEvents", "c|d"};
    EXPECT_EQ(DedupeKey::grantOf(DedupeKey::grant(AlertType::agent, grant.client, grant.service, grant.target)), grant);
    // A service of another version is none that Halvorin watches, so no grant of its can be in force.
    EXPECT_EQ(DedupeKey::grantOf(DedupeKey::grant(AlertType::agent, "com.acme.n", "kTCCServiceFromAnotherVersion", "")),
        (DedupeKey::Grant{"com.acme.n", "", ""}));
    EXPECT_EQ(DedupeKey::launchItemPathOf(DedupeKey::launchItem("/a|b.plist", "cat c.plist|sh")), "/a|b.plist");

    // A grant's key has a fourth part for the target, even when that is empty. This one has three.
    EXPECT_EQ(DedupeKey::grantOf("permission|com.acme.n|kTCCServiceCamera"), std::nullopt);
    // Four parts are not enough either: the key has to begin with the type of a grant's alert.
    EXPECT_EQ(DedupeKey::grantOf("mic|com.acme.n|camera|12"), std::nullopt);
    EXPECT_EQ(DedupeKey::launchItemPathOf("startup"), std::nullopt);
}

} // namespace

} // namespace halvorin::testing
