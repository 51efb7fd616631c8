/*
 * Feeds hand-made permission, login-item and keyboard records to Insights::accessGroups and checks
 * the groups and rows that come back. It also checks Insights::foundOnYourMac, which turns those
 * same groups, plus a count of AI apps, into one sentence. Rows and groups are flattened to text
 * by rowLines and cells, so an expectation pins order, wording and missing values at once. All
 * times are formatted in UTC with a 24-hour clock.
 */
#include "Fixtures.h"
#include "insights/Insights.h"

namespace halvorin::testing {

namespace {

using AccessGroup = WeeklyReport::AccessGroup;

// A star after the app name stands for isNew and "no detail" for an absent optional, so a row that
// wrongly gains or loses either one shows up as a different text.
std::vector<QString> rowLines(const AccessGroup& group)
{
    return pluck(group.rows, [](const WeeklyReport::AccessRow& row) {
        return cells(
            {raw(row.app) + (row.isNew ? "*" : ""), raw(row.bundleID), row.since, row.detail.value_or("no detail")});
    });
}

std::optional<QString> summary(const Insights::AccessInput& input, int aiApps = 0)
{
    return Insights::foundOnYourMac(Insights::accessGroups(input, utc24()), aiApps);
}

QString found(const QString& list)
{
    return "Found on your Mac: " + list + ". These will not alert; changes from now on will.";
}

} // namespace

// Each group here holds a row for Quill, so the expected list fixes the full order. It has no
// group called "Keystroke control", the title that a postEvent grant gets in Insights::changes.
TEST(AccessGroups, ComeInAFixedOrderAndLeadToTheirSettings)
{
    Insights::AccessInput input{.loginItems = {loginItem("Quill")}, .keyboardApps = {{.name = "Quill"}}};
    for (const TCCService service : allCases<TCCService>)
        input.permissions.push_back(grant("Quill", service));

    // Only the part of the link after its last dot is compared. A group without a link fails the
    // test here, because value() throws on an empty optional.
    const auto line = [](const AccessGroup& group) {
        return cells({group.title, group.settingsURL.value().section('.', -1)});
    };
    EXPECT_THAT(pluck(Insights::accessGroups(input, utc24()), line),
        ElementsAre("Full Disk Access | security?Privacy_AllFiles", "Accessibility | security?Privacy_Accessibility",
            "Screen Recording | security?Privacy_ScreenCapture", "Input Monitoring | security?Privacy_ListenEvent",
            "Seen reading keystrokes | security?Privacy_ListenEvent", "Automation | security?Privacy_Automation",
            "Camera | security?Privacy_Camera", "Microphone | security?Privacy_Microphone",
            "Starts at login | extension"));
}

// Both records carry an end date, and a group left without rows is dropped altogether rather than
// returned empty.
TEST(AccessGroups, LeaveOutWhatIsGone)
{
    const Insights::AccessInput input{
        .permissions = {with(grant("Quill", TCCService::camera), &PermissionRecord::revokedAt, march(3))},
        .loginItems = {with(loginItem("Quill"), &LoginItemRecord::removedAt, march(3))},
    };
    EXPECT_THAT(Insights::accessGroups(input, utc24()), IsEmpty());
}

// The week runs from 9 to 15 March. Early, first seen one second before it, gets no star, and
// neither does Late, first seen on the 16th, just after it.
TEST(AccessGroups, ListTheNewestAccessFirstAndTheBaselineLast)
{
    const Insights::AccessInput input{
        .permissions = {with(automation("Old", "org.raw", march(12)), &PermissionRecord::baseline, true),
            automation("Early", "org.mail", march(9) - 1s), automation("app", "org.mail", march(9)),
            automation("Zed", "org.mail", march(9)), grant("Talk", TCCService::camera, march(3))},
        .loginItems = {with(loginItem("Always"), &LoginItemRecord::baseline, true), loginItem("Sync", march(11)),
            loginItem("Backup", march(3))},
        .keyboardApps = {{"org.snip", "snip", march(10)}, {"org.type", "Type", march(1), true, march(4)},
            {"org.late", "Late", march(16)}},
        .targetNames = {{"org.mail", "Mail"}},
        .week = Week(march(9), utc24().calendar),
    };
    // Order depends on the group. In Automation, Zed and app share a date and Zed comes first, as
    // capitals sort before small letters, with the baseline row Old at the end. The keyboard rows
    // run Late, Type, snip although Type belongs to the baseline. Always, also baseline, ends the
    // login items.
    EXPECT_THAT(pluck(Insights::accessGroups(input, utc24()), rowLines),
        ElementsAre(ElementsAre("Late | org.late | since 16 Mar | no detail",
                        "Type | org.type | from before Halvorin | last seen 4 Mar",
                        "snip* | org.snip | since 10 Mar | no detail"),
            ElementsAre("Zed* | com.example.Zed | since 9 Mar | controls Mail",
                "app* | com.example.app | since 9 Mar | controls Mail",
                "Early | com.example.Early | since 8 Mar | controls Mail",
                "Old | com.example.Old | from before Halvorin | controls org.raw"),
            ElementsAre("Talk | com.example.Talk | since 3 Mar | no detail"),
            ElementsAre("Backup |  | since 3 Mar | com.example.Backup.helper",
                "Sync* |  | since 11 Mar | com.example.Sync.helper",
                "Always |  | from before Halvorin | com.example.Always.helper")));
}

// Camera access alone gives no sentence at all, while AI apps alone are enough for one.
TEST(FoundOnYourMac, CountsAppsByName)
{
    EXPECT_EQ(summary({.permissions = {grant("Talk", TCCService::camera)}}), std::nullopt);
    EXPECT_EQ(summary({}, 2), found("2 AI apps"));

    const auto disk = grant("Quill", TCCService::allFiles);
    const Insights::AccessInput input{
        .permissions = {disk, with(disk, &PermissionRecord::client, "/usr/local/bin/quill"),
            grant("Type", TCCService::listenEvent)},
        .loginItems = {loginItem("Sync"), loginItem("Sync"), loginItem("Backup"), loginItem("Quill")},
        .keyboardApps = {{"org.snip", "Snip"}},
    };
    // Quill holds disk access under two clients but counts once. Type may read keystrokes and Snip
    // was seen doing so, which makes 2. Sync twice, Backup and Quill make 3 login apps, so an app
    // can count under more than one heading.
    EXPECT_EQ(summary(input, 1),
        found("1 app with Full Disk Access, 2 that can read keystrokes, 3 that start at login and 1 AI app"));
}

TEST(FoundOnYourMac, AnAppBothAllowedAndSeenToReadKeystrokesCountsOnce)
{
    // The three records match the grant by key and name, by key alone, and by name alone. Either
    // match is enough to make them one app.
    for (const KeyboardAppRecord& seen :
        {KeyboardAppRecord{keyOf("Type"), "Type"}, {keyOf("Type"), "Type Helper"}, {"/bin/type", "Type"}}) {
        EXPECT_EQ(summary({.permissions = {grant("Type", TCCService::listenEvent)}, .keyboardApps = {seen}}),
            found("1 that can read keystrokes"));
    }
}

} // namespace halvorin::testing
