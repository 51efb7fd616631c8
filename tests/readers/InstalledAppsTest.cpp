/*
 * Lays out bundles, links and pipes in a simulated file system and checks which apps a scan of
 * given folders reports, and by which name and path.
 */
#include "readers/InstalledApps.h"

#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

using InstalledApps::Found;

TEST(InstalledApps, FindsVisibleBundlesOneFolderDeepOnceEachInPathOrder)
{
    TestMac mac;
    const QString mine = mac.install({"com.b", "b", "/Users/me/Applications"});
    const QString top = mac.install({"com.b", "b"});
    const QString grouped = mac.install({"com.z", "Z", "/Applications/Maker"});
    // The bundle itself is outside the scanned folders. It is found through the link and reported
    // under the link's path.
    mac.link("/Applications/linked.app", mac.install({"com.linked", "Linked", "/opt"}));

    mac.install({"com.no", "Nested", top});
    mac.install({"com.no", "Deep", "/Applications/Maker/More"});
    mac.install({"com.no", ".Hidden"});
    mac.install({"com.no", "Inside", "/Applications/.hidden"});
    mac.install({"", "Anonymous"});
    mac.write("/Applications/Loud.APP/Contents/Info.plist", xmlPropertyList({{"CFBundleIdentifier", "com.no"}}));
    // Opening a pipe that has no writer would block, so the scan must pass these by to finish at
    // all.
    mac.makePipe("/Applications/Pipe.app/Contents/Info.plist");
    mac.makePipe("/Applications/pipe");

    // /Applications is given twice and /None does not exist; neither adds an entry. Order goes by
    // character code, so Maker comes before b.app.
    EXPECT_THAT(InstalledApps::scan({"/Users/me/Applications", "/None", "/Applications", "/Applications"}, mac.files),
        ElementsAre(Found{"com.z", "Z", MacText(grouped)}, Found{"com.b", "b", MacText(top)},
            Found{"com.linked", "Linked", "/Applications/linked.app"}, Found{"com.b", "b", MacText(mine)}));
}

TEST(InstalledApps, TheNameIsTheFirstThatIsNotEmpty)
{
    // The 7 is no string and is passed over like an empty one. The file name then serves, and its
    // ".0" is not cut off as a suffix.
    const std::tuple<QVariant, QVariant, QString> cases[] = {
        {"Shown", "Short", "Shown"}, {"", "Short", "Short"}, {7, "", "File 2.0"}};
    TestMac mac;
    for (const auto& [shown, brief, name] : cases) {
        mac.install({"com.a", "File 2.0", "/Applications", {{"CFBundleDisplayName", shown}, {"CFBundleName", brief}}});
        EXPECT_THAT(InstalledApps::scan({"/Applications"}, mac.files), ElementsAre(Field(&Found::name, MacText(name))));
    }
}

} // namespace halvorin::testing
