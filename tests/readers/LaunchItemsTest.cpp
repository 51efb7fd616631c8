/*
 * Writes property lists into folders of a simulated Mac and checks what a scan makes of them: the
 * items it could read, the folders it could not read and the files it could not parse. The last
 * two cases cover long commands and the masking of version numbers, which work together when two
 * commands are compared.
 */
#include "readers/LaunchItems.h"

#include "readers/Unprivileged.h"
#include "support/Testing.h"

namespace halvorin::testing {

using LaunchItems::Item;

TEST(LaunchItems, AnItemHasItsLabelItsCommandAndItsOwner)
{
    const QString path = "/Agents/org.file.agent.plist";
    // Builds the entries of a file together with the item expected from them, so that only
    // program, owner and isApp vary.
    const auto from = [&](const QString& program, const QString& owner, bool isApp) {
        return std::pair(QVariantMap{{"Label", "com.acme.helper"}, {"ProgramArguments", QStringList{program, "-d"}}},
            Item{MacText(path), "com.acme.helper", MacText(owner), MacText(program + " -d"), isApp});
    };
    // An app owns an item only if its bundle is in an application folder once the path is
    // resolved: /Applications/Safari.app/../../tmp/n is /tmp/n. Otherwise the owner comes from the
    // label, com.acme.helper giving Acme. Program goes before the arguments and decides the owner.
    // An empty label stays empty, while one that is no string gives way to the file name. One
    // argument that is no string empties the whole command.
    const std::pair<QVariantMap, Item> cases[] = {
        from("/Applications/Notes.app/Contents/MacOS/n", "Notes", true),
        from("/Users/me/Applications/Mine.app/n", "Mine", true),
        from("/Library/Acme/n", "Acme", false),
        from("/tmp/Safari.app/n", "Acme", false),
        from("/Applications/Safari.app/../../tmp/n", "Acme", false),
        {{{"Label", ""}, {"Program", "/System/A.app/a"}, {"ProgramArguments", QStringList{"/System/B.app/b"}}},
            {MacText(path), "", "A", "/System/A.app/a /System/B.app/b", true}},
        {{{"Label", 7}, {"ProgramArguments", QVariantList{"/bin/x", 7}}},
            {MacText(path), "org.file.agent", "File", ""}},
    };
    TestMac mac;
    for (const auto& [entries, item] : cases) {
        mac.write(path, xmlPropertyList(entries));
        EXPECT_THAT(LaunchItems::scan({"/Agents"}, mac.files).items, ElementsAre(item)) << raw(item.program);
    }
}

TEST(LaunchItems, NoBadFileOrFolderKeepsTheOthersFromBeingRead)
{
    TestMac mac;
    for (const char* label : {"b", "Z", ".hidden"})
        mac.addLaunchItem(label, {"/bin/x"}, "/Second");
    // The label follows 100,000 nested arrays, so a reader has to get past them without running
    // out of stack and still find it.
    mac.write("/First/deep.plist",
        "<plist><dict><key>Deep</key>" + QByteArray("<array>").repeated(100'000)
            + QByteArray("</array>").repeated(100'000) + "<key>Label</key><string>deep</string></dict></plist>");
    mac.write("/Second/other.PLIST", xmlPropertyList({}));
    mac.write("/Second/array.plist", "<plist><array/></plist>");
    mac.write("/Second/folder.plist/x", "");
    mac.link("/Second/loop.plist", "loop.plist");
    mac.makePipe("/Second/pipe.plist");
    mac.write("/File", "");
    mac.addLaunchItem("unseen", {}, "/Closed/Agents");
    mac.files.setMode("/Closed", 0);

    // The lambda limits the guard to the scan. Root could read a folder of mode 0, so the scan
    // must run without privileges, and the mode is set back only after the guard is gone.
    const auto scan = [&] {
        const Unprivileged unprivileged(mac);
        return LaunchItems::scan({"/Second", "/None", "/File", "/File/None", "/Closed/Agents", "/First"}, mac.files);
    }();
    mac.files.setMode("/Closed", 0755);
    EXPECT_THAT(pluck(scan.items, &Item::label), ElementsAre(".hidden", "Z", "b", "deep"));
    // /None and /File/None do not exist and are not reported. /File exists but is no folder, so it
    // counts as unreadable.
    EXPECT_THAT(scan.unreadable, ElementsAre("/File", "/Closed/Agents"));
    EXPECT_THAT(scan.unparsed,
        ElementsAre("/Second/array.plist", "/Second/folder.plist", "/Second/loop.plist", "/Second/pipe.plist"));
}

TEST(LaunchItems, AHugeCommandIsCutButAChangeAtItsEndStillShows)
{
    TestMac mac;
    const QString padding(500'000, ' ');
    mac.addLaunchItem("a", {"/bin/sh", padding + "harmless"}, "/Agents");
    mac.addLaunchItem("b", {"/bin/sh", padding + "harmful"}, "/Agents");
    const auto programs = pluck(LaunchItems::scan({"/Agents"}, mac.files).items, &Item::program);
    ASSERT_THAT(programs, SizeIs(2));
    EXPECT_LT(programs[0].length(), 10'000);
    // The commands share far more than 10,000 leading characters and differ only at the very end,
    // so a plain cut at the front would make them equal.
    EXPECT_NE(LaunchItems::withoutVersions(programs[0]), LaunchItems::withoutVersions(programs[1]));
}

TEST(LaunchItems, EachVersionNumberBecomesOneMark)
{
    // A run of digits and dots that starts with a digit is one number, its final dot included:
    // "1.20.3." gives one mark. Dots without a digit before them stay. Digits of other scripts
    // count too, even one that takes two UTF-16 units, while the emoji, also two units, is kept.
    const std::pair<QString, QString> cases[] = {
        {"", ""}, {"1.20.3.", "#"}, {"/a-1.2b3/./x.y", "/a-#b#/./x.y"}, {"v2.app", "v#app"}, {"٣.𝟜😀", "#😀"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LaunchItems::withoutVersions(MacText(text)), MacText(expected));
}

} // namespace halvorin::testing
