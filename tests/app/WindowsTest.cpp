/*
 * Drives the app's windows, menu bar mark and tray through the model, with blank widgets as their
 * content, and checks what opens, where it lies and what closes it. Windows are destroyed only
 * after a delay, so tests drain the simulated time before they look for that. The tests of
 * `Placement` and `NavigationHistory` at the end need no model and work on plain values.
 */
#include "AppTest.h"
#include "app/MenuBarExtra.h"
#include "app/NavigationHistory.h"
#include "app/Placement.h"
#include "engine/Notifier.h"

#include <QJsonArray>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextDocument>

namespace halvorin::testing {
namespace {

// Qt's Control modifier is the Command key on a Mac. A popup is not waited for, as it need not
// become the active window. A failed assertion leaves only this helper, and the calling test goes
// on.
void pressCommand(QWidget* window, Qt::Key key)
{
    ASSERT_TRUE(window->windowType() == Qt::Popup || QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, key, Qt::ControlModifier);
}

class Windows : public AppTest {
protected:
    // The windows own the result. It dangles once the window is closed and the deferred deletion
    // has run.
    QWidget* open(Window kind)
    {
        model().windows().open(kind);
        return model().windows().window(kind);
    }
};

TEST_F(Windows, ThereIsOneOfAKindAndAClosedOneIsDestroyed)
{
    // Turns null when the widget is destroyed, which makes the deletion visible.
    QPointer<QWidget> content;
    views.report = [&](AppModel& model) {
        auto view = blankView(model);
        content = view.get();
        return view;
    };
    QWidget* window = open(Window::report);
    window->showMinimized();

    EXPECT_EQ(open(Window::report), window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(model().reportOpenCount(), 2);
    EXPECT_EQ(window->size(), Placement::fitted(window->screen()->availableGeometry(), {1048, 848}));
    EXPECT_EQ(content->geometry(), window->rect());

    window->close();
    EXPECT_FALSE(isOpen(Window::report));
    EXPECT_TRUE(content) << "it may be the one that asked";
    // Runs the deletion that closing put off.
    mac.time.drain();
    EXPECT_FALSE(content);
}

TEST_F(Windows, OpeningTheReportWithdrawsOnlyTheWeeklyNotice)
{
    start();
    Notifier notifier(mac.notifications);
    notifier.postWeeklyReport("A quiet week.");
    notifier.post(addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), now()));

    open(Window::settings);
    EXPECT_THAT(mac.notifications.delivered, SizeIs(2));
    // The alert was written past the model, so this count shows that opening a window refreshes
    // it.
    EXPECT_EQ(model().tray().toReview, 1);
    open(Window::report);
    EXPECT_THAT(pluck(mac.notifications.delivered, &NotificationCenter::Notification::category), ElementsAre("mic"));
}

TEST_F(Windows, AnOpenOneIsKeptFreshAtEveryTick)
{
    start();
    tick();
    tick();
    open(Window::aiApps);
    // Written after the window has opened, so that only the tick can have brought it in.
    addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), now());

    tick();

    EXPECT_EQ(model().tray().toReview, 1);
}

TEST_F(Windows, EachOpensWhereItWasHoweverTheLastRunEnded)
{
    // The last ending merely lets a second pass. `start` then drops the run as by a crash, so the
    // place must have been saved by then.
    const std::function<void()> endings[] = {
        [&] { model().windows().close(Window::settings); }, [&] { model().quit(); }, [&] { mac.time.advance(1s); }};
    QPoint place(10, 20);
    for (const auto& end : endings) {
        // A new place each round, (15, 25) first, so that one left from the round before cannot
        // pass.
        place += QPoint(5, 5);
        open(Window::settings)->move(place);
        end();
        start();
        EXPECT_EQ(open(Window::settings)->pos(), place);
        EXPECT_NE(open(Window::aiApps)->pos(), place);
    }

    // A stored place far off the screen, as after a display was unplugged, must not be taken as it
    // is.
    mac.defaults.set("Halvorin.onboarding", QJsonArray{90'000, -500});
    const QWidget* lost = open(Window::onboarding);
    EXPECT_TRUE(lost->screen()->availableGeometry().contains(QRect(lost->pos(), lost->size())));
}

TEST_F(Windows, TheCommandsCloseAWindowOrOpenTheSettingsAndNeverQuit)
{
    pressCommand(open(Window::report), Qt::Key_Comma);
    ASSERT_TRUE(isOpen(Window::settings));

    pressCommand(model().windows().window(Window::settings), Qt::Key_W);
    EXPECT_FALSE(isOpen(Window::settings));
    EXPECT_TRUE(isOpen(Window::report));

    // Command-Q closes every window, but the app runs on.
    pressCommand(open(Window::report), Qt::Key_Q);
    EXPECT_FALSE(model().windows().hasWindows());
    EXPECT_FALSE(desktop.lifecycle.terminated);
}

using MenuBar = AppTest;

TEST_F(MenuBar, TheMarkTellsWhatIsInUseAndWhatWaits)
{
    std::pair<bool, bool> look;
    // `blank` copies the old function before the assignment replaces it; called through `views`,
    // the lambda would call itself without end.
    views.menuBarImage = [&, blank = views.menuBarImage](bool alert, bool filled, bool dark) {
        look = {alert, filled};
        return blank(alert, filled, dark);
    };
    const MenuBarExtra extra(start(), views);
    EXPECT_EQ(extra.mark().toolTip(), "Halvorin");

    // The name carries markup, which the tooltip must not let Qt take for rich text.
    useSensors({{Sensor::camera, "com.acme.call", "<b>Call"}});
    EXPECT_EQ(look, std::pair(false, true));
    EXPECT_FALSE(Qt::mightBeRichText(extra.mark().toolTip()));

    useSensors({{Sensor::mic, "com.acme.call", "Call"}});
    privacy.grant("com.acme.notes", TCCService::allFiles);
    tick();
    EXPECT_EQ(look, std::pair(true, true));
    // The name stands between Unicode isolates, so that one written from right to left cannot
    // reorder the text around it.
    EXPECT_EQ(extra.mark().toolTip(), "Halvorin · Mic: \u2068Call\u2069 · 1 to review");
}

TEST_F(MenuBar, WithoutOneTheTrayIsAWindowThatReopeningBringsBack)
{
    const MenuBarExtra extra(start(), views);
    QWidget* tray = extra.trayWindow();
    ASSERT_TRUE(tray && tray->isVisible());
    EXPECT_EQ(tray->windowType(), Qt::Window);

    pressCommand(tray, Qt::Key_W);
    // Only hidden, not destroyed as other windows are, so the pointer stays good for the
    // reopening.
    EXPECT_FALSE(tray->isVisible());

    desktop.singleInstance.reopenRequested.notify();
    EXPECT_TRUE(tray->isVisible());
}

TEST_F(MenuBar, ThePopupIsFreshFollowsItsContentAndGivesWay)
{
    MenuBarExtra extra(start(), views);
    QWidget* tray = extra.trayWindow();
    addAlert(draft(AlertType::mic, "com.acme.notes", "Notes"), now());

    // The alert came after the start, so showing the tray has to refresh the model for it to
    // count.
    extra.toggleTray();
    EXPECT_EQ(model().tray().toReview, 1);
    tray->findChild<QWidget*>()->setMinimumHeight(500);
    EXPECT_TRUE(mac.waitUntil([&] { return tray->size() == QSize(360, 500); }));
    EXPECT_TRUE(tray->screen()->availableGeometry().contains(tray->geometry()));

    const std::function<void()> dismissals[] = {
        [&] { extra.toggleTray(); },
        [&] { QTest::keyClick(tray, Qt::Key_Escape); },
        [&] { model().openReport(); },
        [&] { pressCommand(tray, Qt::Key_Comma); },
    };
    for (const auto& dismiss : dismissals) {
        ASSERT_TRUE(tray->isVisible());
        dismiss();
        EXPECT_FALSE(tray->isVisible());
        // Brings the tray back for the next way of dismissing it.
        extra.toggleTray();
    }
}

TEST(Placement, APopupLiesBesideItsMarkAndOnTheScreen)
{
    const QRect screen(0, 30, 1000, 740);
    // The popup is centred on the mark, 500 - 180 = 320, and kept 4 points inside the screen: at
    // most 1000 - 4 - 360 = 636 across. For a mark below, it ends above the edge, 770 - 4 - 400 =
    // 366. One too tall keeps its size and starts at the top, 34.
    const struct {
        QRect mark;
        QSize size;
        QPoint expected;
    } cases[] = {
        {{490, 5, 21, 25}, {360, 400}, {320, 34}},
        {{970, 5, 21, 25}, {360, 400}, {636, 34}},
        {{0, 770, 21, 25}, {360, 400}, {4, 366}},
        {{490, 770, 21, 25}, {360, 900}, {320, 34}},
    };
    for (const auto& [mark, size, expected] : cases)
        EXPECT_EQ(Placement::beside(screen, mark, size), QRect(expected, size)) << mark.x() << ", " << mark.y();
}

TEST(Placement, AWindowLeavesAMarginOnASmallScreen)
{
    // 40 points of the height stay free, 800 - 40 = 760; the width fits as it is.
    EXPECT_EQ(Placement::fitted({0, 0, 1200, 800}, {1048, 848}), QSize(1048, 760));
}

TEST(NavigationHistory, GoesBackAndForwardLikeABrowser)
{
    NavigationHistory<char> history;
    // The repeated 'a' counts once, leaving 'a', 'b'. Each step back or forward is given the
    // present place, which it keeps for the way in the other direction.
    for (const char place : {'a', 'a', 'b'})
        history.visit(place);

    EXPECT_EQ(history.back('c'), 'b');
    EXPECT_EQ(history.back('b'), 'a');
    EXPECT_EQ(history.back('a'), std::nullopt);
    EXPECT_EQ(history.forward('a'), 'b');

    // A visit clears the way forward. The forward step that then fails must not store its 'd'
    // either.
    history.visit('b');
    EXPECT_EQ(history.forward('d'), std::nullopt);
    EXPECT_THAT(history.backStack, ElementsAre('a', 'b'));
}

TEST(NavigationHistory, KeepsTheLastHundredPlaces)
{
    NavigationHistory<int> history;
    // Makes 101 visits, so the oldest, 0, falls out.
    for (int place = 0; place <= 100; ++place)
        history.visit(place);

    EXPECT_THAT(history.backStack, SizeIs(100));
    EXPECT_EQ(history.backStack.front(), 1);
}

} // namespace
} // namespace halvorin::testing
