/*
 * Builds today's timeline from sessions at a fixed moment and checks its title, ticks, bars and
 * choice of apps. Positions are fractions of the window, which runs from its start on the left at
 * 0 to now on the right at 1. The tests pass the current time and the formatter in, so nothing
 * depends on the real clock. Empty input still yields a title and ticks, which gives the other
 * tests a baseline to compare with.
 */
#include "insights/Timeline.h"

#include "Fixtures.h"

namespace halvorin::testing {

TEST(Timeline, TitleAndTicksFollowTheTimeOfDay)
{
    // Ticks stand four hours apart, counted from the window's start. At 08:59 the window is 539
    // minutes long and 08 sits at 480 / 539 = 0.89. From 09:00 the window opens eight hours after
    // midnight instead. At 12:20 a tick for 12 would fall at 240 / 260 = 0.92, too near the right
    // edge, and is left out.
    const struct {
        Date now;
        Fmt fmt;
        QString title;
        std::vector<Timeline::Tick> ticks;
    } cases[] = {
        {march(2), utc24(), "Today since 00:00", {{"00", 0}}},
        {march(2, "07:00"), utc12(), "Today since 12:00 AM", {{"12 AM", 0}, {"4 AM", 4.0 / 7}}},
        {march(2, "08:59"), utc24(), "Today since 00:00", {{"00", 0}, {"04", 240.0 / 539}, {"08", 480.0 / 539}}},
        {march(2, "09:00"), utc24(), "Today since 08:00", {{"08", 0}}},
        {march(2, "12:20"), utc24(), "Today since 08:00", {{"08", 0}}},
        {march(2, "20:00"), utc12(), "Today since 8:00 AM", {{"8 AM", 0}, {"12 PM", 1.0 / 3}, {"4 PM", 2.0 / 3}}},
        // The labels stay true to the wall clock on the day it goes forward.
        {march(29, "06:00"), berlin(), "Today since 00:00", {{"00", 0}, {"05", 4.0 / 7}}},
        {march(29, "15:00"), berlin(), "Today since 09:00", {{"09", 0}, {"13", 0.5}}},
        // And on the day it goes back.
        {utc("2026-10-25 05:00"), berlin(), "Today since 00:00", {{"00", 0}, {"03", 4.0 / 7}}},
        {utc("2026-10-25 16:00"), berlin(), "Today since 07:00", {{"07", 0}, {"11", 0.4}, {"15", 0.8}}},
    };
    // Berlin's cases count elapsed hours: on 29 March, 06:00 UTC is 08:00 local but only seven
    // hours after midnight. Four hours in, the wall clock reads 05, hence that label at 4 / 7. In
    // October the repeated hour makes it 03.
    for (const auto& [now, fmt, title, ticks] : cases) {
        const Timeline timeline = Timeline::today({}, now, fmt);
        EXPECT_EQ(timeline, (Timeline{.title = title, .ticks = ticks})) << now.storedText();
    }
}

TEST(Timeline, BarsAreClippedToTheWindowAndStayVisible)
{
    // The window is 08:00 to 18:00, so one hour is 0.1 of the width.
    const Date now = march(2, "18:00");
    const struct {
        Date started;
        std::optional<Seconds> length;
        double start;
        double width;
    } cases[] = {
        {march(2, "10:00"), 3h, 0.2, 0.3},
        {march(1, "22:00"), std::nullopt, 0, 1},
        {march(2, "07:00"), 2h, 0, 0.1},
        {march(2, "17:00"), 5h, 0.9, 0.1},
        {march(2, "13:00"), 0s, 0.5, 0.022},
        {march(2, "17:59"), std::nullopt, 0.978, 0.022},
    };
    // A start before 08:00 is cut to 0 and an end after now to 1: 07:00 for 2h leaves 08:00 to
    // 09:00, a width of 0.1. Bars have a least width of 0.022. The one from 17:59 would be 1 / 600
    // wide, so it is widened and moved left to 0.978 to end at 1.
    for (const auto& [started, length, start, width] : cases) {
        SCOPED_TRACE(started.storedText());
        const Timeline timeline = Timeline::today({session("Talk", "mic", started, length)}, now, utc24());
        const Timeline::Segment bar = timeline.rows.at(0).segments.at(0);
        EXPECT_NEAR(bar.start, start, 1e-9);
        EXPECT_NEAR(bar.width, width, 1e-9);
    }
}

TEST(Timeline, SessionsThatCannotBeDrawnGiveNoRow)
{
    // Early ends exactly where the window opens, Odd has a sensor name in the wrong case,
    // Backwards ends before it starts, and Future starts after now. Equality with the empty
    // timeline also shows that none of them is counted as hidden.
    const std::vector sessions = {session("Early", "mic", march(2, "07:00"), 1h),
        session("Odd", "Camera", march(2, "10:00"), 1h), session("Backwards", "mic", march(2, "11:00"), -1h),
        session("Future", "mic", march(2, "19:00"), std::nullopt)};
    EXPECT_EQ(Timeline::today(sessions, march(2, "18:00"), utc24()), Timeline::today({}, march(2, "18:00"), utc24()));
}

TEST(Timeline, ShowsTheFiveAppsUsedLastInTheOrderOfTheirFirstUse)
{
    const Date nine = march(2, "09:00");
    // Last use is the end of an app's latest session: E is still open, A ends at 14:01, G at
    // 13:00, F at 12:00, and C and D tie at 11:00. C takes the fifth place, so B and D are the two
    // hidden.
    const std::vector sessions = {session("A", "camera", nine, 1min), session("B", "mic", nine, 1h),
        session("C", "mic", nine, 2h), session("D", "mic", nine, 2h), session("E", "mic", nine, std::nullopt),
        session("F", "mic", nine, 3h), session("G", "mic", nine, 4h),
        with(session("A", "screen", nine + 5h, 1min), &SensorSession::bundleID, "org.other")};

    const Timeline timeline = Timeline::today(sessions, march(2, "18:00"), utc24());
    ASSERT_THAT(pluck(timeline.rows, &Timeline::Row::app), ElementsAre("A", "C", "E", "F", "G"));
    EXPECT_EQ(timeline.hidden, 2);
    // Both sessions of A share one row, and its identity carries the bundle identifier given to
    // the later one.
    EXPECT_EQ(timeline.rows[0].id(), joinedKey({MacText("org.other").key(), MacText("A").key()}));
    EXPECT_THAT(
        pluck(timeline.rows[0].segments, &Timeline::Segment::sensor), ElementsAre(Sensor::camera, Sensor::screen));
}

} // namespace halvorin::testing
