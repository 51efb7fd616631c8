/*
 * Checks how AIAppBuilder turns records about an app or a command-line agent into the page that
 * shows it: its capabilities, status, note, changes and one-line detail. The builder gets the
 * current time and the calendar passed in, so a case is an input and the exact words it must give.
 * Most tests join the page's fields with " | " and compare them as one line. Around the fixed
 * time, noon on 12 March, they try both sides of the one-week limit.
 */
#include "insights/AIAppBuilder.h"

#include "Fixtures.h"
#include "readers/Clipping.h"

namespace halvorin::testing {

namespace {

using Level = AIAppState::Level;

constexpr Seconds week = std::chrono::weeks(1);

/// A capability that is there ends in "+", in its widest form in "!".
QString capabilityLine(const std::vector<AIAppState::Capability>& capabilities)
{
    QStringList texts;
    for (const auto& [kind, value, level] : capabilities)
        texts.append(value + (level == Level::warn ? "!" : level == Level::on ? "+" : ""));
    return cells(texts);
}

// The catalog says "Muse" and the app's record "Muse 2", so a test can tell which name a page
// took.
AIAppBuilder::Input muse(std::optional<Date> lastUse, std::vector<AlertRecord> alerts = {})
{
    return {
        .catalogApp = {"com.example.Muse", "Muse", "agent"},
        .app = AppRecord{.name = "Muse 2", .path = "/Applications/Muse.app", .lastForeground = lastUse},
        .installed = march(3),
        .alerts = std::move(alerts),
        .now = now,
    };
}

AIAppBuilder::CLIInput coder(AIAppBuilder::CLIInput input)
{
    // Set after the caller's fields, so a case names just what it is about, and a tool or time
    // given there would be overwritten.
    input.tool = {"coder", "Coder", "agent"};
    input.now = now;
    return input;
}

} // namespace

TEST(AIAppBuilder, CapabilitiesAndTheStrongestOfThemComeFromTheGrants)
{
    const auto mic = grant("Muse", TCCService::microphone);
    const auto screen = grant("Muse", TCCService::screenCapture);
    const auto anyApp = grant("Muse", TCCService::accessibility);
    const auto finder = automation("Muse", "com.apple.finder");
    // From strongest to weakest the cases give: all files, any app, one controlled app, screen,
    // microphone. Camera access and automation without a target count for nothing. Control of
    // Finder also fills the files cell, as Finder can reach them.
    const std::tuple<std::vector<PermissionRecord>, QString, QString> cases[] = {
        {{grant("Muse", TCCService::camera), automation("Muse", "")}, "No access | No access | No control | No access",
            "no special access"},
        {{mic}, "No access | No access | No control | Allowed+", "microphone"},
        {{mic, screen}, "No access | Can record+ | No control | Allowed+", "screen"},
        {{screen, finder}, "Via Finder+ | Can record+ | Finder+ | No access", "controls Finder"},
        {{finder, anyApp}, "Via Finder+ | No access | Any app! | No access", "controls any app"},
        {{finder, anyApp, grant("Muse", TCCService::allFiles)}, "All files! | No access | Any app! | No access",
            "all files"},
    };
    for (const auto& [grants, line, strongest] : cases) {
        const auto capabilities = AIAppBuilder::capabilities(grants, {{"com.apple.finder", "Finder"}});
        EXPECT_EQ(capabilityLine(capabilities), line);
        EXPECT_EQ(AIAppBuilder::canText({.capabilities = capabilities}), strongest);
    }
}

TEST(AIAppBuilder, AccessThatCannotBeReadIsCalledUnknownUnlessAGrantIsKnown)
{
    AIAppState page = {.capabilities = AIAppBuilder::capabilities({grant("Muse", TCCService::microphone)}, {})};
    // Cells without a grant turn to unknown. The microphone's grant was seen, so it stays and is
    // still named as the strongest.
    AIAppBuilder::markAccessUnknown(page);
    EXPECT_EQ(capabilityLine(page.capabilities), "Unknown | Unknown | Unknown | Allowed+");
    EXPECT_EQ(AIAppBuilder::canText(page), "microphone");

    // However the cells are worded.
    page.capabilities = AIAppBuilder::capabilities({}, {});
    // The fresh cells say "No access" again, yet the answer is unknown: the page itself remembers
    // the mark, apart from its cells.
    EXPECT_EQ(AIAppBuilder::canText(page), "access unknown");
}

TEST(AIAppBuilder, EachControlledAppIsNamedOnce)
{
    const std::vector grants = {automation("A", "org.notes"), automation("B", "org.notes"), automation("A", "iterm")};
    const QHash<MacText, MacText> names = {{"org.notes", "Notes"}};
    // Three grants but two targets: org.notes counts once for both clients, so one more is left
    // beside it.
    EXPECT_EQ(AIAppBuilder::capabilities(grants, names).at(2).value, "Notes +1");
    // An ID without a known name stands for itself. "iterm" comes before "Notes", which an order
    // by character code would turn round.
    EXPECT_THAT(AIAppBuilder::controls(grants, names), ElementsAre("iterm", "Notes"));
}

TEST(AIAppBuilder, AnOpenAlertFlagsThePageHoweverLongTheAppWasUnused)
{
    // The last use is 11 days back, which without an open alert would read "Not used lately".
    auto input = muse(march(1), {alert(9, "fine", "", now), alert(8, "snoozed", "", now - 2h), alert(7, "new")});
    input.permissions = {automation("Muse", "Mail")};
    input.hosts = {{.host = "muse.example"}};
    input.events = {
        {.id = 5, .at = now - 2h, .text = "Got access", .warn = true}, {.at = march(1), .text = "First seen"}};

    const AIAppState page = AIAppBuilder::build(input, utc12());
    EXPECT_EQ(cells({raw(page.bundleID), raw(page.name), raw(page.path.value()), page.sub, page.meta}),
        "com.example.Muse | Muse 2 | /Applications/Muse.app | Agent · 1 change | AI agent · last used Sun 1 Mar");
    EXPECT_EQ(cells({page.status, rawValue(page.tone), page.note}),
        "Worth a look | warn | Muse 2 can read all files. Changed 2 hours ago.");
    EXPECT_TRUE(page.flagged && page.isAI);
    // Alert 9 is answered as fine and drops out although it is the newest. Alert 8 is snoozed,
    // which still counts as open, and goes before 7; its time gives the note's "2 hours ago".
    EXPECT_EQ(page.alertID, 8);
    // Today's change shows its time, an older one its date. The event that is no warning is listed
    // here but left out of the "1 change" above.
    EXPECT_THAT(page.changes,
        ElementsAre(AIAppState::Change{"Today 10:00 AM", "Got access", true, "5"},
            AIAppState::Change{"1 Mar", "First seen", false, "0"}));
    EXPECT_THAT(page.controls, ElementsAre("Mail"));
    EXPECT_EQ(page.hosts, input.hosts);
}

TEST(AIAppBuilder, WithoutAnOpenAlertTheStatusFollowsUseAndRecentAnswers)
{
    const QString nothingNew = "Nothing new | ok | Nothing changed this week. | Agent | AI agent · installed Tue 3 Mar";
    // A use or an answer counts as recent for less than a week: one second short of it still does,
    // a full week does not. A recent "fine" goes before "Not used lately", while "muted" changes
    // nothing. The last case has the kind "Agent", which is not the exact "agent", so the page
    // speaks of an assistant.
    const std::pair<AIAppBuilder::Input, QString> cases[] = {
        {muse(std::nullopt), nothingNew},
        {muse(now - week + 1s), nothingNew},
        {muse(now, {alert(2, "muted", "", now), alert(1, "fine", "", now - week)}), nothingNew},
        {muse(now - week),
            "Not used lately | plain | Not opened for 7 days. Halvorin tells you if it wakes up in the background. | "
            "Unused 7 days | AI agent · last used Thu 5 Mar"},
        {muse(now - week, {alert(1, "fine", "", now - week + 1s)}),
            "Marked as fine | plain | Muse 2 can read all files. You marked this as fine. | Agent | "
            "AI agent · last used Thu 5 Mar"},
        {{.catalogApp = AICatalog::Match({}, {}, "Agent"), .installed = march(12), .now = now},
            "Nothing new | ok | Nothing changed this week. | Assistant | AI assistant · installed today"},
    };
    for (const auto& [input, line] : cases) {
        const AIAppState page = AIAppBuilder::build(input, utc24());
        EXPECT_EQ(cells({page.status, rawValue(page.tone), page.note, page.sub, page.meta}), line);
        EXPECT_FALSE(page.flagged || page.alertID);
    }
    // Without a record of the app, the catalog's name stands in.
    EXPECT_EQ(AIAppBuilder::build(with(muse(now), &AIAppBuilder::Input::app, std::nullopt), utc24()).name, "Muse");
}

TEST(AIAppBuilder, AnAgentsPageSaysWhereItRuns)
{
    // The hosts it runs in now give the short "in Terminal" or "2 terminals"; the known hosts give
    // the sentence, so two running and three known read "2 terminals" beside three names. An open
    // alert replaces the sentence about hosts, but the count of connected tools still follows it.
    const std::pair<AIAppBuilder::CLIInput, QString> cases[] = {
        {{},
            "Not seen yet | plain | Agent · command line | "
            "Not seen running yet. It gets the access of the terminal you start it in."},
        {{.isRunning = true},
            "Running | plain | Agent · running | Running now, but Halvorin cannot tell which app started it "
            "(this happens with tmux and SSH). It gets that app's access."},
        {{.runningIn = {"Terminal"}, .knownHosts = {"Terminal"}, .isRunning = true, .mcpServers = {"files"}},
            "Nothing new | ok | Agent · in Terminal | "
            "Runs inside Terminal, so it can do what Terminal can. It has 1 connected tool."},
        {{.runningIn = {"Shell", "Editor"}, .knownHosts = {"Terminal", "Shell", "Editor"}, .isRunning = true},
            "Nothing new | ok | Agent · 2 terminals | Runs inside Terminal, Shell and Editor, so it can do what they "
            "can."},
        {{.knownHosts = {"Terminal"}, .mcpServers = {"files", "web"}, .alerts = {alert(3, "new", "Terminal")}},
            "Worth a look | warn | Agent · command line | Terminal can read all files. It has 2 connected tools."},
        // A host's name that would turn the sentence around, or break it, keeps to its place.
        {{.runningIn = {"Term\u202E"}, .knownHosts = {"Term\u202E"}, .isRunning = true},
            "Nothing new | ok | Agent · in Term | Runs inside Term, so it can do what Term can."},
        {{.runningIn = {"\u05E9\u05DC\u05D5\u05DD\n"}, .knownHosts = {"\u05E9\u05DC\u05D5\u05DD\n"}, .isRunning = true},
            "Nothing new | ok | Agent · in \u2068\u05E9\u05DC\u05D5\u05DD\u2069 | Runs inside "
            "\u2068\u05E9\u05DC\u05D5\u05DD\u2069, so it can do what \u2068\u05E9\u05DC\u05D5\u05DD\u2069 can."},
        {{.knownHosts = {"Term\u202E"}, .alerts = {alert(3, "new", "Term\u202E")}},
            "Worth a look | warn | Agent · command line | Term can read all files."},
    };
    for (const auto& [input, line] : cases) {
        const AIAppState page = AIAppBuilder::buildCLI(coder(input), utc24());
        EXPECT_EQ(cells({page.status, rawValue(page.tone), page.sub, page.note}), line);
        EXPECT_EQ(page.flagged, page.tone == Tone::warn);
        // The page keeps the hosts' names as they came, direction marks and line breaks included.
        // They are cleaned or isolated just where they enter a sentence.
        EXPECT_EQ(page.runsIn, input.knownHosts);
        EXPECT_EQ(page.toolServers, input.mcpServers);
    }

    const AIAppState page = AIAppBuilder::buildCLI(coder({.installed = march(3)}), utc24());
    EXPECT_EQ(cells({raw(page.bundleID), raw(page.name), page.meta}),
        "cli:coder | Coder | Command-line agent · updated Tue 3 Mar");
    // A tool's name that was cut to a key is shown with the key's ellipsis, without its digest.
    EXPECT_THAT(AIAppBuilder::buildCLI(coder({.mcpServers = {MacText(clippedKey(QString(300, 'W'), 128))}}), utc24())
                    .toolServers,
        ElementsAre(MacText(QString(128, 'W') + u'…')));
}

TEST(AIAppBuilder, AnAgentCanDoWhatItsTerminalCan)
{
    // The grants are the terminal's, not the agent's. With no host known, the cells refer to the
    // terminal and no access is claimed; with one known, the home folder counts as files even
    // without a grant for them.
    const std::tuple<AIAppBuilder::CLIInput, QString, QString> cases[] = {
        {{}, "Via terminal | Via terminal | Via terminal | Via terminal", "no special access"},
        {{.knownHosts = {"Terminal"}, .permissions = {grant("Terminal", TCCService::microphone)}},
            "Your home folder+ | No access | No control | Allowed+", "files"},
        {{.knownHosts = {"Terminal"}, .permissions = {grant("Terminal", TCCService::allFiles)}},
            "All files! | No access | No control | No access", "all files"},
    };
    for (const auto& [input, line, strongest] : cases) {
        const auto capabilities = AIAppBuilder::buildCLI(coder(input), utc24()).capabilities;
        EXPECT_EQ(capabilityLine(capabilities), line);
        EXPECT_EQ(AIAppBuilder::canText({.capabilities = capabilities}), strongest);
        // The order is fixed, and the test of controlled apps relies on it when it takes cell 2
        // for "Other apps".
        EXPECT_THAT(pluck(capabilities, &AIAppState::Capability::id),
            ElementsAre("Files", "Screen", "Other apps", "Microphone"));
    }
}

TEST(AIAppBuilder, HostPointsSumOneDayInStepsOfTwoHours)
{
    const Date day = march(12);
    // A point's slot is its hours since the day's start, halved and rounded down: 7199 s is still
    // slot 0, so 1 + 2 = 3, and 23 h is slot 11. The start belongs to the day and its end does
    // not; either 100 would show if it were let in.
    EXPECT_THAT(
        AIAppBuilder::hostPoints(
            {{day - 2h, 100}, {day, 1}, {day + 7199s, 2}, {day + 2h, 4}, {day + 23h, 8}, {day + 24h, 100}}, day),
        ElementsAre(3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8));
}

TEST(AIAppBuilder, RowDetailNamesHostsOrElseWhatIsKnown)
{
    // Two of the three changes are warnings, and those alone are counted. Once a host is known, it
    // takes the whole line, and the terminal in the last case goes unnamed.
    const std::pair<AIAppState, QString> cases[] = {
        {{.changes = {{.warn = false}}}, "Nothing changed this week"},
        {{.changes = {{.warn = true}, {}, {.warn = true}}, .toolServers = {"web"}, .runsIn = {"Terminal", "Shell"}},
            "Runs in Terminal and Shell · 1 connected tool · 2 changes"},
        {{.hosts = {{"a.example"}, {"b.example"}, {"c.example"}}, .runsIn = {"Terminal"}}, "a.example and 2 more"},
    };
    for (const auto& [state, text] : cases) {
        const auto [detail, detailIsHost] = AIAppBuilder::rowDetail(state);
        EXPECT_EQ(detail, text);
        EXPECT_EQ(detailIsHost, !state.hosts.empty());
    }
}

} // namespace halvorin::testing
