/*
 * Feeds JSON descriptions of a Mac to the system service and checks what the platform's interfaces
 * then report. The fixture writes the file into the test Mac's folder and records session and
 * activation events in one list, so their order can be compared. Tests use load() where the
 * content matters, and write without a reload where the watching itself is on trial. The last test
 * uses a host without a Mac folder, which reads the processes of the real machine.
 */
#include "platform/host/HostPlatform.h"
#include "support/TestMac.h"
#include "support/Testing.h"

#include <QFile>

namespace halvorin::testing {

namespace {

using Signature = CodeSignatures::Signature;

// Mixes good entries with flawed ones: a string among the processes, a process and a tap with
// fields left out, and a date that is none. The flawed ones must not cost the good ones their
// place.
constexpr auto example = R"json({
  "osVersion": "Version 14.5 (Build 23F79)", "screenLocked": true, "frontmost": 501, "darkAppearance": true,
  "processes": [
    {"pid": 501, "parent": 1, "name": "Terminal", "path": "/System/Applications/Terminal.app/Contents/MacOS/Terminal",
     "app": {"bundleID": "com.apple.Terminal", "name": "Terminal", "regular": true}},
    "no process",
    {"pid": 640, "parent": 501, "name": "node", "path": "/usr/local/bin/node", "arguments": ["node", "/bin/gemini"]},
    {"pid": 7}
  ],
  "eventTaps": [{"pid": 640, "enabled": true, "mask": 3072}, {"pid": 7, "mask": 18446744073709551615}],
  "signatures": {"/System/": {"apple": true}, "/System/Guest.app": {"commonName": "Acme (AB12)"}},
  "lastUsed": {"/Applications/Notes.app": "2026-03-02T14:05:09Z", "/Applications/Odd.app": "yesterday"}
})json";

class SystemFileTest : public ::testing::Test {
protected:
    void load(const QByteArray& json)
    {
        mac.write(SystemFile::path, json);
        mac.services.system.reload();
    }

    TestMac mac;
    Platform platform = mac.platform();
    QStringList events;
    // Declared after the event list and the platform, so the subscriptions end before what they
    // refer to is destroyed.
    Subscription subscriptions[4] = {
        platform.workspace.willSleep.connect([this] { events << "sleep"; }),
        platform.workspace.didWake.connect([this] { events << "wake"; }),
        platform.workspace.screenLockChanged.connect([this](bool locked) { events << (locked ? "lock" : "unlock"); }),
        platform.workspace.applicationActivated.connect([this](const auto& app) { events << raw(app.name); }),
    };
};

} // namespace

TEST_F(SystemFileTest, DescribesProcessesTapsAndTheSession)
{
    load(example);
    const auto processes = platform.processTable.processes();
    // The string is skipped, but the entry with nothing except a pid still counts as a process.
    ASSERT_THAT(pluck(processes, &ProcessTable::Process::pid), ElementsAre(501, 640, 7));
    EXPECT_EQ(processes[1], (ProcessTable::Process{640, 501, "node", "/usr/local/bin/node"}));
    EXPECT_THAT(platform.processTable.arguments(640), ElementsAre("node", "/bin/gemini"));
    EXPECT_EQ(platform.processTable.executablePath(640), "/usr/local/bin/node");
    EXPECT_FALSE(platform.processTable.executablePath(7));
    // 3072 is 0xC00, and the missing "enabled" reads as false. The other mask is the largest
    // 64-bit number, which would lose its low bits on the way through a double.
    EXPECT_THAT(platform.eventTaps.taps(),
        Optional(ElementsAre(EventTapList::Tap{640, true, 0xC00}, EventTapList::Tap{7, false, ~quint64(0)})));

    // The file gives just the path of the executable, so the bundle's path has to be derived from
    // it.
    const RunningApplication terminal = {
        501, "com.apple.Terminal", "Terminal", "/System/Applications/Terminal.app", true, true};
    EXPECT_THAT(platform.workspace.runningApplications(), ElementsAre(terminal));
    EXPECT_EQ(platform.workspace.runningApplication(501), terminal);
    EXPECT_FALSE(platform.workspace.runningApplication(640));
    EXPECT_EQ(platform.workspace.osVersion(), "Version 14.5 (Build 23F79)");
    EXPECT_TRUE(platform.workspace.isScreenLocked());
    EXPECT_TRUE(*platform.appearance.dark);
    EXPECT_FALSE(*platform.appearance.reduceMotion);
    EXPECT_EQ(platform.usageDates.lastUsed("/Applications/Notes.app"), utc("2026-03-02 14:05:09"));
    EXPECT_FALSE(platform.usageDates.lastUsed("/Applications/Odd.app"));
}

TEST_F(SystemFileTest, TheNearestSignatureAboveAPathCoversIt)
{
    load(example);
    mac.link("/Applications/Alias.app", "/System/Guest.app");
    const Signature apple = {true}, acme = {false, "Acme (AB12)"};
    // A signature covers whole path components: Guest.apple is not inside Guest.app and falls back
    // to /System/, while /Systematic matches nothing. Links and ".." are resolved first, so the
    // alias gets Guest.app's signature and /System/../tmp/x gets none.
    const std::pair<QString, std::optional<Signature>> cases[] = {{"/System", apple}, {"/System/Guest.app", acme},
        {"/System/Guest.app/Contents/MacOS/x", acme}, {"/System/Guest.apple", apple}, {"/Applications/Alias.app", acme},
        {"/Systematic", {}}, {"/System/../tmp/x", {}}, {"", {}}};
    for (const auto& [path, signature] : cases)
        EXPECT_EQ(platform.codeSignatures.ofFile(path), signature) << path;
    EXPECT_EQ(platform.codeSignatures.ofProcess(501), apple);
    EXPECT_FALSE(platform.codeSignatures.ofProcess(640));
}

TEST_F(SystemFileTest, AMalformedFileLeavesTheLastGoodStateAndAMissingOneKnowsNothing)
{
    // No value means that the taps are unknown, which differs from an empty list of taps.
    EXPECT_FALSE(platform.eventTaps.taps());
    load(R"({"eventTaps": [], "screenLocked": true})");
    // In turn a truncated object, an empty file, an array in place of the object, and nesting far
    // too deep to parse.
    for (const QByteArray& malformed : {QByteArray("{\"eventTaps\": ["), {""}, {"[]"}, QByteArray(100'000, '[')}) {
        load(malformed);
        EXPECT_THAT(platform.eventTaps.taps(), Optional(IsEmpty()));
    }
    // Had a malformed file reset the state, an "unlock" would have followed.
    EXPECT_THAT(events, ElementsAre("lock"));

    ASSERT_FALSE(mac.files.remove(SystemFile::path));
    // Without a reload here, the removal has to be noticed by watching.
    EXPECT_TRUE(mac.waitUntil([&] { return !platform.eventTaps.taps(); }));
}

TEST_F(SystemFileTest, EachChangeIsOneEventAndNoneHappensDuringSleep)
{
    mac.startApp(10, {"com.acme.notes", "Notes"});
    mac.startApp(11, {"com.acme.mail", "Mail"}, false);
    mac.setSystem("frontmost", 10);
    mac.startProcess({.pid = 12, .path = "/bin/sh"});
    // Process 12 is no application, so bringing it to the front adds no event.
    mac.setSystem("frontmost", 12);
    for (const bool away : {true, false}) {
        // Three values change in one edit. On the way out "sleep" is reported last, and on the way
        // back "wake" comes first, so no other event falls between the two.
        mac.editSystem([&](QJsonObject& system) {
            system["asleep"] = away;
            system["screenLocked"] = away;
            system["frontmost"] = away ? 11 : 10;
        });
    }
    EXPECT_THAT(events, ElementsAre("Notes", "lock", "Mail", "sleep", "wake", "unlock", "Notes"));
}

TEST_F(SystemFileTest, IsWatchedThroughEveryReplacementAndParsedOncePerChange)
{
    for (const bool locked : {true, false, true}) {
        mac.write(SystemFile::path, locked ? R"({"screenLocked": true})" : "{}");
        // Waiting each time shows that the watch outlives the previous replacement of the file.
        ASSERT_TRUE(mac.waitUntil([&] { return platform.workspace.isScreenLocked() == locked; }));
    }
    EXPECT_THAT(events, ElementsAre("lock", "unlock", "lock"));

    const auto state = mac.services.system.state();
    mac.services.system.reload();
    EXPECT_EQ(mac.services.system.state(), state);
}

TEST_F(SystemFileTest, AProcessWithOurRealNumberIsSomebodyElse)
{
    mac.startProcess({.pid = ::getpid(), .path = "/tmp/listener"});
    EXPECT_NE(platform.processTable.processes().at(0).pid, platform.processTable.ownProcessID());
}

TEST_F(SystemFileTest, WithoutAMacFolderOnlyThisMachinesProcessesAreKnown)
{
    // Linux's /proc/<pid>/stat puts the name in parentheses before the state and the parent.
    // Reading up to the first ")" would take this name for "a" with state R and parent 1.
    const QString name = "a) R 1 (b";
    HostPlatform host(MacFolder(), mac.notifications);
    const Platform machine = host.platform();
    ASSERT_TRUE(QFile::copy("/bin/sh", mac.files.nativePath("/Users/me/" + name)));
    // Opening a pipe for reading blocks until somebody writes, which keeps the child alive while
    // it is examined.
    mac.makePipe("/never");
    // After -c and the script, the shell takes the empty argument as $0 and the pipe's path as $1.
    const QStringList arguments = {"-c", "read line <\"$1\"", "", mac.files.nativePath("/never")};
    const auto child = machine.childProcesses.launch(mac.files.nativePath("/Users/me/" + name), arguments, {});
    ASSERT_TRUE(child);

    ProcessTable::Process found;
    ASSERT_TRUE(mac.waitUntil([&] {
        for (const auto& process : machine.processTable.processes()) {
            if (process.name == MacText(name) && process.parent == machine.processTable.ownProcessID())
                found = process;
        }
        return raw(machine.processTable.arguments(found.pid).mid(1)) == arguments;
    }));
    ASSERT_FALSE(mac.files.remove("/Users/me/" + name));
    // Linux appends " (deleted)" to the link of a running executable whose file is gone, and that
    // must not show in the path.
    EXPECT_EQ(machine.processTable.executablePath(found.pid), MacText(mac.files.nativePath("/Users/me/" + name)));
    EXPECT_FALSE(machine.eventTaps.taps());
    EXPECT_FALSE(machine.codeSignatures.ofProcess(found.pid));
}

} // namespace halvorin::testing
