/*
 * Runs the host versions of the single-instance lock, login item, trash and opener against the
 * files of a `TestMac`. Tests name files by Mac paths, and `nativePath` turns these into paths
 * that a real child process can use. Where a program would be started, a recorder script takes its
 * place and appends its arguments to `/calls`, which `calls` waits for and reads back.
 */
#include "platform/host/HostOpener.h"
#include "support/TestDesktop.h"
#include "support/TestMac.h"
#include "support/Testing.h"

#include <QDir>
#include <QScopeGuard>

namespace halvorin::testing {
namespace {

using Lock = SingleInstance::Lock;
using Status = LoginItemService::Status;

constexpr auto entryPath = "/Users/me/.config/autostart/app.halvorin.Halvorin.desktop";

/// A program that notes each call as one line of `/calls`: its name and its arguments, each in brackets.
void writeRecorder(TestMac& mac, const QString& path)
{
    // The script runs as a process of its own, so it needs the native path. `printf` repeats its
    // format for each argument, so `-R` and `/a b` give `[-R][/a b]` and show where one argument
    // ends.
    const QByteArray calls = mac.files.nativePath("/calls").toUtf8();
    mac.write(path,
        R"sh(#!/bin/sh
echo "${0##*/} $(printf '[%s]' "$@")" >>')sh"
            + calls + "'\n",
        0755);
}

QStringList calls(TestMac& mac, int expected)
{
    // Started programs finish in their own time and order, so callers compare without order. A
    // surplus line that is already there is returned too and fails the match.
    EXPECT_TRUE(mac.waitUntil([&] { return mac.bytes("/calls").count('\n') >= expected; }));
    return QString(mac.bytes("/calls")).split('\n', Qt::SkipEmptyParts);
}

TEST(SingleInstance, ASecondCopyCallsTheFirstForwardHoweverDeepTheFolder)
{
    TestMac mac;
    // With 200 characters in one folder name, the path of the socket is longer than a Unix socket
    // address can hold, which is about 100 bytes.
    const QString folder = "/Users/me/" + QString(200, 'x');
    const QString lockFile = folder + "/halvorin.lock";
    mac.write(folder + "/halvorin.socket", "left by a copy that was killed");
    HostSingleInstance second(mac.files);
    {
        HostSingleInstance first(mac.files);
        int reopened = 0;
        const auto listening = first.reopenRequested.connect([&] { ++reopened; });
        ASSERT_EQ(first.acquire(lockFile), Lock::acquired);
        EXPECT_EQ(mac.mode(lockFile), 0600);
        EXPECT_EQ(mac.mode(folder + "/halvorin.socket"), 0600);

        // Two rounds show that the first copy goes on listening after it has answered once.
        for (const int launches : {1, 2}) {
            HostSingleInstance other(mac.files);
            EXPECT_EQ(other.acquire(lockFile), Lock::heldByAnotherCopy);
            other.requestReopen(lockFile);
            EXPECT_TRUE(mac.waitUntil([&] { return reopened == launches; }));
        }
    }
    // Leaving the scope destroys `first`: its socket goes, the lock file stays, and the lock
    // itself is free for `second`.
    EXPECT_THAT(*mac.files.list(folder), ElementsAre("halvorin.lock"));
    EXPECT_EQ(second.acquire(lockFile), Lock::acquired);
    EXPECT_EQ(HostSingleInstance(mac.files).acquire("/no/folder/halvorin.lock"), Lock::unavailable);
}

TEST(LoginItemService, QuotesTheProgramForTheDesktop)
{
    TestMac mac;
    RecordingOpener opener;
    // The value is escaped twice, first for the quoted argument and then for the string in the
    // entry. A quote becomes `\"` and then `\\"`, and a backslash ends as four. `%` is doubled,
    // and the line break becomes the two characters `\n`, so `Hidden=true` cannot start a line of
    // its own.
    HostLoginItemService service(mac.files, opener, mac.folder.autostartFolder(), {"/a b/\"$x`\\%f\nHidden=true/é"});

    ASSERT_FALSE(service.registerApplication());
    EXPECT_THAT(QString(mac.bytes(entryPath)).split('\n'), Contains(R"(Exec="/a b/\\"\\$x\\`\\\\%%f\nHidden=true/é")"));
    EXPECT_EQ(service.status(), Status::enabled);
}

TEST(LoginItemService, ReadsWhatTheDesktopMadeOfTheEntry)
{
    TestMac mac;
    TestDesktop desktop(mac);
    // Each text is appended to a newly registered entry, so registering has to replace the file: a
    // `Hidden = true` left from the second case would spoil the fourth. There the key stands in
    // another group and does not count.
    const std::pair<QByteArray, Status> cases[] = {
        {"Hidden=false\n", Status::enabled},
        {"Hidden = true\n", Status::requiresApproval},
        {"X-GNOME-Autostart-enabled=false\n", Status::requiresApproval},
        {"[Desktop Action other]\nHidden=true\n", Status::enabled},
    };
    for (const auto& [added, status] : cases) {
        ASSERT_FALSE(desktop.loginItemService.registerApplication());
        mac.write(entryPath, mac.bytes(entryPath) + added);
        EXPECT_EQ(desktop.loginItemService.status(), status) << added.toStdString();
    }
    // The entry still exists but starts another program, so it does not count for the moved copy.
    EXPECT_EQ(TestDesktop(mac, "/Moved/Halvorin.app").loginItemService.status(), Status::notRegistered);
}

TEST(Trash, TakesTheBundleAndReplacesNothing)
{
    TestMac mac;
    mac.write("/Users/me/.Trash/Halvorin.app/Contents/MacOS/Halvorin", "earlier");
    mac.write("/Applications/Halvorin.app/Contents/MacOS/Halvorin", "running");

    EXPECT_FALSE(TestDesktop(mac).trash.moveMainBundle());
    EXPECT_THAT(*mac.files.list("/Applications"), IsEmpty());
    EXPECT_EQ(mac.bytes("/Users/me/.Trash/Halvorin.app/Contents/MacOS/Halvorin"), "earlier");
    EXPECT_EQ(mac.bytes("/Users/me/.Trash/Halvorin 2.app/Contents/MacOS/Halvorin"), "running");
}

TEST(Trash, IsTheDesktopsOwnWithoutAMacFolder)
{
    TestMac mac;
    const QString program = "/opt/Halvorin.app/Contents/MacOS/Halvorin";
    mac.write(program, "running");

    EXPECT_FALSE(HostTrash(MacFolder(), {mac.files.nativePath(program)}).moveMainBundle());
    EXPECT_FALSE(mac.files.exists("/opt/Halvorin.app"));
    // This trash is found through `QDir::home()`, not through `mac.files`.
    EXPECT_TRUE(QDir::home().exists(".local/share/Trash/files/Halvorin.app/Contents/MacOS/Halvorin"));
}

TEST(Trash, TakesNothingThatIsNotTheBundle)
{
    TestMac mac;
    // In turn: no bundle at all, `Contents/MacOS` without an `.app` folder above it, and an `.app`
    // folder with other folders inside.
    for (const char* program :
        {"/usr/local/bin/Halvorin", "/Tools/Contents/MacOS/Halvorin", "/Other.app/a/b/Halvorin"}) {
        mac.write(program, "running");
        EXPECT_TRUE(HostTrash(mac.folder, {mac.files.nativePath(program)}).moveMainBundle()) << program;
        EXPECT_TRUE(mac.files.exists(MacText(QString(program))));
    }
}

TEST(Opener, RunsTheMacsOwnToolWithArgumentsThatCannotBeOptions)
{
    TestMac mac;
    writeRecorder(mac, "/usr/bin/open");
    HostOpener opener(mac.folder, mac.log);

    // Neither `--help`, which has no scheme, nor `-a`, which is no absolute path, may start the
    // tool: the match below has room for two calls only.
    opener.open(QUrl("--help"));
    opener.reveal("-a");
    opener.open(QUrl("mailto:a@example.com?subject=a b"));
    opener.reveal("/Applications/$(a) b.app");
    EXPECT_THAT(calls(mac, 2),
        UnorderedElementsAre("open [mailto:a@example.com?subject=a%20b]", "open [-R][/Applications/$(a) b.app]"));
}

TEST(Opener, OtherwiseGivesTheDesktopLinksAndFoldersButNeverAFile)
{
    TestMac mac;
    const auto restore = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    // No `xdg-open` exists in this folder yet, so the first link ends as a line in the log. The
    // recorder works under this narrow path because it names `/bin/sh` in full and uses commands
    // built into the shell.
    qputenv("PATH", mac.files.nativePath("/bin").toUtf8());
    HostOpener opener(mac.folder, mac.log);
    opener.open(QUrl("https://example.com"));
    EXPECT_THAT(mac.log.lines(), SizeIs(1));

    writeRecorder(mac, "/bin/xdg-open");
    mac.write("/Tools/run.desktop", "");
    // Revealing opens the folder that holds the item. For `inside` that would be `run.desktop`,
    // which is a file, so four requests give three calls.
    opener.reveal("/Tools/run.desktop/inside");
    opener.reveal("/Tools/run.desktop");
    opener.reveal(MacText("file://" + mac.files.nativePath("/Users/me")));
    opener.open(QUrl("https://example.com"));
    const auto opening = [&](const char* folder) { return "xdg-open [" + mac.files.nativePath(folder) + ']'; };
    EXPECT_THAT(
        calls(mac, 3), UnorderedElementsAre(opening("/Tools"), opening("/Users"), "xdg-open [https://example.com]"));
}

} // namespace
} // namespace halvorin::testing
