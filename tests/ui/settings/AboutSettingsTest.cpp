/*
 * Drives the About tab through a User and checks the effects on the desktop and on the files below
 * one root folder. The update feed and the feedback address come from the app bundle, so a bundle
 * that holds them is installed before the tab is opened. The uninstall test compares the sets of
 * paths that allFiles() collects before and after.
 */
#include "SettingsTest.h"

#include <QApplication>
#include <QDirIterator>

namespace halvorin::testing {
namespace {

class AboutTab : public SettingsTest {
protected:
    /// The Mac path of every file.
    QSet<QString> allFiles()
    {
        // cleanPath() drops a trailing slash, so slicing off the root leaves the slash that starts
        // the Mac path: /tmp/x/Users/me/a below /tmp/x gives /Users/me/a.
        const QString root = QDir::cleanPath(mac.files.nativePath("/"));
        QSet<QString> paths;
        // Without Hidden the walk would miss .config and .Trash. Links to folders are not
        // followed, so a file behind one is listed only at its real place.
        for (QDirIterator walk(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); walk.hasNext();)
            paths.insert(walk.next().sliced(root.size()));
        return paths;
    }
};

TEST_F(AboutTab, TheUpdatesRowFollowsTheUpdater)
{
    EXPECT_THAT(open("About").names(),
        IsSupersetOf<QString>({"Version, 1.0 (1)", "Updates are switched off in this test build."}));

    mac.installMainBundle(
        {{UpdateFramework::feedURLKey, "https://example.com/feed.json"}, {UpdateFramework::publicKeyKey, "key"}});
    start();
    User user = open("About");
    user.click("Check now");
    EXPECT_EQ(desktop.updates.userChecks, 1);

    desktop.updates.announce("1.5");
    EXPECT_TRUE(user.sees("Version 1.5 is ready"));
    user.click("Restart to update");
    EXPECT_THAT(desktop.updates.installed, ElementsAre("1.5"));
}

TEST_F(AboutTab, CopiesFreshDiagnosticsAndOpensTheFeedbackMail)
{
    mac.installMainBundle({{"HalvorinFeedbackAddress", "hello@example.com"}});
    User user = open("About");
    user.click("Copy diagnostics");
    const QString first = desktop.pasteboard.text;
    EXPECT_EQ(first, model().technicalDetails());

    // Refusing this database changes the details, so equal text on the second copy would mean that
    // old text was reused. By then the button is called Copied.
    files.refused = {PrivacyDatabases::systemPath};
    tick();
    user.click("Copied");
    EXPECT_NE(desktop.pasteboard.text, first);

    EXPECT_THAT(user.texts(), Contains(HasText("Opens an email to hello@example.com in")));
    user.click("Send feedback…");
    EXPECT_THAT(desktop.opener.opened, ElementsAre(HasText("mailto:hello@example.com?")));
}

TEST_F(AboutTab, TheNoticesTheirFallbackAndTheCaptionNameTheSameSoftware)
{
    QFile file(HALVORIN_RESOURCES_DIR "/Acknowledgements.txt");
    ASSERT_TRUE(file.open(QFile::ReadOnly));
    const QByteArray notices = file.readAll();
    User user = open("About");
    const auto sheetText = [&user] {
        user.click("Acknowledgements…");
        const QString text = user.texts().value(1);
        user.press(Qt::Key_Return);
        return text;
    };

    const QString fallback = sheetText();
    // The byte FF cannot occur in UTF-8, so these notices cannot be decoded and the fallback has
    // to appear.
    mac.setResource("Acknowledgements.txt", "not UTF-8: \xFF");
    EXPECT_EQ(sheetText(), fallback);
    mac.setResource("Acknowledgements.txt", notices);
    EXPECT_EQ(sheetText(), QString::fromUtf8(notices));

    const QString caption = user.texts().filter("Halvorin uses").value(0);
    for (const char* name : {"SQLite", "libsodium", "Qt", "Bootstrap Icons", "Inter", "JetBrains Mono", "Noto"})
        EXPECT_THAT((QStringList{notices, fallback, caption}), Each(HasText(name))) << name;
}

TEST_F(AboutTab, TheAcknowledgementsLieWithinTheWindow)
{
    User user = open("About");
    user.click("Acknowledgements…");
    const QWidget* window = model().windows().window(Window::settings);
    const QWidget* sheet = QApplication::activeModalWidget();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(window->geometry().contains(sheet->geometry()));
    EXPECT_EQ(sheet->size(), QSize(window->width(), 420));
}

TEST_F(AboutTab, UninstallingRemovesExactlyWhatIsHalvorins)
{
    mac.install({"com.acme.notes", "Notes"});
    for (const QString folder : {"Library/Application Support/Halvorin Notes", "Library/Caches/com.acme.notes",
             "Library/Caches/app.halvorin.Halvorin", "Library/Preferences", ".config/autostart", "Documents"})
        mac.write("/Users/me/" + folder + "/other", "");
    // Removing the data folder must delete this link and leave the files in Documents behind it
    // alone.
    mac.link(dataFolder + "/link", "/Users/me/Documents");
    model().loginItem().setEnabled(true);
    User user = open("About");
    const QSet<QString> before = allFiles();

    user.click("Uninstall Halvorin…");
    user.click("Cancel");
    EXPECT_EQ(allFiles(), before);
    EXPECT_EQ(desktop.lifecycle.exitStatus, std::nullopt);

    user.click("Uninstall Halvorin…");
    user.click("Uninstall");
    tick();

    QSet<QString> expected;
    for (QString path : before) {
        // The slash keeps out a folder whose name merely begins like the data folder's.
        // Library/Caches/app.halvorin.Halvorin/other counts as ours,
        // Library/Caches/com.acme.notes/other does not.
        const bool isOurs = path.startsWith(dataFolder + '/') || path.contains("/app.halvorin.Halvorin");
        // The app itself moves to the Trash, so its files are expected there under the same inner
        // path.
        if (!isOurs)
            expected.insert(path.replace("/Applications/Halvorin.app/", "/Users/me/.Trash/Halvorin.app/"));
    }
    EXPECT_THAT((expected - allFiles()).values(), IsEmpty());
    EXPECT_THAT((allFiles() - expected).values(), IsEmpty());
    EXPECT_EQ(desktop.lifecycle.exitStatus, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace halvorin::testing
