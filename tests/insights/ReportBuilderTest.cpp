/*
 * Checks ReportBuilder::build, which makes a WeeklyReport out of one week's raw records, and then
 * a few methods of the report itself. Sessions feed the figures, the seven days and the app rows;
 * new permissions and login items feed the access figure and the same app rows. The helpers
 * statLines and appLines each build a report and flatten one of its lists to text. The last tests
 * skip the builder and fill in reports and rows by hand, to check summaryLine and the row ids.
 */
#include "insights/ReportBuilder.h"

#include "Fixtures.h"
#include "insights/Timeline.h"

namespace halvorin::testing {

namespace {

// An exclamation mark after the id stands for the warning, and "no flag" for an absent flag, so
// both are part of every comparison.
std::vector<QString> statLines(const ReportBuilder::Input& input)
{
    return pluck(ReportBuilder::build(input, utc24()).stats, [](const WeeklyReport::Stat& stat) {
        return cells(
            {stat.id() + (stat.warn ? "!" : ""), stat.value, stat.note, stat.more, stat.flag.value_or("no flag")});
    });
}

// The three numbers are the uses of camera, microphone and screen, in that order. An exclamation
// mark after the name means that the app needs review.
std::vector<QString> appLines(const ReportBuilder::Input& input)
{
    return pluck(ReportBuilder::build(input, utc24()).apps, [](const WeeklyReport::AppRow& row) {
        return cells({raw(row.name) + (row.needsReview ? "!" : ""),
            QString::asprintf("%d %d %d", row.camera, row.mic, row.screen), row.destination, row.newAccess,
            raw(row.bundleID)});
    });
}

} // namespace

// The first run falls on the start of this very week, so no earlier week is known and no figure is
// compared with one. Zero takes the plural: "apps", "sessions".
TEST(ReportBuilder, FiguresOfAnEmptyFirstWeek)
{
    EXPECT_THAT(statLines({.weekStart = march(9), .firstRun = march(9)}),
        ElementsAre("Camera | 0 | not used |  | no flag", "Microphone | 0 | not used |  | no flag",
            "Screen | 0 | not used |  | no flag", "Keyboard | 0 | apps read typing | None of them is new | no flag",
            "Remote | 0 | sessions |  | no flag", "New access | 0 | nothing new |  | no flag"));
}

TEST(ReportBuilder, FiguresOfABusyWeek)
{
    // The camera sessions last 10 minutes, minus 5 minutes, and from midnight to now at 01:30. The
    // negative one counts as a use but adds no time, and the open one is measured up to now, so
    // the total is 10 + 90 minutes, or 1 h 40 min.
    ReportBuilder::Input input{
        .weekStart = march(9),
        .sessions = {with(session("Talk", "camera", march(9), 10min), &SensorSession::locked, true),
            session("Talk", "camera", march(10), -5min), session("Talk", "camera", march(12), std::nullopt),
            session("Memo", "mic", march(10), 30s)},
        .previousSessions = {session("Memo", "mic", march(3), 1s), session("Memo", "mic", march(4), 1s)},
        .alerts = {with(alert(1, "new", "Share"), &AlertRecord::type, "remote"), alert(2, "fine", "Quill")},
        .keyboardApps = 1,
        .newPermissions = {grant("Quill", TCCService::camera), grant("Quill", TCCService::allFiles)},
        .newLoginItems = {loginItem("Quill")},
        .now = march(12, "01:30"),
        .newKeyboardApps = 1,
    };
    // One microphone use after two last week gives a change of minus 1, written with the real
    // minus sign. Quill has two new permissions and a login item but is one app under "New
    // access". The remote session is known only from its alert.
    EXPECT_THAT(statLines(input),
        ElementsAre("Camera | 3 | uses · 1 h 40 min | +3 vs last week · Longest 1 h 30 min | 1 while locked",
            "Microphone | 1 | use · 30 s | \u22121 vs last week · Longest 30 s | no flag",
            "Screen | 0 | not used | Same as last week | no flag", "Keyboard | 1 | app read typing |  | 1 new",
            "Remote | 1 | session |  | no flag", "New access | 1 | app this week |  | no flag"));

    // Share has the alert that is still "new", whereas Quill's has been answered. Adding Share
    // raises the count to 2 and brings the warning.
    input.newLoginItems.push_back(loginItem("Share"));
    EXPECT_EQ(statLines(input).back(), "New access! | 2 | apps this week |  | no flag");
}

// The week before starts at midnight on 2 March. Both the first run and the oldest kept data must
// lie at or before that moment; if either is one second later, part of that week is unknown and
// the comparison is left blank.
TEST(ReportBuilder, ComparesOnlyWithAWeekThatIsKnownFromItsStart)
{
    const std::tuple<Date, Date, QString> cases[] = {
        {march(2), march(2), "Same as last week"}, {march(2) + 1s, march(1), ""}, {march(1), march(2) + 1s, ""}};
    for (const auto& [firstRun, keptFrom, more] : cases) {
        const auto report =
            ReportBuilder::build({.weekStart = march(9), .firstRun = firstRun, .keptFrom = keptFrom}, utc24());
        EXPECT_EQ(report.stats.at(0).more, more);
    }
}

TEST(ReportBuilder, DaysRunFromLocalMidnightToLocalMidnightInALongWeek)
{
    // Midnight in Berlin on 19 October, still summer time. The next Monday begins at 23:00 UTC
    // because the clocks have gone back by then, so the week has 169 hours.
    const Date monday = utc("2026-10-18 22:00");
    const Date nextMonday = utc("2026-10-25 23:00");
    // A session belongs to the day on which it starts. The one that begins a second before Monday
    // is left out although it runs on into the week, and the one at the next Monday is out as
    // well. The screen session a second before that lies beyond 168 hours and must still land on
    // Sunday.
    const WeeklyReport report = ReportBuilder::build(
        {.weekStart = monday,
            .sessions = {session("A", "camera", monday - 1s, 1h), session("A", "camera", monday, 1h),
                session("A", "mic", monday + 24h, 1h), session("A", "radar", monday + 48h, 1h),
                session("A", "screen", nextMonday - 1s, 1h), session("A", "screen", nextMonday, 1h)}},
        berlin());

    const auto line = [](const WeeklyReport::Day& day) {
        return day.label + QString::asprintf(" %d %d %d", day.camera, day.mic, day.screen);
    };
    // Days without use keep their place, and the unknown sensor "radar" on Wednesday is counted in
    // none of the columns.
    EXPECT_THAT(pluck(report.days, line),
        ElementsAre("Mon 1 0 0", "Tue 0 1 0", "Wed 0 0 0", "Thu 0 0 0", "Fri 0 0 0", "Sat 0 0 0", "Sun 0 0 1"));
    EXPECT_EQ(report.rangeShort, "19 – 25 Oct");
    EXPECT_EQ(report.rangeLong, "19 – 25 October 2026");
}

// Activity is the number of sessions: Zed has three and comes first. The apps with one session
// each follow by name without regard to case, so alpha precedes Beta, and Delta and Echo fall
// outside the five.
TEST(ReportBuilder, ListsTheFiveMostActiveApps)
{
    ReportBuilder::Input input{.weekStart = march(9), .topHosts = {{keyOf("Zed"), "zed.example"}}};
    for (const char* app : {"Echo", "Delta", "charlie", "Beta", "Zed", "alpha", "Caf\u00e9"})
        input.sessions.push_back(session(app, "mic", march(9), 1min));
    input.sessions.push_back(session("Zed", "camera", march(10), 1min));
    input.sessions.push_back(session("Zed", "screen", march(10), 1min));
    // The same visible name as before, but spelled with a separate accent and under another bundle
    // ID. Both sessions must join in one row with 2 uses, which takes its spelling and its ID from
    // this later session.
    input.sessions.push_back(with(session("Cafe\u0301", "mic", march(10), 1min), &SensorSession::bundleID, "org.cafe"));

    EXPECT_THAT(appLines(input),
        ElementsAre("Zed | 1 1 1 | zed.example | \u2013 | com.example.Zed", "Cafe\u0301 | 0 2 0 | – | – | org.cafe",
            "alpha | 0 1 0 | – | – | com.example.alpha", "Beta | 0 1 0 | – | – | com.example.Beta",
            "charlie | 0 1 0 | – | – | com.example.charlie"));
}

TEST(ReportBuilder, AnAppRowNamesTheStrongestNewAccess)
{
    // Quill's session has an unknown sensor and another bundle ID. It adds no use, and the row
    // takes its ID from the permissions instead of "org.old".
    const ReportBuilder::Input input{
        .weekStart = march(9),
        .sessions = {with(session("Quill", "radar", march(9), 1min), &SensorSession::bundleID, "org.old")},
        .alerts = {alert(1, "snoozed", "Quill"), alert(2, "muted", "Sync")},
        .newPermissions = {grant("Quill", TCCService::allFiles), grant("Quill", TCCService::camera),
            automation("Macro", "com.apple.finder"), grant("Macro", TCCService::screenCapture),
            automation("Raw", "org.unnamed"),
            with(grant("Odd", TCCService::camera), &PermissionRecord::service, "kTCCServicePhotos")},
        .newLoginItems = {loginItem("Quill"), loginItem("Sync")},
        .targetNames = {{"com.apple.finder", "Finder"}},
    };
    // Full Disk Access beats the camera and a login item, and control of Finder beats screen
    // recording. An unnamed target is shown by its identifier. Odd has only an unknown service and
    // gets no row. A snoozed alert still asks for review, a muted one does not. With no uses
    // anywhere, the rows go by name.
    EXPECT_THAT(appLines(input),
        ElementsAre("Macro | 0 0 0 | – | Controls Finder | com.example.Macro",
            "Quill! | 0 0 0 | – | Full Disk Access | com.example.Quill",
            "Raw | 0 0 0 | – | Controls org.unnamed | com.example.Raw", "Sync | 0 0 0 | – | Starts at login | "));
}

TEST(ReportBuilder, SummarisesEachAIApp)
{
    const AIAppState app{
        .bundleID = "com.example.Muse",
        .name = "Muse",
        .path = "/Applications/Muse.app",
        .status = "Worth a look",
        .tone = Tone::warn,
        .capabilities = {{AIAppState::Capability::Kind::screen, "Can record", AIAppState::Level::on}},
        .hosts = {{.host = "muse.example"}},
    };
    const WeeklyReport report = ReportBuilder::build({.weekStart = march(9), .aiApps = {app}}, utc24());
    // The row is filled in by position, so it depends on the order of the fields in AIRow. The
    // full page must also reach aiDetails unchanged.
    EXPECT_THAT(report.aiApps,
        ElementsAre(WeeklyReport::AIRow{
            "Muse", "screen", "muse.example", true, "Worth a look", Tone::warn, app.bundleID, app.path}));
    EXPECT_THAT(report.aiDetails, ElementsAre(app));
}

// An open alert decides the line even when only 5 of 7 days were watched. Reviewed, fine and muted
// alerts count as answered, while an empty state counts as open. Either the warning flag or a
// shortfall in days is enough for the line about coverage.
TEST(WeeklyReport, SummaryCountsTheWeeksOpenAlertsBeforeItSpeaksOfCoverage)
{
    const std::vector answered = {alert(1, "reviewed"), alert(2, "fine"), alert(3, "muted")};
    const std::pair<WeeklyReport, QString> cases[] = {
        {{.alerts = {alert(1, "new")}, .watchedDays = 5, .expectedDays = 7}, "1 thing worth a look"},
        {{.alerts = {alert(1, "new"), alert(2, "")}}, "2 things worth a look"},
        {{.alerts = answered, .watchedDays = 5, .expectedDays = 7}, "Halvorin could only watch part of this week"},
        {{.coverageWarn = true, .watchedDays = 7, .expectedDays = 7}, "Halvorin could only watch part of this week"},
        {{.toReview = {alert(4, "new")}, .watchedDays = 7, .expectedDays = 7}, "Nothing needs your attention"},
    };
    // In the last case the open alert is in toReview and not among the week's own alerts, so the
    // line still says that nothing needs attention.
    for (const auto& [report, line] : cases)
        EXPECT_EQ(report.summaryLine(), line);
}

// An id therefore has to keep the borders between its fields. Bundle "a" with app "b" and bundle
// "ab" with no app both read "ab" when simply joined.
TEST(WeeklyReport, RowsOfDifferentRecordsNeverShareAnId)
{
    using AccessRow = WeeklyReport::AccessRow;
    using Change = WeeklyReport::Change;
    // The texts of each pair, run together, read the same.
    const std::pair<AccessRow, AccessRow> access[] = {
        {{.app = "b", .bundleID = "a", .since = "Mon"}, {.app = "", .bundleID = "ab", .since = "Mon"}},
        {{.app = "Mon", .bundleID = "a"}, {.app = "", .bundleID = "a", .since = "Mon"}},
        {{.app = "x", .bundleID = "a", .detail = "Files"}, {.app = "Filesx", .bundleID = "a"}},
    };
    for (const auto& [one, other] : access)
        EXPECT_NE(one.id(), other.id()) << one.id();
    const std::pair<Change, Change> changes[] = {
        {{.app = "b", .bundleID = "a"}, {.app = "", .bundleID = "ab"}},
        {{.app = "x", .text = "Got y"}, {.app = "xGot", .text = " y"}},
        {{.app = "x", .text = "1", .when = "2"}, {.app = "x", .text = "", .when = "12"}},
    };
    for (const auto& [one, other] : changes)
        EXPECT_NE(one.id(), other.id()) << one.id();
    // Here the fields contain a bar themselves. Joined by a plain bar, both rows would read
    // "a|b|c", so a separator alone does not keep them apart.
    EXPECT_NE((Timeline::Row{.app = "c", .bundleID = "a|b"}.id()), (Timeline::Row{.app = "b|c", .bundleID = "a"}.id()));
}

} // namespace halvorin::testing
