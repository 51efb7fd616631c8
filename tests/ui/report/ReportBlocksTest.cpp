/*
 * Draws the report's blocks one at a time and checks their texts, sizes, colours and clicks. A
 * test fills `report`, hands show() a block built from it, and then asks `user` what the window
 * holds. After a change to the report it calls show() again with a new block. Bars have no text to
 * measure, so heightOf() counts their pixels in a picture of the window.
 */
#include "ui/kit/Kit.h"
#include "ui/report/ChangeList.h"
#include "ui/report/DayChart.h"
#include "ui/report/ReportHeadline.h"
#include "ui/report/StatStrip.h"
#include "ui/support/User.h"

namespace halvorin::testing {

namespace {

using Stat = WeeklyReport::Stat;

/// One block in a scrolling window, as the overview places it.
class ReportBlocks : public ::testing::Test {
protected:
    void show(View block)
    {
        // The count goes up with each block, so the new value differs from the one it replaces.
        m_block.set(Shown{std::move(block), m_block->count + 1});
        user.settle();
    }

    /// How many points high `color` is drawn in the middle of a day's column.
    int heightOf(Color color, const QString& day)
    {
        // The rectangle's points are used as the picture's pixels, which holds only at a scale of
        // one. Only exact matches count, so a blended edge adds nothing.
        const QImage picture = user.picture();
        const int x = user.control(day).rect.center().x();
        int height = 0;
        // The last row belongs to the column, as bottom() of a QRect is its top plus its height
        // less one.
        for (int y = user.control(day).rect.top(); y <= user.control(day).rect.bottom(); ++y)
            height += picture.pixelColor(x, y) == color.resolved({});
        return height;
    }

private:
    struct Shown {
        View view;
        int count = 0;

        // Views are not compared; the count alone tells two blocks apart.
        bool operator==(const Shown& other) const { return count == other.count; }
    };

    Observed<Shown> m_block;
    RootView m_root{{}, [this] { return ScrollView(m_block->view).background(Brand::windowBackground); }};

protected:
    WeeklyReport report;
    User user{m_root, QSize(725, 500)};
};

TEST_F(ReportBlocks, TheHeadlineSaysOnlyWhatTheReportHas)
{
    // The warning is set but has no text of its own, so no line may appear for it, nor for the
    // empty headline.
    report = {.rangeLong = "2 – 8 March 2026", .activeApps = 1, .coverageWarn = true};
    show(ReportHeadline{report});
    EXPECT_THAT(user.texts(), ElementsAre("Your Mac's week", "2 – 8 March 2026 · 1 app was active"));

    // More than one app takes the plural, and the number has no thousands separator.
    report.activeApps = 1234;
    report.headline = "A quiet week.";
    report.coverage = "Watched on 5 of 7 days";
    show(ReportHeadline{report});
    EXPECT_THAT(user.texts(),
        ElementsAre("Your Mac's week", "2 – 8 March 2026 · 1234 apps were active", report.headline, report.coverage));
}

TEST_F(ReportBlocks, StatTilesAreEqualWhateverTheyHold)
{
    // One ordinary tile, one with far too much text and one with none, so that a size that follows
    // the content would show.
    report.stats = {{Stat::Kind::camera, "3", "Short"}, {Stat::Kind::remote, QString(40, '8'), QString(200, 'n')},
        {Stat::Kind::newAccess, "0", ""}};
    const auto expectEqualTiles = [&] {
        show(ReportStatStrip{report});
        for (const QString title : {"Camera", "Remote", "New access"}) {
            // Three tiles of 241 points make 723, which leaves 2 of the window's 725 points for
            // the gaps.
            EXPECT_EQ(user.control(title).rect.width(), 241) << title;
            EXPECT_EQ(user.control(title).rect.height(), user.control("Camera").rect.height()) << title;
        }
        return user.control("Camera").rect.height();
    };
    const int withoutFlag = expectEqualTiles();
    // Only the middle tile gets a flag, but the second run checks again that all three are equally
    // high, so they grow together.
    report.stats[1].flag = "1 while locked";
    EXPECT_GT(expectEqualTiles(), withoutFlag);
}

TEST_F(ReportBlocks, AStatTileExplainsItselfAndLeadsOn)
{
    report.stats = {{Stat::Kind::camera, "3", "12 min"},
        {Stat::Kind::microphone, "5", "1 h", true, "+2 vs last week", "1 while locked"}};
    std::vector<Stat::Kind> opened;
    show(ReportStatStrip{report, [&](Stat::Kind kind) { opened.push_back(kind); }});

    // The comparison with last week is left out of the name and stands only in the tooltip, after
    // the flag.
    EXPECT_THAT(user.names(), ElementsAre("Camera, 3, 12 min", "Microphone, 5, 1 h, 1 while locked"));
    EXPECT_EQ(user.tooltip("Camera"), "12 min");
    EXPECT_EQ(user.tooltip("Microphone"), "1 h · 1 while locked · +2 vs last week");

    const QImage idle = user.picture();
    user.hover("Microphone");
    EXPECT_NE(user.picture(), idle) << "The tile's fill hides its highlight";
    user.click("Microphone");
    EXPECT_THAT(opened, ElementsAre(Stat::Kind::microphone));
}

TEST_F(ReportBlocks, BarsGrowWithTheirSessionsUntilTheTallestFillsTheChart)
{
    struct Case {
        int peak, peakHeight, singleHeight;
    };
    // A session is 12 points high until the tallest bar would pass 110: 9 sessions give 108.
    // Beyond that the bars share the 110 points, so with a peak of 22 one session gets 110 / 22 =
    // 5. With 200 it would get about half a point, and is kept at 2 so that it stays visible.
    for (const auto [peak, peakHeight, singleHeight] : {Case{1, 12, 12}, {9, 108, 12}, {22, 110, 5}, {200, 110, 2}}) {
        report.days = {{.label = "Mon", .camera = peak}, {.label = "Tue", .screen = 1}};
        show(ReportDayChart{report});
        EXPECT_EQ(heightOf(Brand::camera, "Mon"), peakHeight) << peak;
        EXPECT_EQ(heightOf(Brand::screen, "Tue"), singleHeight) << peak;
        EXPECT_EQ(heightOf(Brand::mic, "Tue"), 0) << peak;
    }
}

TEST_F(ReportBlocks, TheChartPutsItsDaysIntoWords)
{
    report.days = {{"Mon"}, {"Tue"}};
    show(ReportDayChart{report});
    EXPECT_TRUE(user.sees("Not used this week"));

    // The numbers are camera, microphone and screen in this order; one day with sessions is enough
    // to remove the note.
    report.days[1] = {"Tue", 1, 0, 1200};
    show(ReportDayChart{report});
    EXPECT_FALSE(user.sees("Not used this week"));
    EXPECT_EQ(user.control("Tue").value, "Camera 1, microphone 0, screen 1200");
    EXPECT_EQ(user.tooltip("Tue"), "Tue: camera 1, microphone 0, screen 1200");
}

TEST_F(ReportBlocks, ChangesBeyondTheLimitAreFolded)
{
    // As many changes as the limit allows need no button; the third one below brings it.
    report.changes = {{.app = "A"}, {.app = "B"}};
    show(ReportChanges{.report = report, .limit = 2, .title = "Changes"});
    EXPECT_THAT(user.texts(), ElementsAre("Changes", "Access gained", "A", "Access gained", "B"));

    report.changes.push_back({.app = "C"});
    show(ReportChanges{.report = report, .limit = 2, .title = "Changes"});
    EXPECT_FALSE(user.sees("C"));
    user.click("Show all 3 changes");
    EXPECT_TRUE(user.sees("C"));

    // The first three rows stay and 1997 are added. Each row has at least two texts, so building
    // all of them would give over 4000.
    report.changes.resize(2000, {.app = "D"});
    show(ReportChanges{.report = report, .limit = 2, .title = "Changes"});
    EXPECT_TRUE(user.sees("C")) << "A newly gathered report folded the list";
    EXPECT_LT(user.texts().size(), 200) << "Rows far out of view were built";
    user.click("Show fewer");
    EXPECT_FALSE(user.sees("C"));
}

TEST_F(ReportBlocks, OnlyAChangeOfAnAppWithABundleLeadsToItsPage)
{
    const QString endless(500, 'w');
    // The first has no key and the second a path in its place, so neither leads anywhere. The
    // third does, and its endless name and text must not make the line higher than 32 points.
    report.changes = {{.app = "Item"}, {.app = "Tool", .bundleID = "/usr/local/bin/tool"},
        {.app = MacText(endless), .bundleID = "com.acme.notes", .text = endless, .when = "Tue 14:02"}};
    QStringList opened;
    show(ReportChanges{.report = report, .open = [&](const MacText& bundleID) { opened.append(raw(bundleID)); }});
    for (const QString line : {"Item", "Tool", "Tue 14:02"})
        user.click(line);
    EXPECT_THAT(opened, ElementsAre("com.acme.notes"));
    EXPECT_EQ(user.control("Tue 14:02").rect.size(), QSize(725, 32));
}

} // namespace

} // namespace halvorin::testing
