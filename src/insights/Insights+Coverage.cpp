/*
 * Says in one line how much of a week was watched. tallyDays sorts the days into expected, erased
 * and watched ones, and the other helpers word the result from that tally. A week without any
 * watched day gives a warning, and so does a shortfall in days or sources, but erased days alone
 * do not.
 */
#include "insights/Insights.h"
#include "insights/Week.h"
#include "insights/Wording.h"
#include "store/AppDatabase.h"

#include <algorithm>

namespace halvorin::Insights {

namespace {

struct DayTally {
    /// Some of its days are still to come.
    bool underWay = false;
    // Days that have begun, did not end before watching started and were not erased. The watched
    // days are a subset of these.
    int expected = 0;
    int erased = 0;
    /// For each watched day, the sources that were read.
    std::vector<QSet<QString>> watched;
};

DayTally tallyDays(const CoverageInput& input, const Calendar& calendar)
{
    const Week week(input.weekStart, calendar);
    DayTally days{.underWay = input.now < week.dayEnd(Week::dayCount - 1)};
    for (size_t day = 0; day < Week::dayCount; ++day) {
        // A day that is only partly covered still counts. In a week from Monday, with watching
        // begun on Wednesday noon and now being Friday, Monday and Tuesday are skipped as too
        // early, the weekend as still to come, and 3 days are expected.
        if (week.dayStart(day) > input.now || week.dayEnd(day) <= input.watchStart)
            continue;
        // Only days that were over by the erasure count as erased; the day on which it happened is
        // still expected.
        if (input.erasedAt && week.dayEnd(day) <= *input.erasedAt) {
            ++days.erased;
            continue;
        }
        ++days.expected;
        // A day without an entry gives an empty set: it stays expected but is not watched.
        const QSet<QString> read = input.coverage.value(AppDatabase::dayKey(week.dayStart(day), calendar));
        if (!read.isEmpty())
            days.watched.push_back(read);
    }
    return days;
}

QStringList missingSources(const std::vector<Source>& sources, const DayTally& days)
{
    QStringList names;
    for (const Source source : sources) {
        const auto wasRead = [source](const QSet<QString>& read) { return read.contains(rawValue(source)); };
        // One watched day without the source is enough to name it. Days that were not watched at
        // all do not count against a source.
        if (!std::ranges::all_of(days.watched, wasRead))
            names.append(sourceName(source).toLower());
    }
    return names;
}

QString watchedText(int watched, const DayTally& days)
{
    if (watched < days.expected)
        return "Watched " + QString::number(watched) + " of " + counted(days.expected, "day");
    if (days.expected > 1)
        return "Watched all " + counted(days.expected, "day");
    // Exactly one day is expected here, since coverageLine has already dealt with none.
    return days.underWay ? "Watched the 1 day so far" : "Watched the 1 day";
}

// Unread sources take precedence over missed days, which then show only in the "Watched 5 of 7"
// part.
QString shortfallText(const QStringList& missing, int daysMissed)
{
    if (!missing.isEmpty())
        return listJoined(missing) + " could not be read on some of them";
    if (daysMissed > 0)
        return "Halvorin was not running on the other " + (daysMissed == 1 ? "one" : QString::number(daysMissed));
    return {};
}

} // namespace

QString sourceName(Source source)
{
    switch (source) {
    case Source::permissions: return "App permissions";
    case Source::sensors: return "Camera, microphone and screen";
    case Source::startup: return "Items that start at login";
    case Source::keyboard: return "Apps reading keystrokes";
    }
    Q_UNREACHABLE();
}

Coverage coverageLine(const CoverageInput& input, const Calendar& calendar)
{
    const DayTally days = tallyDays(input, calendar);
    // Must come before the test for watched days, which would otherwise report a week with nothing
    // to watch as a failure.
    if (days.expected == 0)
        return {
            days.erased > 0 ? "The history for this week was erased." : "Halvorin was not installed yet this week."};
    if (days.watched.empty())
        return {.text = "Halvorin was not running this week.", .warn = true, .expectedDays = days.expected};

    const int watched = int(days.watched.size());
    const QStringList missing = missingSources(input.sources, days);
    const QString shortfall = shortfallText(missing, days.expected - watched);
    return {
        .text =
            Wording::dotted({watchedText(watched, days), shortfall, days.erased > 0 ? "earlier days were erased" : ""}),
        .warn = !shortfall.isEmpty(),
        .watchedDays = watched,
        .expectedDays = days.expected,
        .missing = missing,
    };
}

} // namespace halvorin::Insights
