/*
 * Checks how times, ages, weeks, durations, counts and lists are put into words. Three shared
 * formatters cover the 24-hour clock, the 12-hour clock and a time zone with summer time, so that
 * a test can show where the local day differs from the UTC day. The cases sit on the borders where
 * the wording changes, such as midnight, a full hour or a full week.
 */
#include "engine/Fmt.h"

#include "support/Testing.h"

#include <QLocale>

namespace halvorin::testing {

namespace {

const Fmt fmt(Calendar(), true);
const Fmt twelveHour(Calendar(), false);
const Fmt berlin(Calendar(QTimeZone("Europe/Berlin")), true);

TEST(Fmt, WritesTimesOnEitherClock)
{
    const std::tuple<int, QString, QString, QString, QString> cases[] = {
        {0, "00:05", "12:05 AM", "00", "12 AM"},
        {9, "09:05", "9:05 AM", "09", "9 AM"},
        {12, "12:05", "12:05 PM", "12", "12 PM"},
        {13, "13:05", "1:05 PM", "13", "1 PM"},
        {27, "03:05", "3:05 AM", "03", "3 AM"},
    };
    for (const auto& [hour, time24, time12, label24, label12] : cases) {
        // Hour 27 lands at 03:05 on the next day, and hourLabel has to wrap in the same way, to
        // 03.
        const Date date = utc("2026-01-05 00:05") + std::chrono::hours(hour);
        EXPECT_EQ(fmt.time(date), time24);
        EXPECT_EQ(twelveHour.time(date), time12);
        EXPECT_EQ(fmt.hourLabel(hour), label24);
        EXPECT_EQ(twelveHour.hourLabel(hour), label12);
    }
    // In Berlin it is already 00:30 on Monday, while UTC still has Sunday.
    EXPECT_EQ(berlin.weekdayAndDate(utc("2026-01-04 23:30")), "Mon 5 Jan");
}

TEST(Fmt, WordsAnAgeByHowLongAgoItIs)
{
    const Date now = utc("2026-01-12 03:20");
    // Now is a Monday. Ages are cut, so 119 seconds are 1 minute, and a time in the future counts
    // as now. A weekday names a day up to one second short of a week; at 168 hours it would be
    // today's own weekday, so the date takes over.
    const std::tuple<Seconds, QString, QString, QString> cases[] = {
        {-1h, "Today 04:20", "now", "just now"},
        {59s, "Today 03:19", "now", "just now"},
        {119s, "Today 03:18", "1 minute ago", "1 minute ago"},
        {3599s, "Today 02:20", "59 minutes ago", "59 minutes ago"},
        {1h, "Today 02:20", "1 hour ago", "1 hour ago"},
        {6h, "Sun 21:20", "6 hours ago", "on Sun at 21:20"},
        {24h, "Sun 03:20", "Sun 03:20", "on Sun at 03:20"},
        {168h - 1s, "Mon 03:20", "Mon 03:20", "on Mon at 03:20"},
        {168h, "5 Jan", "5 Jan", "on 5 Jan"},
    };
    for (const auto& [age, dayLabel, ago, relative] : cases) {
        EXPECT_EQ(fmt.dayLabel(now - age, now), dayLabel);
        EXPECT_EQ(fmt.ago(now - age, now), ago);
        EXPECT_EQ(fmt.relative(now - age, now), relative);
    }
    // Under an hour the age is given even across midnight.
    EXPECT_EQ(fmt.relative(utc("2026-01-11 23:50"), utc("2026-01-12 00:20")), "30 minutes ago");
    // Summer time ends on this day, which lasts 25 hours. The two times are 00:10 and 23:40 in
    // Berlin, so it is still today although 24 and a half hours have passed.
    EXPECT_EQ(berlin.relative(utc("2026-10-24 22:10"), utc("2026-10-25 22:40")), "today at 00:10");
}

TEST(Fmt, WeeksRunFromMondayToSunday)
{
    EXPECT_EQ(fmt.weekStart(utc("2026-01-11 23:59")), utc("2026-01-05"));
    // Summer time begins on this Sunday, but the week began at midnight in winter time, one hour
    // ahead of UTC. Taking the offset of the given moment would give 22:00.
    EXPECT_EQ(berlin.weekStart(utc("2026-03-29 12:00")), utc("2026-03-22 23:00"));
    EXPECT_EQ(fmt.weekRange(utc("2026-01-05")), "5 – 11 Jan");
    EXPECT_EQ(fmt.spanText(utc("2026-01-05")), "5 – 11 January 2026");
    EXPECT_EQ(fmt.weekRange(utc("2025-12-29")), "29 Dec – 4 Jan");
    // The year is that of the last day, not of the first.
    EXPECT_EQ(fmt.spanText(utc("2025-12-29")), "29 December – 4 January 2026");
}

TEST(Fmt, DurationRoundsToTheNearestUnit)
{
    // Minutes are rounded before hours are split off: 3630 seconds are 60.5 minutes, which become
    // 61 and so 1 h 1 min. Hours do not turn into days.
    const std::pair<double, QString> cases[] = {{-3, "under 1 s"}, {0.4, "under 1 s"}, {0.5, "1 s"}, {59.49, "59 s"},
        {59.5, "1 min"}, {90, "2 min"}, {3569, "59 min"}, {3570, "1 h"}, {3630, "1 h 1 min"}, {86'400, "24 h"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Fmt::duration(Seconds(seconds)), text) << seconds;
}

TEST(Fmt, WordsCountsAndLists)
{
    const std::pair<QString, QString> cases[] = {
        {Fmt::weekDelta(5, 5), "Same as last week"},
        {Fmt::weekDelta(8, 5), "+3 vs last week"},
        {Fmt::weekDelta(2, 7), "\u22125 vs last week"},
        {Fmt::numberWord(0), "no"},
        {Fmt::numberWord(9), "nine"},
        {Fmt::numberWord(10), "10"},
        {Fmt::numberWord(-1), "-1"},
        {Fmt::requests(0), "No requests"},
        {Fmt::requests(1), "1 request"},
        {Fmt::requests(1'234'567), "1,234,567 requests"},
        {counted(0, "entry", "entries"), "0 entries"},
        {listJoined({}), ""},
        {listJoined({"a"}), "a"},
        {listJoined({"a", "b", "c"}), "a, b and c"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(Fmt, RequestsAreGroupedAsTheLocaleGroupsThemButWithCommas)
{
    // The default locale belongs to the whole process. It is put back at the end, and the loop
    // uses EXPECT rather than ASSERT so that a failure can't skip that.
    const QLocale before;
    const std::pair<const char*, QString> cases[] = {
        {"C", "12,345,678 requests"},
        {"en_IN", "1,23,45,678 requests"},
        {"de_DE", "12,345,678 requests"},
        {"fr_CH", "12,345,678 requests"},
    };
    for (const auto& [name, expected] : cases) {
        QLocale::setDefault(QLocale(name));
        EXPECT_EQ(Fmt::requests(12'345'678), expected) << name;
    }
    QLocale::setDefault(before);
}

} // namespace

} // namespace halvorin::testing
