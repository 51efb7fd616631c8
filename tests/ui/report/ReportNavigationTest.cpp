/*
 * Drives the report's navigation without a window, through moves of the user and through places
 * asked for from outside by follow(). The tests check the current place, the history that back and
 * forward walk through, and which alert's row is open. Opening a row in the alerts section is no
 * move and adds nothing to the history.
 */
#include "ui/report/ReportNavigation.h"

#include "support/Testing.h"

namespace halvorin::testing {

namespace {

using Section = ReportNavigation::Section;
using Focus = ReportNavigation::Focus;
using Place = ReportNavigation::Place;

TEST(ReportNavigation, ShowsEveryPlaceThatIsAskedForAndKeepsTheUsersOwnBehindIt)
{
    ReportNavigation navigation;
    // An alert's number outweighs the place beside it, so this leads to the alerts and not to the
    // overview.
    navigation.follow({Section::overview}, 7);
    EXPECT_EQ(navigation.currentPlace(), Place{Section::alerts});

    navigation.follow({Section::apps, "com.acme.notes"}, std::nullopt);
    EXPECT_EQ(navigation.currentPlace(), (Place{Section::apps, "com.acme.notes"}));
    EXPECT_FALSE(navigation.canGoBack());

    // The user's own move is what later calls must keep: the overview without an alert does not
    // replace it, and with alert 7 it stays one step back.
    navigation.showSection(Section::apps);
    navigation.follow({Section::overview}, std::nullopt);
    EXPECT_EQ(navigation.currentPlace(), Place{Section::apps});
    navigation.follow({Section::overview}, 7);
    EXPECT_EQ(navigation.currentPlace(), Place{Section::alerts});

    navigation.goBack();
    EXPECT_EQ(navigation.currentPlace(), Place{Section::apps});
    navigation.goBack();
    EXPECT_EQ(navigation.currentPlace(), (Place{Section::apps, "com.acme.notes"}));
}

TEST(ReportNavigation, AMoveThatLeadsNowhereLeavesNoTrace)
{
    ReportNavigation navigation;
    // The navigation starts at the overview, so this shows what is shown already. The empty key,
    // the missing focus and the empty history lead nowhere either.
    navigation.showSection(Section::overview);
    navigation.openApp("");
    navigation.clearFocus();
    navigation.goBack();
    navigation.goForward();
    EXPECT_FALSE(navigation.canGoBack());
    EXPECT_FALSE(navigation.canGoForward());

    navigation.follow({Section::alerts}, std::nullopt);
    navigation.openAlert(3);
    EXPECT_TRUE(navigation.isAlertOpen(3));
    EXPECT_FALSE(navigation.canGoBack());
}

TEST(ReportNavigation, BackAndForwardRestoreTheFocusAndANewMoveForgetsWhatLayAhead)
{
    ReportNavigation navigation;
    navigation.openStat(WeeklyReport::Stat::Kind::screen);
    const Place focused = navigation.currentPlace();
    // Clearing the focus is a step of its own, so the history is now overview, focused activity,
    // plain activity.
    navigation.clearFocus();
    EXPECT_EQ(navigation.currentPlace(), Place{Section::activity});

    navigation.goBack();
    EXPECT_EQ(navigation.currentPlace(), focused);
    navigation.goBack();
    EXPECT_EQ(navigation.currentPlace(), Place{Section::overview});
    navigation.goForward();
    EXPECT_EQ(navigation.currentPlace(), focused);
    EXPECT_TRUE(navigation.canGoForward());

    // Plain activity still lay ahead; opening an app from the middle of the history drops it.
    navigation.openApp("com.acme.notes");
    EXPECT_EQ(navigation.currentPlace(), (Place{Section::apps, "com.acme.notes"}));
    EXPECT_FALSE(navigation.canGoForward());
}

TEST(ReportNavigation, TheFocusedAlertIsOpenUntilTheUserOpensAnotherOrClosesIt)
{
    ReportNavigation navigation;
    // Both rows are read together, as opening one must close the other.
    const auto openRows = [&] { return std::pair(navigation.isAlertOpen(1), navigation.isAlertOpen(2)); };
    navigation.follow({}, 1);
    EXPECT_EQ(openRows(), std::pair(true, false));
    navigation.toggleAlert(2);
    EXPECT_EQ(openRows(), std::pair(false, true));
    // Closing row 2 leaves both closed: the focus on alert 1 does not open its row again once the
    // user has chosen.
    navigation.toggleAlert(2);
    EXPECT_EQ(openRows(), std::pair(false, false));
    navigation.toggleAlert(1);
    EXPECT_EQ(openRows(), std::pair(true, false));
}

} // namespace

} // namespace halvorin::testing
