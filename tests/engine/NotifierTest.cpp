/*
 * Checks both directions of the notifier against a fake notification center: alerts and the weekly
 * report become notifications, and the answers to them become actions. Posting is judged by what
 * the center has delivered, including identifier, thread and user info. Answers are fed in through
 * the center's responded signal and come out through onAction. The fake runs on a driven clock, so
 * a test drains it before looking at replies given through callbacks.
 */
#include "engine/Notifier.h"

#include "support/DrivenTime.h"
#include "support/FakeNotificationCenter.h"
#include "support/Testing.h"
#include "ui/support/WorldNames.h"

namespace halvorin::testing {

namespace {

using Notification = NotificationCenter::Notification;
using enum Notifier::Action::Kind;

class NotifierTest : public ::testing::Test {
protected:
    // The order of these members matters: the center is built on the clock and the notifier on the
    // center, and members are initialised in the order of their declaration.
    DrivenTime time;
    FakeNotificationCenter center{time};
    Notifier notifier{center};
};

TEST_F(NotifierTest, PostsAlertsInTheirAppsThreadAndWithdrawsExactlyOne)
{
    // The identifiers 7 and 70 share a beginning, so withdrawing the first also proves that
    // identifiers are matched whole. An alert without a bundle falls back to its type as the
    // thread, and one without an id is not posted.
    notifier.post({.id = 7, .type = "keyboard", .bundleID = "com.acme.notes", .title = "T", .body = "B"});
    notifier.post({.id = 70, .type = "startup"});
    notifier.post({.type = "startup", .title = "Never stored"});
    notifier.postWeeklyReport("A quiet week.");
    EXPECT_THAT(center.delivered,
        ElementsAre(Notification{"alert-7", "keyboard", "T", "B", "com.acme.notes", {{"alertID", 7}}},
            Notification{"alert-70", "startup", "", "", "startup", {{"alertID", 70}}},
            Notification{"weekly-report", "report", "Your week is ready", "A quiet week."}));

    notifier.removeDelivered(7);
    notifier.removeWeeklyReport();
    EXPECT_THAT(pluck(center.delivered, &Notification::identifier), ElementsAre("alert-70"));
}

TEST_F(NotifierTest, PostsANameWholeAndInItsPlace)
{
    AlertID id = 0;
    // Each name is posted once at the start of a body and once at the start of a title, and must
    // show up as its plain form with the surrounding words untouched.
    for (const HostileName& hostile : hostileNames) {
        const MacText name(hostile.name);
        notifier.post({.id = ++id,
            .type = "keyboard",
            .appName = name,
            .title = "A new app is reading your keystrokes",
            .body = name + " started listening to everything you type."});
        notifier.post({.id = ++id,
            .type = "permission",
            .appName = name,
            .title = name + " got Screen Recording",
            .body = "It can now record your screen."});
        // Two alerts were posted for this name, so the last two delivered are the ones to look at.
        const auto last = center.delivered.end() - 2;
        EXPECT_EQ(std::pair(last[0].title, last[0].body),
            std::pair(QString("A new app is reading your keystrokes"),
                hostile.plain() + " started listening to everything you type."));
        EXPECT_EQ(std::pair(last[1].title, last[1].body),
            std::pair(hostile.plain() + " got Screen Recording", QString("It can now record your screen.")));
    }
}

TEST_F(NotifierTest, GivesEachCategoryItsButtons)
{
    notifier.registerCategories();
    using Category = NotificationCenter::Category;
    EXPECT_THAT(center.categories, SizeIs(9));
    EXPECT_THAT(center.categories,
        Contains(Category{"mic", {{"primary", "See what happened", true}, {"fine", "It's fine", false}}}));
    EXPECT_THAT(center.categories, Contains(Category{"report", {{"primary", "Open report", true}}}));
}

TEST_F(NotifierTest, TurnsAnswersIntoActions)
{
    std::optional<Notifier::Action> action;
    notifier.registerCategories();
    notifier.onAction = [&](Notifier::Action given) { action = given; };

    // The number does not fit in 32 bits; narrowed to them it would become 705,032,704 and the
    // comparison would fail.
    const qint64 id = 5'000'000'000;
    // An answer that names no button opens the alert. An id of the wrong type, such as the text
    // 42, or none at all gives no action, except for the report, which needs no id and ignores one
    // that is given.
    const std::tuple<QString, QVariant, QString, std::optional<Notifier::Action>> cases[] = {
        {"agent", id, "primary", {{primary, id}}},
        {"agent", id, "fine", {{fine, id}}},
        {"agent", id, "", {{open, id}}},
        {"agent", "42", "fine", {}},
        {"agent", {}, "", {}},
        {"report", {}, "", {{openReport}}},
        {"report", id, "primary", {{openReport}}},
    };
    for (const auto& [category, alertID, button, expected] : cases) {
        center.responded.notify({{.category = category, .userInfo = {{"alertID", alertID}}}, button});
        // The exchange empties action after each case, so a case that expects nothing cannot pass
        // or fail on what an earlier one left behind.
        EXPECT_EQ(std::exchange(action, std::nullopt), expected) << category << " " << button;
    }
}

TEST_F(NotifierTest, ReportsTheAuthorizationWithoutAsking)
{
    using enum NotificationCenter::Authorization;
    for (const auto status : {undecided, denied, authorized}) {
        center.authorization = status;
        std::vector<bool> answers;
        notifier.isAuthorized([&](bool answer) { answers.push_back(answer); });
        notifier.isUndecided([&](bool answer) { answers.push_back(answer); });
        // Lets replies that wait on the driven clock arrive. For denied both are false, since a
        // refusal is a decision.
        time.drain();
        EXPECT_THAT(answers, ElementsAre(status == authorized, status == undecided));
    }
    EXPECT_EQ(center.authorizationRequests, 0);
}

} // namespace

} // namespace halvorin::testing
