/*
 * Runs the engine on the fixture's Mac and checks what it learns about AI agents, the apps that
 * host them, their connected tools and the catalogue that names them. A test sets up files,
 * processes, grants or stored values, calls start(), lets time go by and then compares the
 * engine's state with the events, alerts and stored values. What should be there at the first look
 * has to be set up before start(), and what should count as a change comes after it.
 */
#include "EngineFixture.h"
#include "readers/Clipping.h"
#include "support/HttpsServer.h"

#include <QFile>

namespace halvorin::testing {

namespace {

using Host = CLIState::Host;

class AIWatcher : public EngineFixture {
protected:
    AIWatcher() { mac.write("/usr/local/bin/quill", "", 0755); }

    /// Runs a tool as process `pid`, inside an app that is process `pid` + 1.
    void runInside(const TestApp& host, const QString& command, ProcessID pid)
    {
        // The app takes the next process number, so callers leave gaps: 600 also uses 601, and the
        // next run is 610. It starts first because it is the parent.
        mac.startApp(pid + 1, host);
        mac.startProcess({.pid = pid, .parent = pid + 1, .path = "/usr/local/bin/" + command});
    }

    const CLIState& quill() const { return engine->cliStates().at("quill"); }
    // Reads the history itself, so a test sees what was saved and not just what the engine holds
    // in memory.
    std::optional<QString> stored(const QString& key) const { return history.read(AppDatabase::metaValue, key); }
};

TEST_F(AIWatcher, AnAgentIsFollowedIntoTheAppsItRunsIn)
{
    privacy.grant(terminal.bundleID, TCCService::accessibility);
    privacy.grant(terminal.bundleID, TCCService::allFiles);
    start();
    EXPECT_THAT(engine->cliStates(), SizeIs(1));
    EXPECT_EQ(quill(), (CLIState{catalog.cli->at(0), "/usr/local/bin/quill"}));

    // Two runs in Terminal make one host, and Notes comes before it although it started last.
    runInside(terminal, "quill", 600);
    runInside(terminal, "quill", 610);
    runInside(notes, "quill", 620);
    pass(15s);
    const Date seen = now();
    EXPECT_TRUE(quill().isRunning);
    EXPECT_THAT(quill().runningIn,
        ElementsAre(Host{MacText(notes.bundleID), "Notes"}, Host{MacText(terminal.bundleID), "Terminal"}));

    mac.endProcess(620);
    pass(1min);
    start();
    // Terminal's agent went on running for that minute, but its lastSeen has not moved, as it is
    // not renewed on every pass.
    EXPECT_THAT(quill().knownHosts,
        ElementsAre(Host{MacText(notes.bundleID), "Notes", seen}, Host{MacText(terminal.bundleID), "Terminal", seen}));
    EXPECT_THAT(events("cli:quill"),
        ElementsAre("First seen", "Started in Notes", "Started in Terminal, which has Full Disk Access"));
    // Newest first: the start in Terminal warns, because that app has Full Disk Access, and the
    // one in Notes does not.
    EXPECT_THAT(
        pluck(history.read(AppDatabase::eventsOfApp, "cli:quill", 2), &AppEvent::warn), ElementsAre(true, false));
}

TEST_F(AIWatcher, AHostIsRefreshedHourlyAndForgottenAfterThirtyDays)
{
    // An entry whose bundleID is a number is dropped, and the list written later holds only the
    // real host.
    history.write(AppDatabase::setMetaValue, "cli_hosts_quill", R"([{"bundleID": 7}])");
    runInside(terminal, "quill", 600);
    start();
    skip(1h);
    EXPECT_EQ(
        stored("cli_hosts_quill"), R"([{"bundleID":"com.acme.terminal","lastSeen":794134800,"name":"Terminal"}])");
    pass(15s);
    EXPECT_EQ(quill().knownHosts.at(0).lastSeen, now());

    mac.endProcess(600);
    // Measured from the lastSeen just checked: the host is still there 15 seconds short of thirty
    // days and gone at thirty days exactly. The saved list is emptied as well.
    skip(std::chrono::days(30) - 15s);
    EXPECT_THAT(quill().knownHosts, SizeIs(1));
    pass(15s);
    EXPECT_EQ(stored("cli_hosts_quill"), "[]");
}

TEST_F(AIWatcher, HostsAreKeptWhileTheClockIsInDoubt)
{
    // A lastSeen of 0 means the start of 2001, far beyond the thirty days. The host stays only
    // because a clock jump is on record as of now.
    history.write(AppDatabase::setMetaValue, "cli_hosts_quill", R"([{"bundleID":"a","name":"A","lastSeen":0}])");
    history.write(AppDatabase::setMetaValue, "clock_jump_at", now().isoText());
    start();
    EXPECT_THAT(quill().knownHosts, ElementsAre(Host{"a", "A", utc("2001-01-01")}));
}

TEST_F(AIWatcher, ChangesOfTheConnectedToolsBecomeEvents)
{
    const auto configure = [&](const QByteArray& text) { mac.write("/Users/me/.quill.json", text); };
    // Tools found at the first look are the starting point and make no events, so a and b are not
    // told as connected.
    configure(R"({"servers": {"a": {}, "b": {}}})");
    start();
    // The second text is broken JSON. It must leave the known tools as they are, or b and c would
    // be told as removed.
    for (const auto* text : {R"({"servers": {"b": {}, "c": {}}})", "{ half written"}) {
        configure(text);
        pass(30s);
        EXPECT_THAT(quill().mcpServers, ElementsAre("b", "c"));
    }
    EXPECT_THAT(events("cli:quill"), ElementsAre("First seen", "Connected tool c", "Removed tool a"));
}

TEST_F(AIWatcher, AToolCutToAKeyIsToldByItsNameWithOneEllipsis)
{
    // Starts with no servers, so that the long name counts as newly connected.
    mac.write("/Users/me/.quill.json", R"({"servers": {}})");
    start();
    mac.write("/Users/me/.quill.json", R"({"servers": {")" + QByteArray(300, 'W') + R"(": {}}})");
    pass(30s);
    // The state holds the name as clippedKey makes it, while the event shows its first 128 letters
    // and a single ellipsis.
    EXPECT_THAT(quill().mcpServers, ElementsAre(MacText(clippedKey(QString(300, 'W'), 128))));
    EXPECT_THAT(events("cli:quill"), ElementsAre("First seen", "Connected tool " + QString(128, 'W') + u'…'));
}

TEST_F(AIWatcher, AGrantToAHostIsAGrantToItsAgentsEvenWhileTheDiskIsFull)
{
    start();
    // The disk is full while the agents appear and the grant is made, so the alert must still name
    // both once there is room again.
    setDiskFull(true);
    runInside(terminal, "quill", 600);
    runInside(terminal, "anvil", 610);
    pass(15s);
    privacy.grant(terminal.bundleID, TCCService::accessibility);
    pass(15s);
    setDiskFull(false);
    // Quill started first, but the alert names Anvil before it.
    pass(10s);
    EXPECT_THAT(alertTexts(),
        ElementsAre("An AI agent got control of your Mac",
            "Terminal can now click and type in any app. Anvil and Quill run inside it.",
            "can now click and type in any app. Anvil and Quill run inside it."));
}

TEST_F(AIWatcher, InstalledAIAppsAreListedOnceAndByName)
{
    const TestApp system{"ai.acme.system", "aide", "/System/Applications"};
    catalog.apps.push_back({system.bundleID, system.name, "assistant"});
    catalog.apps.push_back({"ai.acme.absent", "Absent", "assistant"});
    mac.install(system);
    start();
    // Of two copies of one app only the first path is listed. The app that is in the catalogue but
    // not installed is left out, and the order is not that of the catalogue.
    mac.install(pilot);
    mac.install({pilot.bundleID, pilot.name, "/Users/me/Applications"});
    pass(5min);
    EXPECT_THAT(engine->installedAIApps(),
        ElementsAre(InstalledAIApp{catalog.apps[1], MacText(system.path())},
            InstalledAIApp{catalog.apps[0], MacText(pilot.path())}));
}

TEST_F(AIWatcher, ANewerCatalogueIsFetchedDailyAndAppliedAtOnce)
{
    const auto signedFile = [](const QString& name) {
        QFile file(SIGNED_CATALOG_DIR "/" + name);
        return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray json = signedFile("ai-catalog.json");
    const QByteArray signature = signedFile("ai-catalog.sig");
    // The signature covers the exact bytes, so a changed ai-catalog.json needs a new signature
    // that fits the built-in key; otherwise value() has nothing to give and the test ends here.
    const auto newer = AICatalog::verified(json, signature, AICatalog::builtInKey(), mac.platform().ed25519).value();
    HttpsServer server;
    server.beTrustedBy(mac);
    server.serve("/catalog.json", json);
    // The signature is looked for at the catalogue's own address with ".sig" added.
    server.serve("/catalog.json.sig", signature);
    mac.installMainBundle({{"HalvorinCatalogURL", server.url("/catalog.json").toString()}});
    const QString path = mac.install({newer.apps.at(0).bundleID, "Newcomer"});

    start();
    // The answer comes from a real server, so the test waits for it instead of moving the clock.
    ASSERT_TRUE(mac.waitUntil([&] { return engine->catalog() == newer; }));
    EXPECT_THAT(engine->installedAIApps(), ElementsAre(InstalledAIApp{newer.apps[0], MacText(path)}));

    skip(24h);
    pass(1min);
    // Each fetch takes two requests, catalogue and signature: two at the start and two a day
    // later.
    EXPECT_TRUE(mac.waitUntil([&] { return server.requests.size() == 4; }));
}

} // namespace

} // namespace halvorin::testing
