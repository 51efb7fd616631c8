/*
 * Checks Insights::changes, which turns permission, login-item and new-app records into the dated
 * change lines of one week. One record can give two lines, one for its start and one for its end,
 * and each is tested against the week by its own date. The helper changeLines sets the same week
 * for every test, and so overwrites any bounds in the input.
 */
#include "Fixtures.h"
#include "insights/Insights.h"

namespace halvorin::testing {

namespace {

// The input is taken by value so that the week can be filled in. It runs from Monday 9 March up
// to, but not including, Monday 16 March.
std::vector<QString> changeLines(Insights::ChangeInput input)
{
    input.weekStart = march(9);
    input.weekEnd = march(16);
    return pluck(Insights::changes(input, utc24()), [](const WeeklyReport::Change& change) {
        return cells({rawValue(change.kind), raw(change.app), raw(change.bundleID), change.text, change.when});
    });
}

} // namespace

// Dates count only within a kind: Quill's loss on Sunday comes after its gain on Monday the 9th,
// because gains are listed before losses. The two Macro grants share a time and stay separate, one
// for each target.
TEST(Changes, AreOrderedByKindAndThenLatestFirst)
{
    const Insights::ChangeInput input{
        .permissions = {with(grant("Quill", TCCService::postEvent, march(9)), &PermissionRecord::revokedAt, march(15)),
            automation("Macro", "org.mail", march(11, "14:05")), automation("Macro", "org.raw", march(11, "14:05")),
            with(grant("Odd", TCCService::camera, march(10)), &PermissionRecord::service, "kTCCServicePhotos")},
        .loginItems = {with(loginItem("Sync", march(10)), &LoginItemRecord::removedAt, march(12))},
        .newApps = {{.bundleID = "org.new", .name = "New", .firstSeen = march(13)},
            {.bundleID = "cli:coder", .name = "Coder", .firstSeen = march(14)}},
        .targetNames = {{"org.mail", "Mail"}},
    };
    // An unknown service or an unnamed target is shown by its raw identifier. Login items have no
    // bundle ID, so that cell is empty, and a "cli:" identifier is described as a command-line
    // agent.
    EXPECT_THAT(changeLines(input),
        ElementsAre("Access gained | Macro | com.example.Macro | Control of Mail | Wed 14:05",
            "Access gained | Macro | com.example.Macro | Control of org.raw | Wed 14:05",
            "Access gained | Odd | com.example.Odd | kTCCServicePhotos | Tue 00:00",
            "Access gained | Quill | com.example.Quill | Keystroke control | Mon 00:00",
            "Access removed | Quill | com.example.Quill | Keystroke control | Sun 00:00",
            "Set to start at login | Sync |  | com.example.Sync.helper | Tue 00:00",
            "No longer starts at login | Sync |  | com.example.Sync.helper | Thu 00:00",
            "First seen by Halvorin | Coder | cli:coder | Command-line agent | Sat 00:00",
            "First seen by Halvorin | New | org.new |  | Fri 00:00"));
}

// Text that comes from other apps is cleaned in the same way as app names: U+202E disappears, a
// line break between words becomes a space, and one at the end is trimmed.
TEST(Changes, ALabelOrAControlledAppIsShownAsANameIs)
{
    const Insights::ChangeInput input{
        .permissions = {automation("Macro", "org.mail", march(11))},
        .loginItems = {with(loginItem("Sync", march(10)), &LoginItemRecord::label, "sync\u202E\nforged")},
        .targetNames = {{"org.mail", "Mail\u202E\n"}},
    };
    EXPECT_THAT(changeLines(input),
        ElementsAre("Access gained | Macro | com.example.Macro | Control of Mail | Wed 00:00",
            "Set to start at login | Sync |  | sync forged | Tue 00:00"));
}

TEST(Changes, LeaveOutOtherWeeks)
{
    // Each date misses the week by as little as possible: a gain one second before it starts, and
    // a loss and a login item exactly at its end.
    const Insights::ChangeInput input{
        .permissions = {with(
            grant("Quill", TCCService::camera, march(9) - 1s), &PermissionRecord::revokedAt, march(16))},
        .loginItems = {loginItem("Sync", march(16))},
        .newApps = {{.firstSeen = march(8)}},
    };
    EXPECT_THAT(changeLines(input), IsEmpty());
}

TEST(Changes, TheBaselineIsNeverGainedButCanBeLost)
{
    // Both records were first seen on 10 March, inside the week, so only the baseline flag keeps
    // their start out. The permission is filled in by position and depends on the order of the
    // fields in PermissionRecord.
    const Insights::ChangeInput input{
        .permissions = {{"org.talk", "kTCCServiceCamera", "", "Talk", march(10), true, march(11)}},
        .loginItems =
            {{.label = "sync", .owner = "Sync", .firstSeen = march(10), .baseline = true, .removedAt = march(12)}},
    };
    EXPECT_THAT(changeLines(input),
        ElementsAre("Access removed | Talk | org.talk | Camera | Wed 00:00",
            "No longer starts at login | Sync |  | sync | Thu 00:00"));
}

} // namespace halvorin::testing
