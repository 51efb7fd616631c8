/*
 * Builds the weekly report's opening paragraph from short English sentences. `headline` settles
 * the wholly unwatched week first, then adds gaps in coverage, a verdict, up to three events and
 * the sensor use, in that order. The helpers share no state: they turn the input into phrases or
 * sentences. `watchedEveryDay` decides in three places whether the text may speak for the whole
 * week.
 */
#include "base/ShownName.h"
#include "base/Unicode.h"
#include "insights/Insights.h"

#include <algorithm>

namespace halvorin::Insights {

namespace {

using Change = WeeklyReport::Change;

constexpr qsizetype eventLimit = 3;

/// "one day", "three days", "12 days"
QString spelled(qint64 count, const QString& one, const QString& many = {})
{
    return Fmt::numberWord(count) + " " + plural(count, one, many);
}

QString times(int count)
{
    // Expects at least 1, as the caller has checked: 0 would come out as "twice".
    if (count <= 2)
        return count == 1 ? "once" : "twice";
    return spelled(count, "time");
}

QString sentence(const QString& words)
{
    return Unicode::capitalizingFirst(words) + ".";
}

/// The apps' names as the headline shows them, one for each spelling.
QSet<QString> appsWith(Change::Kind kind, const std::vector<Change>& changes)
{
    QSet<QString> names;
    for (const Change& change : changes) {
        if (change.kind == kind)
            names.insert(Unicode::canonical(ShownName::plain(change.app)));
    }
    return names;
}

QStringList eventPhrases(const HeadlineInput& input)
{
    // The order is a ranking, since `headline` keeps only the first `eventLimit` phrases. With new
    // access, removed access, new login items and a remote session, the remote session goes
    // unmentioned.
    QStringList phrases;
    // The set counts apps, not changes, so one app with two new grants is still given by name;
    // from two apps on, only their number is told.
    if (const auto apps = appsWith(Change::Kind::gained, input.changes); !apps.isEmpty())
        phrases.append((apps.size() == 1 ? *apps.begin() : spelled(apps.size(), "app")) + " got new access");
    if (const auto apps = appsWith(Change::Kind::lost, input.changes); !apps.isEmpty())
        phrases.append("access was removed from " + spelled(apps.size(), "app"));
    if (const auto items = std::ranges::count(input.changes, Change::Kind::added, &Change::kind); items > 0)
        phrases.append(spelled(items, "item was", "items were") + " set to start at login");
    if (input.lockedSessions > 0)
        phrases.append(
            "the microphone or camera was used " + times(input.lockedSessions) + " while your Mac was locked");
    if (const int sessions = input.remoteSessions; sessions > 0)
        phrases.append(plural(sessions, "there was ", "there were ") + spelled(sessions, "remote session"));
    return phrases;
}

bool watchedEveryDay(const HeadlineInput& input)
{
    // Unless both figures are known, the week counts as fully watched. A false result therefore
    // means that both hold a value, which `headline` relies on when it dereferences them.
    return !input.watchedDays || !input.expectedDays || *input.watchedDays >= *input.expectedDays;
}

std::optional<QString> reviewSentence(const HeadlineInput& input, bool hasEvents)
{
    if (input.toReview > 0)
        return sentence(spelled(input.toReview, "thing") + " to review");
    const bool isUneventful = input.alerts == 0 && !hasEvents;
    if (watchedEveryDay(input) && input.missing.isEmpty())
        return isUneventful ? "Quiet week." : "Nothing needs your attention.";
    if (isUneventful)
        return "Nothing was recorded that needs your attention.";
    // Something did happen, but coverage has gaps, so neither a quiet week nor an all-clear can be
    // claimed.
    return std::nullopt;
}

QString sensorSentence(const HeadlineInput& input)
{
    // Camera use takes precedence and leaves microphone use unmentioned.
    if (input.cameraSeconds > 0s) {
        return "The camera was on for " + Fmt::duration(input.cameraSeconds) + " across "
            + spelled(input.cameraDays, "day") + ".";
    }
    if (input.micSeconds > 0s)
        return "The microphone was on for " + Fmt::duration(input.micSeconds) + "; the camera was not used.";
    // Having recorded no use proves nothing about a day on which the sensors could not be read.
    if (watchedEveryDay(input) && !input.missing.contains(sourceName(Source::sensors), Qt::CaseInsensitive))
        return "The camera and microphone were not used.";
    return "No camera or microphone use was recorded on the days it watched.";
}

} // namespace

QString headline(const HeadlineInput& input)
{
    // An absent figure fails its comparison, so a week of unknown coverage goes on to the full
    // paragraph.
    if (input.expectedDays > 0 && input.watchedDays == 0)
        return "Halvorin was not watching this week, so there is nothing to report.";

    const QStringList events = eventPhrases(input);
    QStringList sentences;
    if (!watchedEveryDay(input))
        sentences.append(
            QString::asprintf("Halvorin watched %d of %d days this week.", *input.watchedDays, *input.expectedDays));
    if (!input.missing.isEmpty())
        sentences.append("Halvorin could not read " + listJoined(input.missing) + " on every day.");
    if (const auto review = reviewSentence(input, !events.isEmpty()))
        sentences.append(*review);
    if (!events.isEmpty())
        sentences.append(sentence(listJoined(events.mid(0, eventLimit))));
    sentences.append(sensorSentence(input));
    return sentences.join(' ');
}

} // namespace halvorin::Insights
