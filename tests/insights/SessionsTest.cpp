/*
 * Turns sessions into rows through Insights and compares the result as text. rowLine flattens one
 * row, and dayLines puts a day's heading above its rows, so a whole week is checked in one
 * expectation. Times go in as UTC, while the expected text follows the zone and clock style of the
 * formatter passed along.
 */
#include "Fixtures.h"
#include "insights/Insights.h"

namespace halvorin::testing {

namespace {

QString rowLine(const SessionRow& row)
{
    return cells({raw(row.app) + (row.locked ? " (locked)" : ""), rawValue(row.sensor), row.day, row.time, row.length});
}

std::vector<QString> dayLines(const WeeklyReport::ActivityDay& day)
{
    std::vector<QString> lines = pluck(day.rows, rowLine);
    lines.insert(lines.begin(), cells({day.label, day.total}));
    return lines;
}

} // namespace

TEST(Sessions, AreListedUnderTheLocalDayOfTheirStartInAShortWeek)
{
    // Both are midnights in Berlin, of Monday 23 and Monday 30 March. Clocks go forward on the
    // 29th, so they lie 167 hours apart, not 168.
    const Date monday = march(22, "23:00");
    const Date nextMonday = march(29, "22:00");
    const std::vector sessions = {session("Before", "mic", monday - 10min, 1h),
        session("Talk", "camera", monday + 10h, 10min), session("Memo", "mic", monday + 10h, -1h),
        session("Odd", "radar", monday + 11h, 5min), session("Late", "screen", monday + 23h + 50min, 30min),
        session("Night", "mic", march(29, "00:30"), 1h), session("After", "mic", nextMonday, 1min)};

    // The start decides: Before runs into the week and After begins exactly at its end, so both
    // are left out. Odd has no line of its own but still counts, and Memo's negative length adds
    // nothing: 10 + 0 + 5 + 30 = 45 min.
    EXPECT_THAT(pluck(Insights::sessionRows(sessions, monday, nextMonday + 1h, berlin()), dayLines),
        ElementsAre(ElementsAre("Sun 29 Mar | 1 session · 1 h", "Night | mic | Sun 29 Mar | 01:30\u201303:30 | 1 h"),
            ElementsAre("Mon 23 Mar | 4 sessions · 45 min", "Late | screen | Mon 23 Mar | 23:50–00:20 | 30 min",
                "Talk | camera | Mon 23 Mar | 10:00–10:10 | 10 min",
                "Memo | mic | Mon 23 Mar | 10:00–09:00 | under 1 s")));
}

TEST(Sessions, OneThatStillLastsRunsToNowAndKeepsItsIdentityWhenItEnds)
{
    const auto open = with(session("Talk", "mic", march(3, "14:05"), std::nullopt), &SensorSession::locked, true);
    const auto ended = with(open, &SensorSession::ended, march(3, "14:10"));
    const auto other = with(ended, &SensorSession::sensor, "camera");

    const auto rows = Insights::appSessions({open, ended, other}, march(3, "14:40"), utc12());
    ASSERT_THAT(pluck(rows, rowLine),
        ElementsAre("Talk (locked) | mic | Tue 3 Mar | since 2:05 PM | 35 min",
            "Talk (locked) | mic | Tue 3 Mar | 2:05 PM–2:10 PM | 5 min",
            "Talk (locked) | camera | Tue 3 Mar | 2:05 PM–2:10 PM | 5 min"));
    // The end is no part of a row's identity, but the sensor is.
    EXPECT_EQ(rows[0].id, rows[1].id);
    EXPECT_NE(rows[1].id, rows[2].id);
}

} // namespace halvorin::testing
