/*
 * Checks how installed applications are found by identifier and how the running program's own
 * bundle is read. TestMac supplies a folder that stands for the root of a Mac, and paths are Mac
 * paths inside it unless nativePath has turned them into host paths. The index is tested for its
 * results and, through CountingFiles, for how little it touches the disk. The main bundle is
 * tested both inside that folder and outside it.
 */
#include "platform/PropertyListFile.h"
#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

// Passes each call on to HostFiles and counts it. The counters are mutable because the overridden
// methods are const.
class CountingFiles final : public HostFiles {
public:
    using HostFiles::HostFiles;

    Expected<FileInfo> info(const QString& path) const override
    {
        ++looks;
        return HostFiles::info(path);
    }

    Expected<QByteArray> read(const QString& path, qint64 sizeLimit) const override
    {
        ++reads;
        return HostFiles::read(path, sizeLimit);
    }

    mutable int looks = 0;
    mutable int reads = 0;
};

/// Waits until the index trusts what it has seen, which it does not while the folders are brand new.
bool settle(TestMac& mac, ApplicationIndex& index, CountingFiles& files, int mostLooks)
{
    return mac.waitUntil([&] {
        // Set back on each try, so the limit applies to a single lookup. The lookup stands left of
        // && and has therefore run before its cost is read.
        files.looks = 0;
        return !index.path("absent") && files.looks <= mostLooks;
    });
}

} // namespace

TEST(ApplicationIndex, SearchesTheFourFoldersOneSubfolderDeep)
{
    TestMac mac;
    // Opening a pipe that has no writer blocks, so an index that opened this one like a file would
    // hang here.
    mac.makePipe("/Applications/Blocking.app/Contents/Info.plist");
    const std::pair<QString, bool> places[] = {{"/Applications", true}, {"/Users/me/Applications/Acme", true},
        {"/System/Applications/Utilities", true}, {"/System/Library/CoreServices", true}, {"/Applications/A/B", false},
        {"/Applications/Outer.app", false}, {"/Applications/.hidden", false}, {"/opt", false}};
    for (const auto& [folder, isSearched] : places) {
        // The folder's own path serves as the identifier, so each lookup can match only the bundle
        // installed in that place.
        const QString path = mac.install({folder, "Notes", folder});
        EXPECT_EQ(mac.services.workspace.applicationPath(folder), isSearched ? std::optional(path) : std::nullopt);
    }
    EXPECT_FALSE(mac.services.workspace.applicationPath(""));
}

TEST(ApplicationIndex, FollowsChangesAtOnceWithoutLookingAtEveryBundle)
{
    TestMac mac;
    CountingFiles files(mac.folder);
    ApplicationIndex index(files);
    constexpr int count = 30;
    for (int number = 0; number < count; ++number)
        mac.install({"app." + QString::number(number), QString::number(number), "/Applications/Many"});
    // A bundle without an Info.plist, as it looks halfway through being copied. It has no
    // identifier yet but must be noticed once the list arrives.
    mac.write("/Applications/Copying.app/Contents/PkgInfo", "APPL");
    // Six looks are far fewer than the 30 bundles, so a settled index cannot be checking each of
    // them.
    ASSERT_TRUE(settle(mac, index, files, 6));

    files.reads = 0;
    const QString finished = mac.install({"copied", "Copying"});
    EXPECT_EQ(index.path("copied"), finished);
    // The same identifier now exists twice, and the bundle directly in /Applications wins over the
    // one in a subfolder.
    const QString preferred = mac.install({"app.1", "Preferred"});
    EXPECT_EQ(index.path("app.1"), preferred);
    // One read for each property list that was written; the other bundles are answered from
    // memory.
    EXPECT_EQ(files.reads, 2);

    ASSERT_TRUE(settle(mac, index, files, 6));
    mac.install({"renamed", "Preferred"});
    // Preferred has given up the identifier, so the older bundle that it had hidden comes back.
    EXPECT_EQ(index.path("app.1"), "/Applications/Many/1.app");
    ASSERT_FALSE(mac.files.remove("/Applications/Many/1.app"));
    EXPECT_FALSE(index.path("app.1"));
}

TEST(HostMainBundle, HasAMacPathInsideTheFolderAndKeepsDescribingTheRunningProgram)
{
    TestMac mac;
    const MainBundle& bundle = mac.services.mainBundle;
    mac.installMainBundle({{"CFBundleVersion", "7"}});
    mac.setResource("Notes.txt", "thanks");
    // Overwrites the bundle on disk, as an update does while the program runs. The version must
    // stay the 7 it was started with.
    mac.write(bundleInfoPath("/Applications/Halvorin.app"), xmlPropertyList({{"CFBundleVersion", "8"}}));

    EXPECT_EQ(bundle.path(), "/Applications/Halvorin.app");
    EXPECT_EQ(bundle.infoText("CFBundleVersion"), "7");
    EXPECT_EQ(bundle.resource("Notes.txt"), "thanks");
    EXPECT_FALSE(bundle.infoText("Absent") || bundle.resource("Absent"));
}

TEST(HostMainBundle, OutsideTheFolderIsReadButNeverTakenForAPathInside)
{
    TestMac mac, elsewhere;
    const QString outside = elsewhere.files.nativePath(elsewhere.installMainBundle({{"CFBundleVersion", "outside"}}));
    elsewhere.setResource("Notes.txt", "outside");
    // Puts a decoy inside the folder under the very path that the bundle has on the host. Reading
    // "inside" would mean that a host path had been taken for a Mac path.
    mac.write(outside + "/Contents/Resources/Notes.txt", "inside");

    const HostMainBundle bundle(mac.folder, {outside + "/Contents/MacOS/Halvorin"});
    EXPECT_EQ(bundle.infoText("CFBundleVersion"), "outside");
    EXPECT_EQ(bundle.resource("Notes.txt"), "outside");
    EXPECT_FALSE(mac.files.exists(MacText(bundle.path().value())));
    // The program must lie in Contents/MacOS for a bundle to be recognised around it.
    EXPECT_FALSE(HostMainBundle(mac.folder, {outside + "/Halvorin"}).path());
}

} // namespace halvorin::testing
