/*
 * Checks the weekly report, its plain-text form, the page of a single app and the list of AI apps.
 * The Report fixture sets the first run and the watched time before the model starts; its tests
 * then mostly write records straight into the history, past the engine that would otherwise find
 * them. Reports are built anew on each call, so a record counts as soon as it is written, and a
 * report held in a variable keeps the state of its moment. The report tests turn on edges: the
 * first instant of a week, an hour or thirty days to the second.
 */
#include "AppTest.h"
#include "engine/DedupeKey.h"
#include "ui/support/WorldNames.h"

#include <QRegularExpression>

#include <filesystem>
#include <ranges>

namespace halvorin::testing {
namespace {

using AccessRow = WeeklyReport::AccessRow;
using Change = WeeklyReport::Change;

/// Last week's report, on a Mac that has been watched for a month.
class Report : public AppTest {
protected:
    Report()
    {
        // The first run and the coverage are written before start(), so the model meets a month of
        // history. The coverage reaches up to monday without a gap, which makes all 7 days of the
        // reported week watched days.
        setFirstRun(monday - Days(30));
        addCoverage(monday - Days(30), monday);
        start();
    }

    WeeklyReport report() { return model().buildWeeklyReport(week, now()).value(); }
    AlertContext contextOf(const AlertRecord& alert) { return report().contexts.value(*alert.id); }
    // Noon of a day in the reported week, counted from 0 for its Monday. Negative numbers reach
    // back before the week, so day(-5) is the Wednesday of the week before.
    Date day(int number) const { return week + Days(number) + 12h; }

    void addApp(const MacText& bundleID, const MacText& name, Date seen, bool used = false)
    {
        history().write(
            AppDatabase::noteApp, bundleID, name, std::optional("/Applications/" + name + ".app"), used, seen);
    }

    // Without a revoked date the grant is still held. Writing the same client, service and target
    // again with such a date is how a test ends it.
    void addGrant(const MacText& client, const MacText& name, Date seen, std::optional<Date> revoked = std::nullopt,
        TCCService service = TCCService::accessibility, const MacText& target = "")
    {
        history().write(AppDatabase::savePermission,
            PermissionRecord{client, rawValue(service), target, name, seen, false, revoked});
    }

    const Date week = monday - Days(7);
};

TEST_F(Report, CountsWhatBelongsToTheWeek)
{
    // This session runs into the week but began before it, so it counts for the week before. That
    // gives last week 1 and this week 3, hence "+2 vs last week".
    addSession({Sensor::camera, "com.acme.late", "Late"}, week - 10min, 20min);
    addSession({Sensor::camera, "com.acme.call", "Call"}, day(1), 10min);
    addSession({Sensor::camera, "com.acme.call", "Call"}, day(1) + 1h, 10min);
    // A session belongs to the day it starts, with its whole length. This one starts a minute
    // before the week ends and still gives 10 minutes: 10 + 10 + 10 are the headline's 30 min, on
    // two days.
    addSession({Sensor::camera, "com.acme.call", "Call"}, monday - 1min, 10min);
    // monday itself is already the next week, so this session is not counted.
    addSession({Sensor::camera, "com.acme.next", "Next"}, monday, 10min);
    addApp("com.acme.front", "Front", day(2), true);
    addApp("com.acme.call", "Call", day(1), true);
    // Last used an hour before the week, so Front and Call remain as the 2 active apps.
    addApp("com.acme.idle", "Idle", week - 1h, true);
    for (const KeyboardAppRecord& app : std::vector<KeyboardAppRecord>{{"old.active", "A", day(-9), false, day(3)},
             {"old.gone", "B", day(-9)}, {"new", "C", day(3)}, {"later", "D", monday}})
        history().write(AppDatabase::saveKeyboardApp, app);
    addGrant("com.acme.kept", "Kept", day(1));
    addGrant("com.acme.brief", "Brief", day(1), day(3));

    // The variable hides the method of the same name from here on, its own initializer included,
    // hence this->.
    const WeeklyReport report = this->report();

    EXPECT_THAT(pluck(report.days, &WeeklyReport::Day::camera), ElementsAre(0, 2, 0, 0, 0, 0, 1));
    EXPECT_THAT(pluck(report.stats, &WeeklyReport::Stat::value), ElementsAre("3", "0", "0", "2", "0", "1"));
    EXPECT_THAT(report.stats[0].more, HasText("+2 vs last week"));
    EXPECT_EQ(report.activeApps, 2);
    EXPECT_THAT(report.headline, HasText("30 min"));
    EXPECT_THAT(report.headline, HasText("two days"));
    EXPECT_EQ(report.watchedDays, 7);
    EXPECT_FALSE(report.hasConnections);
    EXPECT_EQ(report.setupNotice, std::nullopt);
}

TEST_F(Report, AWeekThatWasErasedHasNoHeadlineAndIsNotComparedWith)
{
    ASSERT_TRUE(model().eraseHistory());
    addSession({Sensor::camera, "com.acme.call", "Call"}, now(), 0s);

    EXPECT_EQ(report().headline, "");
    // The week before was erased, not quiet. Compared with it, this one session would look like a
    // rise from none.
    EXPECT_THAT(model().buildWeeklyReport(monday, now())->stats[0].more, Not(HasText("last week")));
}

TEST_F(Report, OnlyAppsThatArrivedAfterTheFirstHourAndAreNotTheSystemsAreNew)
{
    setFirstRun(day(0));
    // Apps found within the first hour were there before the watching began. One hour to the
    // second still counts as that; one second more, as in the next line, makes the app new.
    addApp("com.acme.there", "There", day(0) + 1h);
    addApp("com.acme.new", "New", day(0) + 1h + 1s);
    addApp("com.apple.Tips", "Tips", day(2));

    EXPECT_THAT(pluck(report().changes, &Change::app), ElementsAre("New"));
}

TEST_F(Report, AWaitingAlertMarksItsOwnAppAndNoOther)
{
    const MacText item = "/Users/me/Library/LaunchAgents/com.acme.sync.plist";
    // Apple may control Controlled. Its alert names both apps, and the one that holds the access
    // has to be marked, not the one it is used on.
    addGrant("com.acme.apple", "Apple", day(1), std::nullopt, TCCService::appleEvents, "com.acme.controlled");
    addGrant("com.acme.app", "App", day(1));
    addGrant("com.acme.controlled", "Controlled", day(1));
    // The bar inside this path must not keep the alert further down from finding its own row.
    addGrant("/opt/a|b", "Barred", day(1));
    history().write(AppDatabase::saveLoginItem, LoginItemRecord{item, "com.acme.sync", "Sync", day(1)});
    // This path starts with the whole path of the item above, so a match by prefix would mark
    // Other as well.
    history().write(AppDatabase::saveLoginItem, LoginItemRecord{item + "2", "com.acme.other", "Other", day(1)});

    AlertDraft control = draft(AlertType::agent, "com.acme.apple", "Apple");
    control.dedupeKey =
        DedupeKey::grant(AlertType::agent, "com.acme.apple", rawValue(TCCService::appleEvents), "com.acme.controlled");
    // This alert is older than the week but still waiting: it makes 3 alerts to review, of which 2
    // are new. With the accepted one below there are 4 alerts with a context.
    addAlert(control, day(-5));
    addAlert(draft(AlertType::startup, "com.acme.sync", "Sync"), day(1));
    addAlert(draft(AlertType::permission, "/opt/a|b", "Barred"), day(1));
    addAlert(draft(AlertType::permission, "com.acme.app", "App"), day(1), AlertState::fine);

    const WeeklyReport report = this->report();
    QStringList rows, changes;
    for (const auto& group : report.access) {
        for (const AccessRow& row : group.rows | std::views::filter(&AccessRow::needsReview))
            rows.append(raw(row.app));
    }
    for (const Change& change : report.changes | std::views::filter(&Change::needsReview))
        changes.append(raw(change.app));

    EXPECT_THAT(rows, UnorderedElementsAre("Apple", "Barred", "Sync"));
    EXPECT_THAT(changes, UnorderedElementsAre("Apple", "Barred", "Sync"));
    EXPECT_THAT(report.toReview, SizeIs(3));
    EXPECT_EQ(report.newAlertCount(), 2);
    EXPECT_THAT(report.accepted, SizeIs(1));
    EXPECT_THAT(report.contexts, SizeIs(4));
}

TEST_F(Report, WhatCameAfterTheWeekIsNotNewInIt)
{
    addGrant("com.acme.then", "Then", day(6));
    // All that follows is dated at the first instant of the next week. Last week's report may list
    // it but must not mark it as new or to review, even though the alert is already stored when
    // that report is built.
    addGrant("com.acme.later", "Later", monday);
    addAlert(draft(AlertType::permission, "com.acme.later", "Later"), monday);
    history().write(
        AppDatabase::saveLoginItem, LoginItemRecord{"/Library/LaunchAgents/sync.plist", "sync", "Sync", monday});
    history().write(AppDatabase::saveKeyboardApp, KeyboardAppRecord{"com.acme.keys", "Keys", monday});

    const auto marked = [](const WeeklyReport& report) {
        QStringList rows;
        for (const auto& group : report.access) {
            for (const AccessRow& row : group.rows | std::views::filter(&AccessRow::isNew))
                rows.append(raw(row.app) + (row.needsReview ? " to review" : ""));
        }
        return rows;
    };
    EXPECT_THAT(marked(report()), ElementsAre("Then"));
    EXPECT_THAT(marked(*model().buildWeeklyReport(monday, now())), ElementsAre("Later to review", "Keys", "Sync"));
}

TEST_F(Report, TheAppListTagsEachApp)
{
    // The prefix cli: is enough for the AI tag. The app was not seen in use, yet it gets no "Not
    // used lately".
    addApp("cli:tool", "A", day(0));
    // Thirty days to the second is too long ago, while C, used one second later, still passes as
    // used lately.
    addApp("com.openai.chat", "B", now() - Days(30), true);
    addApp("com.acme.call", "C", now() - Days(30) + 1s, true);
    addApp("com.acme.keys", "D", day(0));
    // C holds camera access and also used the camera, and its use is the one tag it gets. The
    // keyboard access of D is tagged as sensitive.
    addGrant("com.acme.call", "C", day(0), std::nullopt, TCCService::camera);
    addGrant("com.acme.keys", "D", day(0), std::nullopt, TCCService::listenEvent);
    addSession({Sensor::camera, "com.acme.call", "C"}, day(1), 1min);

    auto rows = report().appList;
    // The app lists itself too. It is taken out because the check below wants exactly the four
    // apps added here.
    std::erase_if(rows, [](const auto& row) { return row.name == "Halvorin"; });
    EXPECT_THAT(pluck(rows, &WeeklyReport::AppListRow::tags),
        ElementsAre(ElementsAre("AI"), ElementsAre("AI", "Not used lately"), ElementsAre("Used camera, mic or screen"),
            ElementsAre("Sensitive access")));
}

TEST_F(Report, AContextFollowsTheAppsFileAndItsGrant)
{
    const TestApp notes = {"com.acme.notes", "Notes"};
    mac.install(notes);
    mac.setSignature(notes.path(), {.commonName = "Developer ID Application: Acme (AB12)"});
    mac.startApp(300, notes);
    addApp(MacText(notes.bundleID), MacText(notes.name), day(0));
    addGrant(MacText(notes.bundleID), MacText(notes.name), day(1));
    const AlertRecord alert =
        addAlert(draft(AlertType::permission, MacText(notes.bundleID), MacText(notes.name)), day(1));

    AlertContext context = contextOf(alert);
    EXPECT_EQ(context.path, MacText(notes.path()));
    EXPECT_THAT(context.signer, Optional(HasText("Acme")));
    EXPECT_TRUE(context.isRunning);
    EXPECT_EQ(context.status, "Still has this access");

    mac.setSignature(notes.path(), {.commonName = "Developer ID Application: Impostor (ZZ99)"});
    // The file's date changes along with its signature, as it would with a replaced app. The next
    // report must name the new signer and not repeat the earlier answer.
    std::filesystem::last_write_time(
        mac.files.nativePath(notes.path()).toStdString(), std::filesystem::file_time_type());
    EXPECT_THAT(contextOf(alert).signer, Optional(HasText("Impostor")));

    mac.files.remove(notes.path());
    mac.endProcess(300);
    // Same client and same start as the grant above, now with an end, so the alert's access no
    // longer counts as held.
    addGrant(MacText(notes.bundleID), MacText(notes.name), day(1), day(2));
    context = contextOf(alert);
    // Apart from the steps, which are copied from the result itself and so always match, nothing
    // may be left: no path, no signer, not running and no status.
    EXPECT_EQ(context, (AlertContext{.steps = context.steps}));
}

TEST_F(Report, AContextFollowsALaunchItemsFile)
{
    const QString item = mac.addLaunchItem("com.acme.sync", {"/bin/helper"});
    const AlertRecord alert = addAlert(draft(AlertType::startup, "com.acme.sync", "Sync"), day(1));
    EXPECT_EQ(contextOf(alert).path, MacText(item));
    EXPECT_EQ(contextOf(alert).status, "The item is still there");
    EXPECT_EQ(contextOf(alert).signer, std::nullopt);

    // The alert stays in the history. Path and status go because they are looked up from the file
    // each time a report is built.
    mac.files.remove(item);
    EXPECT_EQ(contextOf(alert).path, std::nullopt);
    EXPECT_EQ(contextOf(alert).status, std::nullopt);
}

TEST_F(Report, AContextHasTheLatestSessionOfItsKindFromTheDayBeforeTheAlert)
{
    const auto add = [&](Sensor sensor, Date started, Seconds length, bool locked) {
        addSession({sensor, "com.acme.desk", "Desk"}, started, length, locked);
    };
    // Runs from 07:00 to 17:00 and so is still going at the first alert, at 12:00. The later
    // session that began at 10:00 and lasted 2 minutes is the one shown there.
    add(Sensor::screen, day(1) - 5h, 10h, false);
    add(Sensor::screen, day(1) - 3h, 1min, false);
    add(Sensor::screen, day(1) - 2h, 2min, false);
    add(Sensor::mic, day(1) - 1h, 3min, true);
    // Starts together with the mic alert but was not locked, so the locked one of 11:00 is shown.
    // The start itself is no obstacle: in the last case of this test the session also starts with
    // its alert.
    add(Sensor::mic, day(1), 4min, false);
    add(Sensor::screen, day(1) + 1min, 5min, true);
    AlertDraft remote = draft(AlertType::remote, "com.acme.desk", "Desk");

    EXPECT_EQ(contextOf(addAlert(remote, day(1))).status, "Ended 10:02, lasted 2 min");
    EXPECT_EQ(contextOf(addAlert(draft(AlertType::mic, "com.acme.desk", "Desk"), day(1))).status,
        "Ended 11:03, lasted 3 min");
    remote.dedupeKey = remote.dedupeKey + "|again";
    // The day before this alert begins at noon of day 2, and the last session had ended at 17:00
    // on day 1, so there is nothing to show.
    EXPECT_EQ(contextOf(addAlert(remote, day(3))).status, std::nullopt);
    // Later sessions that ended too early do not hide a long one that began before them.
    remote.dedupeKey = remote.dedupeKey + "|later";
    // Here the day before begins at 14:00 on day 1. The short sessions were over by then, but the
    // one from 07:00 to 17:00 reaches into it: the end of a session decides, not its start.
    EXPECT_EQ(contextOf(addAlert(remote, day(2) + 2h)).status, "Ended 17:00, lasted 10 h");
    // An alert of an earlier week that is still to review has the session of its time.
    add(Sensor::screen, week - Days(20) + 9h, 7min, false);
    remote.dedupeKey = remote.dedupeKey + "|earlier";
    EXPECT_EQ(contextOf(addAlert(remote, week - Days(20) + 9h)).status, "Ended 09:07, lasted 7 min");
}

TEST_F(Report, AnAppsPageIsMadeFromWhateverIsKnownOfIt)
{
    addGrant("/opt/tool", "tool", day(0));
    history().write(AppDatabase::saveKeyboardApp, KeyboardAppRecord{"com.acme.keys", "Keys", day(0)});
    // The label continues the app's bundle ID after a dot, which makes the item part of the page
    // of com.acme.keys. com.other has no such tie, so one item is listed.
    history().write(AppDatabase::saveLoginItem, LoginItemRecord{"/keys.plist", "com.acme.keys.helper", "Keys", day(0)});
    history().write(AppDatabase::saveLoginItem, LoginItemRecord{"/other.plist", "com.other", "Other", day(0)});
    // Eight days ago is too old for the page and six days ago is not, so one session is left.
    addSession({Sensor::mic, "com.acme.call", "Call"}, now() - Days(8), 1min);
    addSession({Sensor::mic, "com.acme.call", "Call"}, now() - Days(6), 1min);
    const auto page = [&](const MacText& key) { return model().appReport(key, now()); };

    EXPECT_EQ(page("/opt/tool").value().path, "/opt/tool");
    EXPECT_EQ(page("com.acme.keys").value().name, "Keys");
    EXPECT_THAT(page("com.acme.keys").value().loginItems, SizeIs(1));
    EXPECT_THAT(page("com.acme.call").value().sessions, SizeIs(1));
    EXPECT_FALSE(page("com.acme.unknown"));
}

TEST(ReportPlainText, ListsTheFiguresThenTheAlertsAndChangesIfThereAreAny)
{
    using Kind = WeeklyReport::Stat::Kind;
    // Camera and microphone print their text without the number, as the text already holds it,
    // while the keyboard puts the number first: "2 apps". With no alerts and no changes, their
    // headings are left out as well.
    WeeklyReport report = {
        .rangeLong = "2 – 8 March 2026",
        .stats = {{Kind::camera, "0", "not used"},
            {Kind::microphone, "3", "3 times, 5 min", true, "", "1 while locked"}, {Kind::keyboard, "2", "apps"}},
        .headline = "A week.",
        .coverage = "Watched.",
    };
    const QString figures = "Halvorin · 2 – 8 March 2026\n\nA week.\nWatched.\n\n"
                            "Camera: not used\nMicrophone: 3 times, 5 min, 1 while locked\nKeyboard: 2 apps";
    EXPECT_EQ(AppModel::reportPlainText(report), figures);

    report.alerts = {{.title = "Title", .body = "Body."}};
    // The second change has no detail, so its line has no comma after the name.
    report.changes = {
        {Change::Kind::gained, "Notes", "", "Camera", "Tue 10:00"}, {Change::Kind::firstSeen, "Call", "", "", "Wed"}};
    EXPECT_EQ(AppModel::reportPlainText(report),
        figures
            + "\n\nAlerts\n- Title. Body.\n\nChanges\n- Access gained: Notes, Camera (Tue 10:00)\n"
              "- First seen by Halvorin: Call (Wed)");
}

TEST(ReportPlainText, ANameKeepsToItsOwnLineAndPlace)
{
    WeeklyReport report;
    for (const auto& [name, seen, turns] : hostileNames) {
        report.alerts.push_back({.appName = MacText(name),
            .title = MacText(name) + " got Screen Recording",
            .body = "It can now record your screen."});
        report.changes.push_back({Change::Kind::gained, MacText(name), "", "Screen Recording", "Tue 10:00"});
    }
    const QStringList lines = AppModel::reportPlainText(report).split('\n');
    for (const HostileName& hostile : hostileNames) {
        const QString shown = hostile.plain();
        const QString& seen = hostile.seen;
        EXPECT_EQ(lines.count("- " + shown + " got Screen Recording. It can now record your screen."), 1) << seen;
        EXPECT_EQ(lines.count("- Access gained: " + shown + ", Screen Recording (Tue 10:00)"), 1) << seen;
    }
    // Counts all the bullets: one alert and one change for each name. A name that broke its line
    // and began another with "- " would raise the total, which the counts above would not notice.
    EXPECT_EQ(lines.filter(QRegularExpression("^- ")).size(), 2 * hostileNames.size());
}

using AIApps = AppTest;

TEST_F(AIApps, InstalledAppsComeFirstAndAgentsShareTheirTerminalsGrantsAndAlerts)
{
    const TestApp terminal = {"com.apple.Terminal", "Terminal"};
    mac.install({"com.openai.chat", "ChatGPT"});
    mac.install(terminal);
    mac.startApp(500, terminal);
    // A process is given by its number, its parent and its path. Gemini and Codex are children of
    // the Terminal, 500, and so act with its grants; cursor-agent has parent 1 and gets nothing
    // from it.
    mac.startProcess({501, 500, "/usr/local/bin/gemini"});
    mac.startProcess({502, 500, "/usr/local/bin/codex"});
    mac.startProcess({503, 1, "/usr/local/bin/cursor-agent"});
    start();
    // Granted after start(), so it is a change seen while watching. It flags the two agents under
    // the Terminal, which is also why aiNew is 2.
    privacy.grant(terminal.bundleID, TCCService::appleEvents, "com.apple.finder");
    addSession({Sensor::mic, "com.openai.chat", "ChatGPT"}, now(), 1s);
    tick();

    const auto& pages = model().aiApps();
    // ChatGPT, the one installed app, leads; the agents follow by name and not in the order in
    // which they were started.
    ASSERT_THAT(pluck(pages, &AIAppState::name), ElementsAre("ChatGPT", "Codex CLI", "Cursor CLI", "Gemini CLI"));
    EXPECT_THAT(pluck(pages, &AIAppState::flagged), ElementsAre(false, true, false, true));
    EXPECT_THAT(pages[1].controls, ElementsAre("Finder"));
    EXPECT_THAT(pages[2].controls, IsEmpty());
    // ChatGPT has no process here, just a microphone session, and is counted all the same.
    EXPECT_EQ(model().tray().aiActive, 4);
    EXPECT_EQ(model().tray().aiNew, 2);

    const AIAppState inReport = model().appReport("com.openai.chat", now()).value();
    EXPECT_TRUE(inReport.isAI);
    EXPECT_THAT(inReport.sessions, SizeIs(1));
}

TEST_F(AIApps, AnAppThatTheHistoryLacksIsRecordedAndShowsTodaysRequests)
{
    mac.install({"com.openai.chat", "ChatGPT"});
    start();
    // Emptying both tables makes the history forget an app that is still installed, so the refresh
    // has to record it again. Today is 2 March: the 9 requests of 23:00 belong to yesterday, and
    // the 2 of midnight are today's first.
    execute("DELETE FROM apps; DELETE FROM appEvents;"
            "INSERT INTO netHosts VALUES ('com.openai.chat', 'api.example', '2026-03-01 10:00:00.000', 0, 0);"
            "INSERT INTO netCounts VALUES ('com.openai.chat', 'api.example', '2026-03-01 23:00:00.000', 9),"
            "('com.openai.chat', 'api.example', '2026-03-02 00:00:00.000', 2)");

    model().refresh();

    const AIAppState& page = model().aiApps().at(0);
    EXPECT_THAT(pluck(page.changes, &AIAppState::Change::text), ElementsAre("First seen"));
    EXPECT_THAT(page.hosts,
        ElementsAre(AIAppState::Host{"api.example", "2 requests", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true}));
    EXPECT_EQ(model().tray().watchingCount, 1);
    EXPECT_TRUE(model().buildWeeklyReport(monday, now())->hasConnections);
}

} // namespace
} // namespace halvorin::testing
