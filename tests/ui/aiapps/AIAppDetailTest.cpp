/*
 * Checks the detail page of one app, and a small line chart, by what a drawn window shows. The
 * fixture's window reads its state from an Observed value, so a test hands over a new AIAppState
 * with app.set() and then asks the User what is visible. The chart's test does without the fixture
 * and measures the pixels of a picture.
 */
#include "ui/aiapps/AIAppDetail.h"

#include "support/TestMac.h"
#include "ui/aiapps/HostRow.h"
#include "ui/kit/Kit.h"
#include "ui/support/User.h"

namespace halvorin::testing {
namespace {

class AIAppDetailTest : public ::testing::Test {
protected:
    static AIAppState notes() { return {.bundleID = "com.acme.notes", .name = "Notes", .isAI = false}; }

    /// "Change 1" needs review.
    static AIAppState withChanges(AIAppState app, int count)
    {
        for (int number = 1; number <= count; ++number)
            app.changes.push_back({"Today", "Change " + QString::number(number), number == 1});
        return app;
    }

    // Declared in the order of use: the window refers to mac and app, and the user to the window,
    // so the earlier ones have to outlive the later.
    TestMac mac;
    Observed<AIAppState> app{notes()};
    RootView window{{.files = &mac.files}, [this] { return AIAppDetail{*app, nullptr, [](const QString&) {}}; }};
    User user{window, QSize(580, 560)};
};

TEST_F(AIAppDetailTest, ABlockShowsOnlyWhenItHasSomethingToAdd)
{
    const QString sessions = "Camera, microphone and screen, last 7 days";
    const QStringList blocks = {
        "Controls these apps", "Runs inside", "Connected tools", sessions, "Starts at login", "Talks to"};
    // One controlled app and one place it runs in add no block, while two of either bring the
    // block with its count.
    const std::pair<AIAppState, QStringList> cases[] = {
        {{.controls = {"Mail"}, .runsIn = {"Terminal"}, .isAI = false}, {}},
        {{.controls = {"Mail", "Finder"}, .toolServers = {"github"}, .isAI = true},
            {"Controls these apps", "2", "Connected tools", "1", "Talks to"}},
        {{.hosts = {{"api.example"}},
             .runsIn = {"Terminal", "Zed"},
             .sessions = {{}},
             .loginItems = {"com.acme.helper"},
             .isAI = false},
            {"Runs inside", "2", sessions, "1", "Starts at login", "1", "Talks to"}},
    };
    for (const auto& [state, expected] : cases) {
        app.set(state);
        QStringList shown = user.texts();
        // Nonzero numbers stay beside the known headings, so the counts are compared too: "2"
        // converts to 2 and is kept, while other text converts to 0 and goes.
        shown.removeIf([&](const QString& text) { return !blocks.contains(text) && text.toInt() == 0; });
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(user.sees("Not recorded in this version. Network watching comes in a later one."), state.isAI);
        EXPECT_TRUE(user.sees("Nothing recorded yet."));
    }
}

TEST_F(AIAppDetailTest, AButtonThatCouldDoNothingLeavesNoGap)
{
    const QRect withoutButtons = user.control("Can do").rect;
    AIAppState state = notes();
    state.alertID = 7;
    state.path = "/Applications/Notes.app";
    app.set(state);
    // The path brings no button before the app is installed on the test Mac, and the alert id
    // brings none even afterwards.
    EXPECT_EQ(user.control("Can do").rect, withoutButtons);

    mac.install({raw(state.bundleID), raw(state.name)});
    state.meta = "Back again";
    app.set(state);
    EXPECT_TRUE(user.sees("Show in Finder"));
    EXPECT_FALSE(user.sees("Review this change"));
}

TEST_F(AIAppDetailTest, UnfoldedChangesOutliveARefreshButNotAChangeOfApp)
{
    app.set(withChanges(notes(), 30));
    // The filter heeds case, so the button "Show all 30 changes" is not among the eight.
    EXPECT_EQ(user.texts().filter("Change ").size(), 8);
    EXPECT_EQ(user.control("Today, Change 1").value, "Needs review");
    EXPECT_EQ(user.control("Today, Change 2").value, "");
    const QRect title = user.control("Notes").rect;

    user.click("Show all 30 changes");
    user.scrollTo("Change 30");
    app.set(withChanges(notes(), 31));
    EXPECT_TRUE(user.sees("Change 31"));

    // The same name under another bundle id is another app: the list is folded again, and the
    // title is back where it stood before the scrolling.
    app.set(withChanges({.bundleID = "com.other.notes", .name = "Notes"}, 31));
    EXPECT_TRUE(user.sees("Show all 31 changes"));
    EXPECT_EQ(user.control("Notes").rect, title);
}

TEST(Sparkline, RunsFromTheBottomLineToTheLargestCount)
{
    struct Case {
        std::vector<qint64> points;
        /// Where the line lies near the left and the right edge of a chart 22 points high.
        std::optional<int> left, right;
    };
    // The largest count lies at 2 and zero at 20, so 20 out of 40 lies halfway, at 11. A single
    // point or none draws no line.
    const Case cases[] = {{{0, 0, 0, 0}, 20, 20}, {{0, 0, 1, 1}, 20, 2}, {{40, 40, 20, 20}, 2, 11}, {{5}}, {{}}};
    for (const Case& each : cases) {
        RootView window({}, [&] { return Sparkline(each.points).background(Brand::white); });
        const QImage picture = User(window, QSize(96, 22)).picture();
        const auto lineAt = [&](int x) -> std::optional<int> {
            for (int y = 0; y < picture.height(); ++y) {
                if (picture.pixelColor(x, y).lightness() < 160)
                    return y + 1;
            }
            return std::nullopt;
        };
        EXPECT_EQ(lineAt(5), each.left) << ::testing::PrintToString(each.points);
        EXPECT_EQ(lineAt(90), each.right) << ::testing::PrintToString(each.points);
    }
}

} // namespace
} // namespace halvorin::testing
