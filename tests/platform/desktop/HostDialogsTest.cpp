/*
 * Operates the host's dialogs with key presses and window events, as a user would, and checks what
 * their callbacks receive. Showing a dialog returns at once, so each test finds the open one as
 * the active modal widget and waits at the end until no window is left.
 */
#include "platform/host/desktop/HostDialogs.h"

#include "support/RawText.h"
#include "support/TestMac.h"
#include "support/Testing.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace halvorin::testing {
namespace {

TEST(Dialogs, AnAlertIsPlainTextAndAnswersOnce)
{
    HostDialogs dialogs{MacFolder()};
    std::vector<int> answers;
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
        [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QWidget* box) { box->close(); },
    };
    TestMac mac;
    for (const auto& answer : ways) {
        dialogs.showAlert({"<b>Message</b>", "/Users/<i>me</i>", {"Show in Finder", "Quit"}},
            [&](int button) { answers.push_back(button); });
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        EXPECT_THAT(pluck(box->findChildren<QLabel*>(), &QLabel::textFormat), Each(Qt::PlainText));
        answer(box);
        // The next round looks for the active modal widget again, so this box has to be gone by
        // then.
        ASSERT_TRUE(mac.waitUntil([] { return QApplication::topLevelWidgets().isEmpty(); }));
    }
    // Return presses the first button. Escape and closing the window both count as the last one,
    // here "Quit" with index 1.
    EXPECT_THAT(answers, ElementsAre(0, 1, 1));
}

TEST(Dialogs, TheSavePanelYieldsAPlaceToWriteUnlessCancelled)
{
    TestMac mac;
    // Writing this file also creates the Documents folder that the panel is expected to open in.
    mac.write("/Users/me/Documents/other.txt", "");
    HostDialogs dialogs(mac.folder);
    std::vector<Dialogs::Destination> chosen;
    const auto answer = [&](const QString& typed, Qt::Key key) {
        dialogs.showSavePanel({"Halvorin 2–8 Mar.pdf", "pdf"}, [&](const auto& place) { chosen.push_back(place); });
        auto* name = QApplication::activeModalWidget()->findChild<QLineEdit*>("fileNameEdit");
        // With nothing typed, the suggested name stays in the field.
        if (!typed.isEmpty())
            name->setText(typed);
        QTest::keyClick(name, key);
    };

    answer("", Qt::Key_Escape);
    answer("", Qt::Key_Return);
    answer("week", Qt::Key_Return);
    // Three panels give two places, as Escape calls nothing back. The typed "week" gains the
    // extension.
    ASSERT_THAT(pluck(chosen, [](const Dialogs::Destination& place) { return raw(place.path); }),
        ElementsAre("/Users/me/Documents/Halvorin 2–8 Mar.pdf", "/Users/me/Documents/week.pdf"));
    EXPECT_FALSE(chosen[1].write("%PDF"));
    EXPECT_EQ(mac.bytes("/Users/me/Documents/week.pdf"), "%PDF");
    mac.files.remove("/Users/me/Documents");
    // write() returns something true on failure, and with the folder removed it has to fail.
    EXPECT_TRUE(chosen[0].write("%PDF"));

    ASSERT_TRUE(mac.waitUntil([] { return QApplication::topLevelWidgets().isEmpty(); }));
    EXPECT_FALSE(QDir::home().exists(".config/QtProject.conf")) << "written outside the Mac folder";
}

} // namespace
} // namespace halvorin::testing
