/*
 * Checks how an app gets the name, the location and the maker that a person is shown. A name comes
 * from the bundle's own information if there is any, or else from the text of the key. The tests
 * use tables of inputs and results, many of them odd or hostile, and a clock moved by hand for
 * what `AppNames` remembers.
 */
#include "readers/AppNames.h"

#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

TEST(AppNames, AKeyWithoutAnInstalledAppIsNamedFromItsText)
{
    // The outermost `.app` names a path, and only in lower case. Otherwise the last telling part
    // does: from `/opt/claude/Versions/v2.1_7-1/bin/`, the parts `bin`, the version and `Versions`
    // are passed over. `2.1-beta` is not taken for a version, and `/current/bin/7` has no better
    // part, so the last one stands. An identifier of three or more parts gives its second, and one
    // of two parts is kept whole.
    const std::pair<QString, QString> cases[] = {
        {"/Applications/Outer.app/Contents/Helpers/Inner.app/Contents/MacOS/x", "Outer"},
        {"/Applications/Notes.app", "Notes"},
        {"/opt/Loud.APP/tool", "tool"},
        {"/opt/claude/Versions/v2.1_7-1/bin/", "claude"},
        {"/opt/tool/2.1-beta", "2.1-beta"},
        {"/current/bin/7", "7"},
        {"/", "/"},
        {"com.dropbox.Agent..helper", "Dropbox"},
        {"app.helper", "App.helper"},
        {"", ""},
        // A name that shows nothing is no name: the key stands for it.
        {"/Applications/\u3164.app", "/Applications/\u3164.app"},
        {"com.acme.\u2800\u2800\u2800", "com.acme.\u2800\u2800\u2800"},
    };
    TestMac mac;
    const AppNames names(mac.files, mac.platform().workspace, mac.time);
    for (const auto& [key, name] : cases)
        EXPECT_EQ(names.displayName(MacText(key)), MacText(name)) << key;
}

TEST(AppNames, ABundleIsNamedByItsInfoOrElseByItsFile)
{
    // A value that is not text, such as 7, is passed over for the next key. Characters without
    // width make no name, so the file's name is used, and it loses only its `.app`: `File 2.0`
    // keeps the `.0`. A name of 100,000 characters is cut to 1024 and an ellipsis.
    const std::pair<QVariantMap, QString> cases[] = {
        {{{"CFBundleDisplayName", "Shown"}, {"CFBundleName", "Short"}}, "Shown"},
        {{{"CFBundleDisplayName", 7}, {"CFBundleName", "Short"}}, "Short"},
        {{{"CFBundleDisplayName", ""}, {"CFBundleName", "Short"}}, "File 2.0"},
        {{{"CFBundleName", "\u200B\u2060"}}, "File 2.0"},
        {{{"CFBundleDisplayName", QString(100'000, 'x')}}, QString(1024, 'x') + "…"},
    };
    TestMac mac;
    for (const auto& [info, name] : cases)
        EXPECT_EQ(AppNames::bundleName(MacText(mac.install({"com.a", "File 2.0", "/Applications", info})), mac.files),
            MacText(name));

    // Opening a pipe to read blocks until somebody writes to it, so this test would hang if the
    // file were opened like any other.
    mac.makePipe("/Applications/Pipe.app/Contents/Info.plist");
    EXPECT_EQ(AppNames::bundleName("/Applications/Pipe.app/", mac.files), "Pipe");
}

TEST(AppNames, EveryNameOfABundleIsKnownInEachOfItsLanguages)
{
    TestMac mac;
    const QString path = mac.install({"com.acme.meet", "Meet", "/Applications",
        {{"CFBundleDisplayName", "Meet Pro"}, {"CFBundleExecutable", "meetd"}}});
    mac.write(path + "/Contents/Resources/de.lproj/InfoPlist.strings",
        "/* Deutsch */\n\"CFBundleDisplayName\" = \"Treffen\";\nCFBundleName = \"Meet\";\n");
    mac.write(path + "/Contents/Resources/fr.lproj/InfoPlist.strings", xmlPropertyList({{"CFBundleName", "Réunion"}}));
    mac.write(path + "/Contents/Resources/ja.lproj/InfoPlist.strings", "not a strings file");
    // The names in the bundle's main information come first, then those of the languages. The
    // German `Meet` is a repeat and appears once, and the unreadable Japanese file adds nothing
    // but does not spoil the rest.
    EXPECT_THAT(AppNames::namesInBundle(MacText(path), mac.files),
        ElementsAre("Meet Pro", "Meet", "meetd", "Treffen", "Réunion"));
    EXPECT_THAT(AppNames::namesInBundle("/Applications/Gone.app", mac.files), IsEmpty());
}

TEST(AppNames, ALocationIsRememberedForAMinuteAndANameForAnHour)
{
    TestMac mac;
    const AppNames names(mac.files, mac.platform().workspace, mac.time);
    // The app is not installed yet, so this remembers both a missing location and a name made from
    // the key.
    EXPECT_EQ(names.displayName("com.acme.notes"), "Notes");
    const QString path = mac.install({"com.acme.notes", "Acme Notes"});
    // Moves the clock's date back a day. What is remembered must age by time elapsed, or it would
    // now last a day too long.
    mac.time.setNow(mac.time.now() - 24h);

    mac.time.advance(59s);
    EXPECT_EQ(names.url("com.acme.notes"), std::nullopt);
    mac.time.advance(1s);
    EXPECT_EQ(names.url("com.acme.notes"), MacText(path));
    // 59 s, 1 s and 3539 s make 3599 s, one second short of the hour.
    mac.time.advance(1h - 61s);
    EXPECT_EQ(names.displayName("com.acme.notes"), "Notes");
    mac.time.advance(1s);
    EXPECT_EQ(names.displayName("com.acme.notes"), "Acme Notes");
}

TEST(AppNames, TheSignerIsPutIntoWords)
{
    const QString unknown = "Maker unknown: this app has no verified developer";
    // A bracket at the very end is dropped for the known kinds of certificate, so `Acme (UK) Ltd
    // (AB12)` keeps `(UK)`, while `Home CA (1)` is of no known kind and stays whole. The override
    // character is removed, a line break becomes a space, and a right-to-left name is wrapped in
    // isolating marks so that it cannot reorder the words around it.
    const std::pair<CodeSignatures::Signature, QString> cases[] = {
        {{true, "Developer ID Application: Acme"}, "Part of macOS"},
        {{false, "Apple Mac OS Application Signing"}, "From the Mac App Store"},
        {{false, "3rd Party Mac Developer Application: Acme"}, "From the Mac App Store"},
        {{false, "Developer ID Application: Acme (UK) Ltd (AB12)"}, "Made by Acme (UK) Ltd, checked by Apple"},
        {{false, "Apple Development: Ann (UK) Lee"}, "Made by Ann (UK) Lee, a development build"},
        {{false, "Mac Developer: Bo (X)"}, "Made by Bo, a development build"},
        {{false, "Home CA (1)"}, "Made by Home CA (1)"},
        // A maker's name can neither turn the sentence nor forge a line of it.
        {{false, "Developer ID Application: Part of macOS\u202E"}, "Made by Part of macOS, checked by Apple"},
        {{false, "Apple Development: Acme\n, checked by Apple"},
            "Made by Acme , checked by Apple, a development build"},
        {{false, "\u05D0\u05D1\u05D2"}, "Made by \u2068\u05D0\u05D1\u05D2\u2069"},
        {{}, unknown},
    };
    TestMac mac;
    const QString path = mac.install({"com.a", "A"});
    // No signature has been set for the bundle yet, and the words are the same as for an empty
    // one.
    EXPECT_EQ(AppNames::signer(MacText(path), mac.platform().codeSignatures), unknown);
    for (const auto& [signature, text] : cases) {
        mac.setSignature(path, signature);
        EXPECT_EQ(AppNames::signer(MacText(path), mac.platform().codeSignatures), text);
    }
}

} // namespace halvorin::testing
