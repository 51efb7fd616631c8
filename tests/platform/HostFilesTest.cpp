/*
 * Checks file access inside a folder that stands for a Mac's root, above all what happens when
 * links are in the way. Reading follows links but keeps them inside the folder, while changes are
 * refused or applied to the link itself so that its target stays as it was. The tests therefore
 * look at the error and then at the supposed victim: its bytes, its mode and its neighbours.
 * Claims move foreign entries aside, and the last part repeats the link rules with the openat2
 * system call turned off.
 */
#include "platform/host/HostFiles.h"

#include "support/TestMac.h"
#include "support/Testing.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <csignal>
#include <cstring>

namespace halvorin::testing {

TEST(HostFiles, LinksResolveToMacPathsAndNeverLeaveTheFolder)
{
    TestMac mac;
    mac.write("/opt/tool/cli", "tool");
    mac.link("/bin/relative", "../opt/tool/cli");
    mac.link("/bin/absolute", "/opt/tool/cli");
    // This target is a full host path that already points into the folder. It has to be recognised
    // and turned back into a Mac path, not appended to the folder a second time.
    mac.link("/bin/native", mac.files.nativePath("/opt/tool/cli"));
    mac.link("/bin/folder", "/opt/tool");
    // Going up from the root stays at the root, so any surplus of ".." is harmless.
    mac.link("/bin/climbing", "../../../../../../opt/tool/cli");
    // In /bin/folder/../tool/./cli the link has to be followed before ".." is applied: that leads
    // to /opt/tool, up to /opt and down again. Shortening the text first would give /bin/tool/cli,
    // which does not exist.
    for (const QString path : {"/bin/relative", "/bin/absolute", "/bin/native", "/bin/folder/cli", "/bin/climbing",
             "/bin/folder/../tool/./cli", "/../../opt/tool/cli"}) {
        EXPECT_EQ(mac.files.resolvingLinks(path), "/opt/tool/cli") << path;
        EXPECT_EQ(mac.bytes(path), "tool") << path;
    }

    // The target is looked up inside the folder, where it is missing, although the host has such a
    // file.
    mac.link("/bin/outside", "/etc/passwd");
    EXPECT_FALSE(mac.files.exists("/bin/outside"));
}

TEST(HostFiles, ReadsOnlyRegularFilesWithinTheLimit)
{
    TestMac mac;
    mac.write("/five", "12345");
    mac.makePipe("/pipe");
    mac.link("/loop", "/loop");
    // The limit is inclusive: five bytes pass with 5 and fail below with 4.
    EXPECT_EQ(mac.files.read("/five", 5).valueOr({}), "12345");

    // The pipe must be refused without waiting for a writer. The path with a zero character would
    // end early as a C string and reach /five, which would answer "too large"; the different error
    // shows that it was not cut.
    const std::pair<QString, std::errc> cases[] = {
        {"/five", std::errc::file_too_large},
        {"/pipe", std::errc::invalid_argument},
        {"/Users", std::errc::is_a_directory},
        {"/loop", std::errc::too_many_symbolic_link_levels},
        {"/five/below", std::errc::not_a_directory},
        {"five", std::errc::no_such_file_or_directory},
        {QString("/five") + QChar(0), std::errc::no_such_file_or_directory},
    };
    for (const auto& [path, error] : cases)
        EXPECT_EQ(mac.files.read(path, 4).error(), error) << path;
}

TEST(HostFiles, AFailedWriteLeavesTheOldFileAndNothingElse)
{
    TestMac mac;
    mac.write("/folder/file", "old");

    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered. With the hard limit untouched, the process may raise it
    // again afterwards.
    const rlimit tiny{4, before.rlim_max};
    // Crossing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead, after four of the eight bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const auto error = mac.files.writeAtomically("/folder/file", "too long", 0600);
    ::setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(mac.bytes("/folder/file"), "old");
    // No temporary file may remain beside the old one.
    EXPECT_THAT(*mac.files.list("/folder"), ElementsAre("file"));
}

TEST(HostFiles, WritingAndSettingModesNeverChangeWhatALinkLeadsTo)
{
    TestMac mac;
    mac.write("/victim/file", "victim", 0644);
    mac.link("/own/file", "/victim/file");
    mac.link("/own/folder", "/victim");
    mac.link("/own/made", "/victim");

    // The new file takes the place of the link itself. If the link is the folder that should hold
    // the file, as in the next call, the write is refused.
    EXPECT_FALSE(mac.files.writeAtomically("/own/file", "ours", 0600));
    EXPECT_EQ(mac.files.writeAtomically("/own/folder/file", "ours", 0600), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(mac.files.setMode("/own/folder", 0700), std::errc::too_many_symbolic_link_levels);
    // The link leads to a folder that exists, yet this must not count as the folder being there
    // already.
    EXPECT_EQ(mac.files.createFolder("/own/made", 0700), std::errc::too_many_symbolic_link_levels);

    EXPECT_EQ(mac.bytes("/victim/file"), "victim");
    EXPECT_EQ(mac.mode("/victim/file"), 0644);
    EXPECT_EQ(mac.mode("/victim"), 0755);
    EXPECT_EQ(mac.files.entryInfo("/own/file")->kind, FileInfo::Kind::regular);
    EXPECT_EQ(mac.mode("/own/file"), 0600);
    EXPECT_THAT(*mac.files.list("/victim"), ElementsAre("file"));
}

TEST(HostFiles, BelowTheHomeFolderNoLinkOnTheWayIsFollowedAndAboveItLinksAre)
{
    TestMac mac;
    mac.write("/victim/kept/file", "victim", 0644);
    mac.link("/Users/me/Library/Preferences", "/victim");
    // Everything under this path passes through a link below the home folder, so each changing
    // call has to fail, even where the last part is an ordinary file or folder.
    const QString way = "/Users/me/Library/Preferences";
    constexpr auto refused = std::errc::too_many_symbolic_link_levels;

    EXPECT_EQ(mac.files.writeAtomically(way + "/new", "ours", 0600), refused);
    EXPECT_EQ(mac.files.writeAtomically(way + "/kept/file", "ours", 0600), refused);
    EXPECT_EQ(mac.files.createFolder(way + "/Halvorin", 0700), refused);
    EXPECT_EQ(mac.files.createFolder(way + "/kept", 0700), refused);
    EXPECT_EQ(mac.files.setMode(way + "/kept/file", 0600), refused);
    EXPECT_EQ(mac.files.move(way + "/kept/file", way + "/kept/moved"), refused);
    EXPECT_EQ(mac.files.remove(way + "/kept"), refused);
    // The entry behind the link is a folder while a file is claimed, so it would be moved aside if
    // the link were followed.
    mac.files.claim(way + "/kept", FileInfo::Kind::regular);
    EXPECT_THAT(mac.files.setAside(), IsEmpty());
    // The path keeps the link's own name and does not lead to /victim directly. That is what lets
    // openWithoutLinks still meet the link and refuse it.
    EXPECT_EQ(mac.files.ownNativePath(way + "/kept"), mac.files.nativePath("/Users/me") + "/Library/Preferences/kept");
    EXPECT_FALSE(openWithoutLinks(mac.files.ownNativePath(way + "/kept/file"), O_RDONLY));
    EXPECT_EQ(mac.bytes("/victim/kept/file"), "victim");
    EXPECT_EQ(mac.mode("/victim/kept/file"), 0644);
    EXPECT_THAT(*mac.files.list("/victim"), ElementsAre("kept"));
    EXPECT_THAT(*mac.files.list("/victim/kept"), ElementsAre("file"));

    // The folders that hold the home folder are not Halvorin's to judge.
    TestMac moved;
    moved.write("/Volumes/Other/me/.keep", "");
    // The name has to be free before the home folder itself can become a link to another volume.
    moved.files.remove("/Users/me");
    moved.link("/Users/me", "/Volumes/Other/me");
    // Library does not exist there yet either, so missing folders on the way are created too.
    EXPECT_FALSE(moved.files.createFolder("/Users/me/Library/Preferences", 0700));
    EXPECT_FALSE(moved.files.writeAtomically("/Users/me/Library/Preferences/settings", "ours", 0600));
    EXPECT_EQ(moved.bytes("/Volumes/Other/me/Library/Preferences/settings"), "ours");
}

TEST(HostFiles, AClaimSetsAsideWhatIsNotOurOwnAndNeverItsTarget)
{
    TestMac mac;
    mac.write("/victim", "victim", 0644);
    mac.write("/own/file", "ours");
    mac.link("/own/link", "/victim");
    mac.makePipe("/own/pipe");
    mac.files.createFolder("/own/folder", 0700);
    // A second name for the same file, not a link that can be told by its kind. Writing to it or
    // changing its mode would change /victim as well.
    ASSERT_EQ(::link(mac.files.nativePath("/victim").toUtf8(), mac.files.nativePath("/own/second").toUtf8()), 0);

    // The order matters for /own/file: claimed as a file it stays, and the last case, which wants
    // a folder, moves it away.
    const std::tuple<QString, FileInfo::Kind, std::optional<QString>> cases[] = {
        {"/own/file", FileInfo::Kind::regular, std::nullopt},
        {"/own/missing", FileInfo::Kind::regular, std::nullopt},
        {"/own/link", FileInfo::Kind::regular, "a link"},
        {"/own/second", FileInfo::Kind::regular, "a file with more than one name"},
        {"/own/pipe", FileInfo::Kind::regular, "something that is not a file"},
        {"/own/folder", FileInfo::Kind::regular, "a folder"},
        {"/own/file", FileInfo::Kind::folder, "a file"},
    };
    for (const auto& [path, kind, found] : cases) {
        const auto setAside = mac.files.claim(path, kind);
        EXPECT_EQ(setAside ? std::optional(setAside->found) : std::nullopt, found) << path;
        EXPECT_FALSE(setAside && setAside->failure) << path;
        // The path holds the wanted kind only if nothing was set aside. After a move the name is
        // empty, just like the one that was missing from the start.
        EXPECT_EQ(mac.files.entryInfo(path).valueOr({}).kind == kind, !found && path != "/own/missing") << path;
    }
    EXPECT_EQ(mac.bytes("/victim"), "victim");
    EXPECT_EQ(mac.mode("/victim"), 0644);
    EXPECT_EQ(mac.files.entryInfo("/own/link.set-aside-1")->kind, FileInfo::Kind::link);
    EXPECT_EQ(mac.bytes("/own/file.set-aside-1"), "ours");
    // Of the seven claims, the fitting file and the missing one leave no entry.
    EXPECT_THAT(mac.files.setAside(), SizeIs(5));
}

TEST(HostFiles, WhatAClaimCannotSetAsideIsToldToTheCallerAndStaysWhereItIs)
{
    TestMac mac;
    mac.write("/victim", "victim");
    mac.link("/own/link", "/victim");
    // Takes every name from set-aside-1 to set-aside-100, after which the claim gives up instead
    // of replacing one of them.
    for (int number = 1; number <= 100; ++number)
        mac.write("/own/link.set-aside-" + QString::number(number), "");

    const auto found = mac.files.claim("/own/link", FileInfo::Kind::regular);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->failure, std::errc::file_exists);
    EXPECT_EQ(mac.files.entryInfo("/own/link")->kind, FileInfo::Kind::link);
    // The list names only what was really moved; the failure is told in the returned value alone.
    EXPECT_THAT(mac.files.setAside(), IsEmpty());
}

/// The kernel answers `openat2` from now on with `error`: ENOSYS as one older than Linux 5.6, EPERM as a container's
/// filter may. False when it cannot be told so.
bool forbidOpenat2(int error)
{
    // Loads the number of the system call and compares it. On a match the next line answers with
    // the error; otherwise one line is skipped and the call is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | quint32(error)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {.len = static_cast<unsigned short>(std::size(filter)), .filter = filter};
    // Without extra privileges the kernel accepts a filter only after NO_NEW_PRIVS is set, so the
    // order counts. Neither can be undone, which is why the caller does this in a child process.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

/// Runs `check` in a child process for each way in which `openat2` may be refused.
void withoutOpenat2(const std::function<void()>& check)
{
    for (const int error : {ENOSYS, EPERM}) {
        const auto run = [&] {
            if (!forbidOpenat2(error))
                std::_Exit(2);
            check();
            // Failures recorded in the child are unknown to the parent, so they travel as the exit
            // code: 1 for a failed expectation, 2 for a filter that could not be installed. _Exit
            // runs no destructors, but whatever `check` created is gone once it has returned.
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << std::strerror(error);
    }
}

TEST(HostFiles, WithoutOpenat2EachFolderOnTheWayIsOpenedWithoutFollowingALink)
{
    withoutOpenat2([] {
        // Created after the filter is in place, so the setup has to manage without openat2 as
        // well.
        TestMac mac;
        mac.write("/victim/file", "victim", 0644);
        mac.write("/Users/me/Library/Preferences/own", "own", 0600);
        mac.link("/Users/me/Library/Way", "/victim");
        mac.link("/Users/me/Library/Preferences/link", "/victim/file");
        const QString preferences = "/Users/me/Library/Preferences";
        constexpr auto refused = std::errc::too_many_symbolic_link_levels;

        EXPECT_EQ(mac.files.writeAtomically("/Users/me/Library/Way/new", "ours", 0600), refused);
        EXPECT_EQ(mac.files.setMode("/Users/me/Library/Way/file", 0600), refused);
        EXPECT_EQ(mac.files.setMode(preferences + "/link", 0600), refused);
        EXPECT_EQ(mac.files.createFolder("/Users/me/Library/Way", 0700), refused);
        EXPECT_EQ(mac.bytes("/victim/file"), "victim");
        EXPECT_EQ(mac.mode("/victim/file"), 0644);
        EXPECT_THAT(*mac.files.list("/victim"), ElementsAre("file"));

        // The same route must still work where no link is involved, including two new folders at
        // once, a write, a mode change and a removal.
        EXPECT_FALSE(mac.files.createFolder(preferences + "/Halvorin/deeper", 0700));
        EXPECT_FALSE(mac.files.writeAtomically(preferences + "/Halvorin/deeper/settings", "ours", 0600));
        EXPECT_EQ(mac.bytes(preferences + "/Halvorin/deeper/settings"), "ours");
        EXPECT_FALSE(mac.files.setMode(preferences + "/own", 0640));
        EXPECT_EQ(mac.mode(preferences + "/own"), 0640);
        EXPECT_FALSE(mac.files.remove(preferences + "/Halvorin"));
        EXPECT_FALSE(mac.files.exists(MacText(preferences + "/Halvorin")));
    });
}

TEST(HostFiles, MovingNeverReplacesAndRemovingNeverFollowsALink)
{
    TestMac mac;
    mac.write("/kept/a", "a");
    mac.write("/kept/b", "b");
    // A plain rename would replace b silently, so the move has to refuse a name that is taken.
    EXPECT_EQ(mac.files.move("/kept/a", "/kept/b"), std::errc::file_exists);

    mac.link("/link", "/kept");
    mac.link("/doomed/link", "../kept");
    mac.write("/doomed/deeper/file", "doomed");
    // Both links inside the doomed folder lead to what must be kept: one to the folder, one to a
    // file in it. Removal has to take away the links and not descend through them.
    mac.link("/doomed/deeper/link", "../../kept/a");
    EXPECT_FALSE(mac.files.remove("/link"));
    EXPECT_FALSE(mac.files.remove("/doomed"));
    EXPECT_THAT(*mac.files.list("/"), UnorderedElementsAre("Users", "kept"));
    EXPECT_THAT(*mac.files.list("/kept"), UnorderedElementsAre("a", "b"));
}

} // namespace halvorin::testing
