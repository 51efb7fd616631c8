/*
 * Checks Insights::headline, which sums up a week in a few sentences. It opens with what waits for
 * review or with how complete the week's data is, goes on to the changes and sessions, and ends
 * with camera and microphone use. Most tests pass small inputs through expectHeadlines and compare
 * the full text, so fields that are not set must add nothing unexpected.
 */
#include "Fixtures.h"
#include "insights/Insights.h"

namespace halvorin::testing {

namespace {

using enum WeeklyReport::Change::Kind;

void expectHeadlines(std::initializer_list<std::pair<Insights::HeadlineInput, QString>> cases)
{
    for (const auto& [input, text] : cases)
        EXPECT_EQ(Insights::headline(input), text);
}

// Both endings start with a space because they are joined directly to the sentence before them.
const QString noUse = " The camera and microphone were not used.";
// The weaker claim, expected when days were missed or the sensors could not be read, since an
// absence of records then proves no absence of use.
const QString noneRecorded = " No camera or microphone use was recorded on the days it watched.";

} // namespace

// First-seen apps and removed login items leave a week quiet; an alert does not, even if nothing
// waits for review. With gaps in the data, an alert also takes away "Nothing was recorded that
// needs your attention". Unread permissions leave the camera claim as it is. With no watched day
// at all, even two things to review go unmentioned.
TEST(Headline, CallsAWeekQuietOnlyWhenAllOfItWasSeen)
{
    expectHeadlines({
        {{.changes = {{firstSeen, "New"}, {removed, "Sync"}}, .watchedDays = 7, .expectedDays = 7},
            "Quiet week." + noUse},
        {{.alerts = 1}, "Nothing needs your attention." + noUse},
        {{.watchedDays = 3, .expectedDays = 5},
            "Halvorin watched 3 of 5 days this week. Nothing was recorded that needs your attention." + noneRecorded},
        {{.alerts = 1, .watchedDays = 3, .expectedDays = 5}, "Halvorin watched 3 of 5 days this week." + noneRecorded},
        {{.missing = {"app permissions"}},
            "Halvorin could not read app permissions on every day. Nothing was recorded that needs your attention."
                + noUse},
        {{.alerts = 1, .missing = {"camera, microphone and screen"}},
            "Halvorin could not read camera, microphone and screen on every day." + noneRecorded},
        {{.toReview = 2, .watchedDays = 0, .expectedDays = 3},
            "Halvorin was not watching this week, so there is nothing to report."},
    });
}

// Gained and lost access is counted by app, so quill twice is one app, with a capital at the start
// of the sentence. Login items are counted one by one, so D twice is two. Three parts are the
// limit: the locked and remote sessions drop out of the second case.
TEST(Headline, TellsTheFirstThreeThingsThatHappened)
{
    const QString calm = "Nothing needs your attention. ";
    expectHeadlines({
        {{.changes = {{gained, "quill"}, {gained, "quill"}}}, calm + "Quill got new access." + noUse},
        {{.changes = {{gained, "A"}, {gained, "B"}, {lost, "C"}, {lost, "C"}, {added, "D"}, {added, "D"}},
             .lockedSessions = 1,
             .remoteSessions = 1},
            calm + "Two apps got new access, access was removed from one app and two items were set to start at login."
                + noUse},
        {{.changes = {{added, "D"}}, .remoteSessions = 1},
            calm + "One item was set to start at login and there was one remote session." + noUse},
        {{.remoteSessions = 10}, calm + "There were 10 remote sessions." + noUse},
    });

    for (const auto& [count, times] : {std::pair{1, "once"}, {2, "twice"}, {3, "three times"}}) {
        // Only the beginning is compared, which leaves the closing sentence about sensor use open.
        EXPECT_TRUE(
            Insights::headline({.lockedSessions = count})
                .startsWith(calm + "The microphone or camera was used " + times + " while your Mac was locked."));
    }
}

// Names are cleaned before they are counted: "Notes" with an invisible zero-width space is the
// same app as "Notes", so the text does not say two apps. The Hebrew name is wrapped in isolate
// characters to keep its right-to-left direction to itself, while the Latin names go without.
TEST(Headline, NamesAnAppAsItIsShown)
{
    const QString calm = "Nothing needs your attention. ";
    expectHeadlines({
        {{.changes = {{gained, "Bad\u202Egpj.exe\nSafe"}}}, calm + "Badgpj.exe Safe got new access." + noUse},
        {{.changes = {{gained, "\u05E9\u05DC\u05D5\u05DD\u202E"}}},
            calm + "\u2068\u05E9\u05DC\u05D5\u05DD\u2069 got new access." + noUse},
        {{.changes = {{gained, "Notes"}, {gained, "Notes\u200B"}}}, calm + "Notes got new access." + noUse},
    });
}

// When the camera was on, its time is told and the hour of microphone use is left out. The
// microphone gets its turn only when the camera has no time. Small counts are written as words,
// while 12 stays in digits.
TEST(Headline, CountsWhatWaitsAndTellsOfTheCameraBeforeTheMicrophone)
{
    expectHeadlines({
        {{.toReview = 1, .cameraSeconds = 25min, .cameraDays = 2, .micSeconds = 1h},
            "One thing to review. The camera was on for 25 min across two days."},
        {{.toReview = 3, .cameraSeconds = 30s, .cameraDays = 1},
            "Three things to review. The camera was on for 30 s across one day."},
        {{.toReview = 12, .micSeconds = 1h},
            "12 things to review. The microphone was on for 1 h; the camera was not used."},
    });
}

} // namespace halvorin::testing
