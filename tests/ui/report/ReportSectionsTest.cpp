/*
 * Checks what the report's content shows for a made-up week and where its links lead. A test fills
 * the fixture's report, calls show() to draw it in a window, then clicks and reads through the
 * User it gets back. show() copies the report, so a later change appears only after another
 * show(), which also replaces the window and so calls for a new User. The navigation state stays
 * in the fixture across those calls, and tests read it to see where a click led.
 */
#include "support/TestDesktop.h"
#include "ui/kit/core/RootView.h"
#include "ui/report/ReportContent.h"
#include "ui/support/User.h"

#include <QRegularExpression>

namespace halvorin::testing {

namespace {

using Section = ReportContent::Section;
using Focus = ReportContent::Focus;
using Place = ReportContent::Place;

/// The report of a week that the test makes up.
class ReportSectionsTest : public ::testing::Test {
protected:
    /// Shows `report` as it is now, in a window tall enough for every row.
    User show(Place place = {}, QSize size = {1048, 1600})
    {
        // Following the place that is already shown adds no step to go back to. The test of the
        // apps table relies on this: it calls show() twice and then expects that there is no way
        // back.
        state.navigation.follow(std::move(place), std::nullopt);
        const ReportActions actions{
            .reveal = [](const MacText&) {},
            .appPage = [](const MacText&) { return std::nullopt; },
            .copyText = [](const QString&) {},
        };
        const ReportContent content(
            {std::make_shared<WeeklyReport>(report), actions, Fmt(Calendar(), true), {}, keyNames}, state);
        // The window outlives this call, so the lambda holds its own copy of the content.
        m_window.emplace(Surroundings(), [content] { return content.body(); });
        return User(*m_window, size);
    }

    static AlertRecord alert(AlertID id, const QString& state)
    {
        return {.id = id, .title = MacText("#" + QString::number(id)), .state = state};
    }

    /// The texts that begin with "#", which is how the tests name their rows.
    static QString rows(User& user) { return user.texts().filter(QRegularExpression("^#")).join(' '); }

    WeeklyReport report{.watchedDays = 7, .expectedDays = 7};
    ReportState state;
    HostKeyNames keyNames;

private:
    // Declared after the state that its content works on, so that the window is destroyed first.
    std::optional<RootView> m_window;
};

TEST_F(ReportSectionsTest, EverySectionOfAnEmptyWeekSaysSo)
{
    // The section does not exist until the flag is set, so the flag must come before the loop that
    // clicks on it.
    EXPECT_FALSE(show().sees("Connections"));
    report.hasConnections = true;
    const std::pair<QString, QString> cases[] = {
        {"Overview", "No AI apps found on this Mac."},
        {"Overview", "No camera, microphone or screen use recorded this week."},
        {"Alerts", "No alerts this week."},
        {"Activity", "The camera, microphone and screen were not used this week."},
        {"AI apps", "No AI apps or command-line agents found on this Mac."},
        {"Apps", "No apps recorded yet."},
        {"Permissions", "Nothing recorded yet. If this stays empty, check Full Disk Access in setup."},
        {"Connections", "Nothing recorded this week."},
    };
    User user = show();
    for (const auto& [section, note] : cases) {
        user.click(section);
        EXPECT_TRUE(user.sees(note)) << note;
        EXPECT_TRUE(user.control(section).selected) << section;
    }
}

TEST_F(ReportSectionsTest, TheOverviewListsWaitingAlertsFirstAndOlderOnesLast)
{
    // Alert 2 is in both lists but gets one row, at the top because it waits. Alert 3 has a state
    // that means nothing and still ranks before alert 1, which is settled.
    report.alerts = {alert(1, "fine"), alert(2, "new"), alert(3, "garbled")};
    report.toReview = {alert(2, "new")};
    User user = show();
    EXPECT_EQ(rows(user), "#2 #3 #1");
    EXPECT_TRUE(user.sees("Alerts this week"));
    EXPECT_THAT(user.texts().filter("See all"), IsEmpty());

    // Alert 4 waits but is not among the week's alerts, so it comes last even though it leads
    // toReview. With no watched day there is room for all four rows.
    report.toReview.insert(report.toReview.begin(), alert(4, "new"));
    report.watchedDays = 0;
    user = show();
    EXPECT_EQ(rows(user), "#2 #3 #1 #4");
    EXPECT_THAT(user.texts().filter("Halvorin was not running this week"), SizeIs(1));
    EXPECT_FALSE(user.sees("Most active apps"));

    // With a watched day the list stops at three rows and alert 4 drops out. The link counts
    // alerts 1 to 4, with alert 2 counted once although both lists hold it.
    report.watchedDays = 1;
    user = show();
    EXPECT_EQ(rows(user), "#2 #3 #1");
    EXPECT_TRUE(user.sees("Waiting for review, and this week's alerts"));
    user.click("See all 4 in Alerts");
    EXPECT_EQ(state.navigation.currentPlace(), Place{Section::alerts});
}

TEST_F(ReportSectionsTest, TheAlertsSectionGroupsEachAlertByWhatBecameOfIt)
{
    // Alerts 1 and 4 get no row: 1 is fine but not in the accepted list, and 4 has an unreadable
    // state. The one heading that ends in a count takes it from the two accepted alerts.
    report.alerts = {alert(1, "fine"), alert(2, "muted"), alert(3, "reviewed"), alert(4, "garbled")};
    report.accepted = {alert(5, "fine"), alert(6, "reviewed")};
    User user = show({Section::alerts});
    EXPECT_EQ(rows(user), "#5 #3 #6 #2");
    EXPECT_THAT(user.texts().filter(QRegularExpression(" · \\d+$")), ElementsAre("Marked as fine · 2"));
    EXPECT_TRUE(user.sees("Reviewed this week"));
}

TEST_F(ReportSectionsTest, EachTileLeadsToWhereItsFigureComesFrom)
{
    for (const auto kind : allCases<WeeklyReport::Stat::Kind>)
        report.stats.push_back({.kind = kind, .value = "0"});
    // One camera session and one permission that is not new: enough for the camera to show
    // something while the microphone, the keyboard and the new access have to say that there is
    // nothing.
    report.activity = {{"Mon", "1 session", {{.sensor = Sensor::camera}}}};
    report.access = {{.title = "Full Disk Access", .rows = {{.app = "Notes"}}}};
    const std::tuple<QString, QString, QString> cases[] = {
        {"Camera", "Showing only the camera", "1 session"},
        {"Microphone", "Showing only the microphone", "Not used this week."},
        {"Screen", "Showing only the screen", "Show everything"},
        {"Keyboard", "Showing apps that can read what you type, new ones first", "No app can read what you type."},
        {"Remote", "No alerts this week.", "Alerts"},
        {"New access", "Showing only access that is new this week", "No new access this week."},
    };
    User user = show();
    for (const auto& [tile, caption, content] : cases) {
        // A tile leaves the Overview, so each round has to return there to find the next one.
        user.click("Overview");
        user.click(tile);
        EXPECT_TRUE(user.sees(caption) && user.sees(content)) << tile;
    }
    // The last tile left the filter for new access on, which hides Notes until this link clears
    // it.
    user.click("Show all permissions");
    EXPECT_TRUE(user.sees("Notes"));
}

TEST_F(ReportSectionsTest, AIAppsThatNeedAttentionComeFirst)
{
    for (const char* name : {"#a", "#b", "#c", "#d", "#e"}) {
        // Flags b and e, because "#b#e" contains "#b" and "#e" but none of the other names.
        const bool flagged = QString("#b#e").contains(name);
        const MacText macName(QString::fromUtf8(name));
        report.aiApps.push_back(
            {.name = macName, .can = "files", .tone = flagged ? Tone::warn : Tone::ok, .bundleID = macName});
        report.aiDetails.push_back({.bundleID = macName, .name = "#" + macName, .flagged = flagged});
    }
    User user = show();
    // The removal drops any text that is a lone "#", with the space that joins it to the next.
    // Four of the five apps fit here, so d is left to the full list. Within the flagged and the
    // unflagged apps the order stays as given.
    EXPECT_EQ(rows(user).remove("# "), "#b · files #e · files #a · files #c · files");
    user.click("Show all 5 AI apps");
    EXPECT_EQ(rows(user).remove(QRegularExpression("# |#")), "b e a c d");

    user.click("Back");
    user.click("#c · files");
    // The detail's name has a second "#", which tells it apart from the "#c" of the row that was
    // clicked.
    EXPECT_TRUE(user.sees("##c"));
}

TEST_F(ReportSectionsTest, TheAppsTableLeadsOnlyToAppsThatHaveAPage)
{
    report.apps = {{.name = "Notes", .camera = 1234, .bundleID = "com.acme.notes"}, {.name = "Helper"}};
    report.appList = {{.bundleID = "com.acme.notes", .name = "Notes", .tags = {"AI", "Sensitive access", "A", "B"}}};
    report.allAppsCount = 3;
    EXPECT_FALSE(show().sees("Top destination"));
    // One app with a destination is enough to bring the column into the table, and Notes then
    // reads "no top destination".
    report.apps[1].destination = "api.acme.example";
    User user = show();
    EXPECT_TRUE(user.sees("Top destination"));
    // Each row names its columns with its figures.
    EXPECT_EQ(
        user.control("Notes").name, "Notes: camera 1234, microphone 0, screen 0, no top destination, no new access");
    EXPECT_EQ(user.control("Helper").name,
        "Helper: camera 0, microphone 0, screen 0, top destination api.acme.example, no new access");

    // Helper has no bundle ID and is not in appList, so the click must leave the navigation where
    // it was.
    user.click("Helper");
    EXPECT_FALSE(state.navigation.canGoBack());
    user.click("Notes");
    EXPECT_EQ(state.navigation.currentPlace().app, "com.acme.notes");
    user.click("Back");
    user.click("Show all 3 apps");
    // Two of the four tags are shown and the other two are folded into "+2", whose tooltip names
    // them.
    EXPECT_EQ(user.tooltip("+2"), "A, B");
    EXPECT_EQ(user.tooltip("AI"), "An AI app or agent from Halvorin's list.");
    user.rightClick("Notes");
    // While the menu is open, texts() gives the menu's items alone.
    EXPECT_THAT(user.texts(), ElementsAre("Copy name", "Copy identifier"));
}

TEST_F(ReportSectionsTest, PermissionsFoldUntilTheyAreFiltered)
{
    report.access = {{.title = "Camera", .rows = {{.app = "Meet", .isNew = true}}}, {.title = "Starts at login"}};
    for (int i = 1; i <= 13; ++i)
        report.access[1].rows.push_back({.app = MacText("Item " + QString::number(i))});
    User user = show({Section::permissions});
    const auto isFolded = [&] { return user.sees("Show all 13 items") && !user.sees("Item 13"); };
    EXPECT_TRUE(isFolded());
    EXPECT_FALSE(user.sees("Clear filters"));

    user.click("Filter by app or item");
    // A blank filter matches as if it were empty, so the list stays folded, yet there is something
    // to clear.
    user.type(" ");
    EXPECT_TRUE(isFolded() && user.sees("Clear filters"));
    // This adds to the space already typed. Ignoring that space and the case, it matches Item 1,
    // 10, 11, 12 and 13, hence 5. The chip still counts all 1 + 13 items.
    user.type("item 1");
    EXPECT_TRUE(user.sees("Starts at login · 5") && user.sees("All, 14"));

    // The filters combine: Meet is the one new item, but it does not match "item 1".
    user.click("New this week, 1");
    EXPECT_TRUE(user.sees("Nothing matches these filters."));
    user.click("Clear filters", 1);
    EXPECT_EQ(user.control("Filter by app or item").value, "");

    // Choosing one permission unfolds its list and hides the others. Choosing it again goes back
    // to all of them.
    user.click("Starts at login, 13");
    EXPECT_TRUE(user.sees("Item 13") && !user.sees("Meet"));
    user.click("Starts at login, 13");
    EXPECT_TRUE(isFolded() && user.control("All, 14").selected);
}

TEST_F(ReportSectionsTest, ALongNameLeavesRoomForTheRestOfItsRow)
{
    // Takes two pictures that differ in one digit of the detail. If the name of 500 letters pushed
    // the detail out of its row, the two would be equal.
    const auto pictureOf = [this, name = MacText(QString(500, 'W'))](Section section, const QString& detail) {
        report.access = {{.title = "Starts at login", .rows = {{.app = name, .detail = detail}}}};
        report.appList = {{.bundleID = "com.acme.long", .name = name, .detail = detail}};
        return show({section}).picture();
    };
    for (const Section section : {Section::apps, Section::permissions})
        EXPECT_TRUE(pictureOf(section, "Used 5 hours ago") != pictureOf(section, "Used 6 hours ago"))
            << rawValue(section);
}

TEST_F(ReportSectionsTest, TheChartKeepsItsTitleOnOneLineInANarrowWindow)
{
    User user = show({}, {760, 900});
    // A title that wrapped would be taller than this other one, which is short enough for one
    // line.
    EXPECT_EQ(user.control("Activity by day").rect.height(), user.control("Alerts this week").rect.height());
}

TEST_F(ReportSectionsTest, TheNewOnlyChipCanAlwaysBeSwitchedOff)
{
    report.access = {{.title = "Camera", .rows = {{.app = "Meet"}}}};
    state.permissionFilter.set({.newOnly = true});
    User user = show({Section::permissions});
    // No item is new, so the chip would have nothing to show, but it stays enabled while it is on.
    // Once switched off it is disabled.
    user.click("New this week, 0");
    EXPECT_TRUE(user.sees("Meet"));
    EXPECT_FALSE(user.control("New this week, 0").enabled);
}

TEST_F(ReportSectionsTest, ALongListBuildsOnlyTheRowsInViewAndEachSectionStartsAtItsTop)
{
    for (int i = 0; i < 1000; ++i) {
        report.toReview.push_back(alert(i, "new"));
        report.appList.push_back(
            {.bundleID = MacText(QString::number(i)), .name = MacText("App " + QString::number(i))});
    }
    User user = show({Section::alerts});
    EXPECT_LT(user.texts().size(), 200);
    user.press(Qt::Key_End);
    EXPECT_TRUE(user.sees("#999"));

    // The alerts were scrolled to their end. Seeing App 0 proves that the next section does not
    // take over that position.
    user.click("Apps");
    EXPECT_LT(user.texts().size(), 200);
    EXPECT_TRUE(user.sees("App 0"));
}

} // namespace

} // namespace halvorin::testing
