/*
 * Checks Insights::alertContext, which works out what to show beside an alert: a status line,
 * whether the matter is over, facts about the app and the steps to take. The first test runs a
 * table of causes through it with a 12-hour clock, the second passes facts about one app through,
 * and the third calls Insights::advice directly for the wording of the steps.
 */
#include "Fixtures.h"
#include "insights/Insights.h"

namespace halvorin::testing {

// The cases show which fact wins. A resolvedAt time beats a session that still runs and a cause
// that is still there. Without one, an ended session settles a "mic" alert but not a "permission"
// alert, whose status rests on causeStillThere.
TEST(AlertContext, SaysWhatHasBecomeOfTheCause)
{
    // Twelve minutes after the sessions start, hence "Still going · 12 min". The finished session
    // lasts 3 minutes from 14:02 and so ends at 2:05 PM. A start one hour after now gives "under 1
    // s" instead of a negative length.
    const Date now = march(3, "14:14");
    const auto lasting = session("Talk", "mic", march(3, "14:02"), std::nullopt);
    const auto over = session("Talk", "mic", march(3, "14:02"), 3min);
    const auto none = std::nullopt;
    const struct {
        QString type;
        std::optional<Date> resolvedAt;
        std::optional<SensorSession> session;
        std::optional<bool> causeStillThere;
        std::optional<QString> status;
        bool isResolved;
    } cases[] = {
        {"startup", now, none, true, "The item was removed · Tue 2:14 PM", true},
        {"mic", now, lasting, none, "Access was removed · Tue 2:14 PM", true},
        {"remote", none, lasting, true, "Still going · 12 min", false},
        {"remote", none, with(lasting, &SensorSession::started, now + 1h), none, "Still going · under 1 s", false},
        {"mic", none, over, none, "Ended 2:05 PM, lasted 3 min", true},
        {"startup", none, none, true, "The item is still there", false},
        {"permission", none, over, true, "Still has this access", false},
        {"permission", none, none, false, none, false},
        {"remote", none, none, none, none, false},
    };
    for (const auto& [type, resolvedAt, session, causeStillThere, status, isResolved] : cases) {
        const AlertContext context = Insights::alertContext({.alert = {.type = type, .resolvedAt = resolvedAt},
                                                                .session = session,
                                                                .causeStillThere = causeStillThere,
                                                                .now = now},
            utc12());
        // When causeStillThere is false or unknown and nothing else is known, there is no status
        // and the alert stays unresolved.
        EXPECT_EQ(context.status, status) << type;
        EXPECT_EQ(context.isResolved, isResolved) << type;
        EXPECT_EQ(context.remoteQuiet.has_value(), type == "remote");
    }
}

TEST(AlertContext, CarriesTheFactsAboutTheApp)
{
    const Insights::ContextInput input{
        .alert = {.type = "remote", .appName = "Share"},
        .path = "/Applications/Share.app",
        .signer = "Part of macOS",
        .installed = march(3),
        .isRunning = true,
        .remoteQuiet = true,
    };
    // The whole struct is compared, so status and isResolved must keep their defaults here:
    // neither a session nor a resolvedAt was given.
    EXPECT_EQ(Insights::alertContext(input, utc24()),
        (AlertContext{
            .path = input.path,
            .signer = input.signer,
            .installed = "Installed 3 Mar",
            .isRunning = true,
            .steps =
                "To end the session, quit \u2068Share\u2069. If someone on the phone asked you to start it, hang up.",
            .remoteQuiet = true,
        }));
}

TEST(AlertContext, AdviceNamesTheAppLiterallyAndTakesAnUnknownTypeForAPermission)
{
    // The name holds placeholders and markup. A "%1" inside it would be filled in by a later
    // QString::arg call if the name were inserted too early.
    const QString name = "100%@ %1 <b>";
    for (const AlertType type : allCases<AlertType>) {
        const QString advice = Insights::advice({.type = rawValue(type), .appName = MacText(name)});
        // The name must appear once, unchanged, between the two isolate characters, which keep its
        // writing direction from affecting the sentence around it. Startup advice does not name
        // the app.
        EXPECT_EQ(advice.count("\u2068" + name + "\u2069"), type == AlertType::startup ? 0 : 1) << advice;
    }
    EXPECT_EQ(Insights::advice({.type = "future", .appName = "Quill"}),
        "In System Settings, find \u2068Quill\u2069 in the list and switch it off.");
}

} // namespace halvorin::testing
