/*
 * Checks Insights::coverageLine, which compares the days that should have been watched with the
 * days for which something was read. The expected days are those of the week, cut short by the
 * start of watching, by erased history and by now. Coverage maps an ISO date to the set of sources
 * read on that day, and the result holds a sentence, a warning flag, both counts and the names of
 * missing sources.
 */
#include "Fixtures.h"
#include "insights/Insights.h"

namespace halvorin::testing {

namespace {

using Coverage = Insights::Coverage;

/// Every source read on these days of March.
QHash<QString, QSet<QString>> readOn(std::initializer_list<int> days)
{
    QHash<QString, QSet<QString>> coverage;
    // The month and day need their leading zeros, since the dates are looked up as text.
    for (const int day : days)
        coverage[QString::asprintf("2026-03-%02d", day)] = {"permissions", "sensors", "startup", "keyboard"};
    return coverage;
}

} // namespace

TEST(Coverage, CountsTheDaysThatShouldHaveBeenWatched)
{
    const auto everyDay = readOn({9, 10, 11, 12, 13, 14, 15});
    // With now at the start of 13 March that day already counts, giving 5. A start on the 12th
    // leaves 4 days, and the reading from the 9th is ignored. Erasing on the 14th leaves 2 and is
    // no reason to warn. A day with an empty set was not watched. If watching began after the
    // week, that explanation wins over erased history.
    const std::pair<Insights::CoverageInput, Coverage> cases[] = {
        {{.now = march(20), .coverage = everyDay}, {"Watched all 7 days", false, 7, 7}},
        {{.now = march(9, "09:00"), .watchStart = march(9, "08:00"), .coverage = readOn({9})},
            {"Watched the 1 day so far", false, 1, 1}},
        {{.now = march(16), .watchStart = march(15, "08:00"), .coverage = readOn({15})},
            {"Watched the 1 day", false, 1, 1}},
        {{.now = march(13), .coverage = readOn({9, 10, 12, 13})},
            {"Watched 4 of 5 days · Halvorin was not running on the other one", true, 4, 5}},
        {{.now = march(20), .watchStart = march(12), .coverage = readOn({9, 12})},
            {"Watched 1 of 4 days · Halvorin was not running on the other 3", true, 1, 4}},
        {{.now = march(20), .coverage = everyDay, .erasedAt = march(14)},
            {"Watched all 2 days · earlier days were erased", false, 2, 2}},
        {{.now = march(20), .coverage = {{"2026-03-10", {}}}}, {"Halvorin was not running this week.", true, 0, 7}},
        {{.now = march(20), .erasedAt = march(16)}, {"The history for this week was erased."}},
        {{.now = march(20), .watchStart = march(16), .erasedAt = march(17)},
            {"Halvorin was not installed yet this week."}},
    };
    for (auto [input, expected] : cases) {
        input.weekStart = march(9);
        const Coverage coverage = Insights::coverageLine(input, Calendar());
        // Comparing whole structs also checks that the two cases with only a text keep their other
        // fields at the defaults.
        EXPECT_EQ(coverage, expected) << coverage.text;
    }
}

// Erased history makes the 10th the first of 6 expected days, and 3 of them have readings. The
// 13th is empty, so it counts as unwatched and adds nothing to the missing sources. Permissions
// are named before the keyboard although the keyboard was missed a day earlier.
TEST(Coverage, NamesTheSourcesThatWereNotReadOnAWatchedDay)
{
    Insights::CoverageInput input{
        .weekStart = march(9), .now = march(20), .coverage = readOn({10, 11, 12}), .erasedAt = march(10)};
    input.coverage["2026-03-11"].remove("keyboard");
    input.coverage["2026-03-12"].remove("permissions");
    input.coverage["2026-03-13"] = {};

    const Coverage coverage = Insights::coverageLine(input, Calendar());
    EXPECT_EQ(coverage.text,
        "Watched 3 of 6 days · app permissions and apps reading keystrokes could not be read on some of them · "
        "earlier days were erased");
    EXPECT_TRUE(coverage.warn);
    EXPECT_THAT(coverage.missing, ElementsAre("app permissions", "apps reading keystrokes"));
}

// In Berlin this week lasts 169 hours and ends at 23:00 UTC. Watching starts at 22:30 UTC, so a
// week reckoned as seven times 24 hours would already be over and leave no day to count.
TEST(Coverage, TheLastHourOfALongSundayBelongsToItsWeek)
{
    const Insights::CoverageInput input{
        .weekStart = utc("2026-10-18 22:00"),
        .now = utc("2026-10-27 12:00"),
        .watchStart = utc("2026-10-25 22:30"),
        .coverage = {{"2026-10-25", {"sensors"}}},
        .sources = {Source::sensors},
    };
    EXPECT_EQ(Insights::coverageLine(input, berlin().calendar).text, "Watched the 1 day");
}

} // namespace halvorin::testing
