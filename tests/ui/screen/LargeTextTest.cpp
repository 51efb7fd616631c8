// Windows on a screen whose text is set larger: 144 dots per inch, as QT_FONT_DPI=144 sets it, make every point one and
// a half pixels, and a screen of 1600 by 1100 pixels holds little more than 1066 by 733 points.

#include "app/AppTest.h"
#include "support/Environment.h"
#include "ui/Views.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

namespace halvorin::testing {
namespace {

class LargeText : public AppTest {
protected:
    LargeText() { views = makeViews(); }

    QWidget* open(Window kind)
    {
        model().windows().open(kind);
        QCoreApplication::processEvents();
        return model().windows().window(kind);
    }
};

TEST_F(LargeText, EveryWindowOpensOnTheScreenAndStaysThereWhereverItIsPut)
{
    const QScreen& screen = *QGuiApplication::primaryScreen();
    ASSERT_EQ(screen.devicePixelRatio(), 1.5);
    const QRect free = screen.availableGeometry();
    for (const Window kind : {Window::report, Window::settings, Window::aiApps, Window::onboarding}) {
        QWidget* window = open(kind);
        EXPECT_TRUE(free.contains(window->frameGeometry())) << rawValue(kind).toStdString();
        // Where a window manager may put a window that it places itself, as one that cascades its windows does.
        window->move(free.left() + 40, free.bottom() - 120);
        QCoreApplication::processEvents();
        EXPECT_TRUE(free.contains(window->frameGeometry())) << rawValue(kind).toStdString();
        EXPECT_EQ(window->childAt(window->rect().bottomRight() - QPoint(1, 1))->window(), window);
    }
}

} // namespace
} // namespace halvorin::testing

int main(int argc, char** argv)
{
    const halvorin::testing::Environment environment;
    // One screen, as the offscreen platform reads it from a file of its own.
    const QTemporaryDir folder;
    const QString screens = folder.filePath("screens.json");
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "large text", "x": 0, "y": 0, "width": 1600, "height": 1100,
        "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
    ::testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
