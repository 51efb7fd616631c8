/*
 * Checks Insights::appDetail, which gathers the records of one app into an AIAppState page. The
 * first test covers the verdict, meaning status, tone and note, and the second covers the lists
 * and facts. Both measure age from the shared fixture time now, noon on Thursday 12 March, which
 * must also be set as input.now for the page to agree with the records.
 */
#include "Fixtures.h"
#include "insights/Insights.h"

namespace halvorin::testing {

namespace {

// Without an argument lastForeground stays empty, which means that no use is known. That is
// different from long disuse and never leads to "Not used lately" in the cases below.
AppRecord quill(std::optional<Seconds> unusedFor = std::nullopt)
{
    AppRecord app{.bundleID = keyOf("Quill"), .name = "Quill", .path = "/Applications/Quill.app"};
    if (unusedFor)
        app.lastForeground = now - *unusedFor;
    return app;
}

} // namespace

// Each case also carries facts that would lead to a weaker verdict, to show which one wins. An
// open alert beats 90 days of disuse, and 30 days of disuse beat a session and a recent event.
TEST(AppDetail, TheVerdictGoesFromOpenAlertsOverDisuseToRecentActivity)
{
    using std::chrono::days;
    const auto use = session("Quill", "mic", now - 1h, 1min);
    // One second inside the last seven days. The last case has an event exactly seven days old,
    // which no longer counts.
    const AppEvent recent{.at = now - days(7) + 1s};
    // Disuse starts at exactly 30 days; one second less is not enough. A last use 40 days in the
    // future is not disuse either. Names lose the direction override U+202E, and a line break in
    // them becomes a space. A session of the unknown sensor "radar" still adds to the number of
    // uses.
    const std::pair<Insights::AppInput, QString> cases[] = {
        {{.app = quill(days(90)), .alerts = {alert(1, "new")}}, "Worth a look | warn | Quill can read all files."},
        {{.app = with(quill(), &AppRecord::name, "Calc\u202Eexe.tac"), .alerts = {alert(1, "new")}},
            "Worth a look | warn | Calcexe.tac can read all files."},
        {{.app = with(quill(), &AppRecord::name, "Safe\nMail"), .alerts = {alert(1, "new")}},
            "Worth a look | warn | Safe Mail can read all files."},
        {{.app = quill(days(30)), .sessions = {use}, .events = {recent}, .alerts = {alert(1, "fine")}},
            "Not used lately | plain | Not opened for 30 days. Halvorin tells you if it wakes up in the background."},
        {{.app = quill(days(30) - 1s), .sessions = {use}, .events = {recent}},
            "Nothing new | ok | See the changes below."},
        {{.app = quill(), .sessions = {use}},
            "Nothing new | ok | Used the camera, microphone or screen once in the last week."},
        {{.app = quill(), .sessions = {use, with(use, &SensorSession::sensor, "radar")}},
            "Nothing new | ok | Used the camera, microphone or screen 2 times in the last week."},
        {{.app = quill(-days(40)), .events = {{.at = now - days(7)}}}, "Nothing new | ok | Nothing changed this week."},
    };
    // The pair is copied, not bound by reference, because the table is const and now has to be
    // filled in.
    for (auto [input, line] : cases) {
        input.now = now;
        const AIAppState page = Insights::appDetail(input, utc24());
        EXPECT_EQ(cells({page.status, rawValue(page.tone), page.note}), line);
        EXPECT_EQ(page.flagged, page.tone == Tone::warn);
    }
}

TEST(AppDetail, GathersWhatIsKnownOfTheApp)
{
    const Insights::AppInput input{
        .app = quill(2h),
        .installed = march(3),
        .permissions = {automation("Quill", "org.mail")},
        .targetNames = {{"org.mail", "Mail"}},
        .sessions = {session("Quill", "mic", now - 1h, std::nullopt), session("Quill", "radar", now - 2h, 1min)},
        .loginItems = {loginItem("Quill"), with(loginItem("Gone"), &LoginItemRecord::removedAt, now)},
        .events = {{.at = march(10, "09:30")}},
        .alerts = {alert(3, "reviewed"), alert(2, "new"), alert(1, "new")},
        .now = now,
    };
    const AIAppState page = Insights::appDetail(input, utc24());
    EXPECT_EQ(cells({raw(page.bundleID), raw(page.name), raw(page.path.value()), page.sub, page.meta}),
        "com.example.Quill | Quill | /Applications/Quill.app |  | Last used 2 hours ago · installed 3 Mar");
    EXPECT_EQ(page.capabilities.at(2).value, "Mail");
    EXPECT_THAT(page.controls, ElementsAre("Mail"));
    // The "radar" session is left out of this list, although the verdict counts such sessions. The
    // open-ended one began an hour before noon.
    EXPECT_THAT(pluck(page.sessions, &SessionRow::time), ElementsAre("since 11:00"));
    EXPECT_THAT(pluck(page.changes, &AIAppState::Change::when), ElementsAre("Tue 09:30"));
    EXPECT_THAT(page.loginItems, ElementsAre("com.example.Quill.helper"));
    // Alert 3 is passed over because it was reviewed, and of the two open ones 2 is chosen before
    // 1.
    EXPECT_EQ(page.alertID, 2);
    EXPECT_FALSE(page.isAI);

    EXPECT_EQ(Insights::appDetail({.app = quill(), .now = now}, utc24()).meta, "No use recorded yet");
}

} // namespace halvorin::testing
