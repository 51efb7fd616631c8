/*
 * Pins down how dates are written, read and limited, and how the calendar counts days and weeks
 * when clocks change. Expected moments are in UTC, so midnight in Berlin shows as 23:00 of the day
 * before in winter and 22:00 in summer.
 */
#include "base/Calendar.h"

#include "support/Testing.h"

#include <cmath>

namespace halvorin::testing {

TEST(Date, WritesAndReadsItsTwoForms)
{
    const Date date = Date::fromMilliseconds(1'772'460'309'050);
    EXPECT_EQ(date.storedText(), "2026-03-02 14:05:09.050");
    EXPECT_EQ(date.isoText(), "2026-03-02T14:05:09Z");
    EXPECT_EQ(Date::fromStoredText("2026-03-02 14:05:09.050"), date);
    // The ISO form has no fraction, so the 50 ms are lost on the way back.
    EXPECT_EQ(Date::fromIsoText(u"2026-03-02T14:05:09Z"), date - 50ms);
    // Before 1970 the parts are still rounded down, not towards zero.
    EXPECT_EQ((Date() - 1ms).storedText(), "1969-12-31 23:59:59.999");
}

TEST(Date, RefusesWhatIsNotExactlyItsForm)
{
    // Among them a 29 February in a year that has none: dates are refused, not rolled over.
    for (const char* text :
        {"", "2026-03-02 14:05:09", "2026-03-02T14:05:09.250", "2026-02-29 00:00:00.000", "2026-13-01 00:00:00.000",
            "2026-03-02 24:00:00.000", "2026-03-02 14:60:00.000", "2026-03-02 14:05:09.25x"})
        EXPECT_EQ(Date::fromStoredText(text), std::nullopt) << text;
    EXPECT_EQ(Date::fromIsoText("2026-03-02 14:05:09.250"), std::nullopt);
}

TEST(Date, AbsurdNumbersStayWithinTheStorableYears)
{
    EXPECT_EQ(Date::fromSeconds(1e300).storedText(), "9999-12-31 23:59:59.999");
    EXPECT_EQ(Date::fromSeconds(-1e300).storedText(), "0001-01-01 00:00:00.000");
    // NaN is neither above nor below any bound, so limiting alone would not catch it.
    EXPECT_EQ(Date::fromSeconds(NAN), Date::distantPast());
}

TEST(Calendar, AWeekStartsAtLocalMidnightOnMondayAcrossClockChanges)
{
    const Calendar berlin(QTimeZone("Europe/Berlin"));
    const std::pair<QString, QString> cases[] = {
        {"2026-03-29 21:59", "2026-03-22 23:00"},
        {"2026-03-29 22:00", "2026-03-29 22:00"},
        {"2026-10-25 22:59", "2026-10-18 22:00"},
        {"2026-01-01 12:00", "2025-12-28 23:00"},
    };
    for (const auto& [date, start] : cases)
        EXPECT_EQ(berlin.startOfWeek(utc(date)), utc(start)) << date;
}

TEST(Calendar, CountsDaysOfTheWallCalendar)
{
    const Calendar berlin(QTimeZone("Europe/Berlin"));
    // Noon to noon, though only 23 hours lie between.
    EXPECT_EQ(berlin.addingDays(utc("2026-03-28 11:00"), 1), utc("2026-03-29 10:00"));
    // The skipped 02:30 becomes 03:30 summer time; of the two in October, the first is taken.
    EXPECT_EQ(berlin.addingDays(utc("2026-03-28 01:30"), 1), utc("2026-03-29 01:30")) << "02:30 is skipped";
    EXPECT_EQ(berlin.addingDays(utc("2026-10-24 00:30"), 1), utc("2026-10-25 00:30")) << "02:30 comes twice";
    // A day of 25 hours, from its first minute to its last.
    EXPECT_TRUE(berlin.isSameDay(utc("2026-10-24 22:00"), utc("2026-10-25 22:59")));
    EXPECT_FALSE(berlin.isSameDay(utc("2026-10-24 21:59"), utc("2026-10-24 22:00")));

    const Calendar havana(QTimeZone("America/Havana"));
    // The clocks jump from 00:00 to 01:00, so the day starts at hour 1.
    EXPECT_EQ(havana.parts(havana.startOfDay(utc("2026-03-08 18:00"))), (DateParts{2026, 3, 8, 1}))
        << "this day has no midnight";
}

} // namespace halvorin::testing
