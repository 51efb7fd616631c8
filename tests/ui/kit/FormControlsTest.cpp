/*
 * Drives the kit's form controls, tabs, dialogs and sheets as a user would, by keys and clicks,
 * and checks what accessibility, the focus and the pixels show. In most tests the state lives in
 * Observed values outside the view: the body reads them, a control's callback sets them, and the
 * window's next state is read back through User. Dialogs and sheets are found as the application's
 * active modal widget, so a test must have closed one before it looks for the next.
 */
#include "platform/Appearance.h"
#include "ui/kit/Kit.h"
#include "ui/kit/style/StockWidgetLook.h"
#include "ui/support/User.h"

#include <QApplication>
#include <QScopeGuard>

#include <cmath>
#include <map>

namespace halvorin::testing {
namespace {

TEST(Toggle, IsOneCheckBoxThatTheKeyboardFlipsUnlessDisabled)
{
    Observed<bool> on;
    Observed<bool> disabled;
    // The toggle gets its value from `on` and reports a flip through the callback. Had the
    // callback not set `on`, the box would be drawn with the old value.
    RootView window({}, [&] {
        return View(Toggle{"Sound", *on, [&](bool value) { on.set(value); }}).disabled(*disabled);
    });
    User user(window, QSize(200, 60));
    EXPECT_THAT(user.names(), ElementsAre("Sound"));
    EXPECT_EQ(user.control("Sound").role, QAccessible::CheckBox);

    user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    EXPECT_TRUE(user.control("Sound").checked);

    disabled.set(true);
    user.click("Sound");
    user.press(Qt::Key_Space);
    EXPECT_TRUE(*on);
}

/// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& color) {
        // Undoes the sRGB curve, since luminance is a weighted sum of linear light. The weights
        // add up to 1, so white against black gives 1.05 / 0.05 = 21.
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the ratio
    // is at least 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

/// The colour that most of the pixels outside `inside` changed to between the two pictures, and how many did.
std::pair<QColor, int> ringBetween(const QImage& before, const QImage& after, const QRect& inside)
{
    // Counts the new colours of changed pixels. Blended pixels at the ring's edges spread over
    // many colours, so the ring's own colour wins. With no change the map is empty, and the result
    // is an invalid colour and 0.
    std::map<QRgb, int> counts;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (!inside.contains(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++counts[after.pixel(x, y)];
        }
    }
    const auto most = std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second);
    return most == counts.end() ? std::pair(QColor(), 0) : std::pair(QColor(most->first), most->second);
}

TEST(FocusRing, AFocusedFieldAndSwitchShowARingThatStandsApartInBothAppearances)
{
    for (const bool dark : {false, true}) {
        Appearance appearance;
        appearance.dark.set(dark);
        const QColor window = Brand::windowBackground.resolved({.dark = dark});
        RootView root({&appearance}, [] {
            return HStack(30, {FilterField{"Filter", {}, [](const QString&) {}}, Switch{"Sound", true, [](bool) {}}})
                .padding(20)
                .background(Brand::windowBackground);
        });
        User user(root, QSize(400, 80));
        const QImage unfocused = user.picture();

        // Whatever brought the focus there, the field shows it beyond the caret that blinks inside it.
        user.click("Filter");
        // Leaving out the field's own rectangle keeps the caret and anything else drawn inside
        // from passing for a ring.
        const auto [fieldRing, fieldPixels] = ringBetween(unfocused, user.picture(), user.control("Filter").rect);
        EXPECT_GT(fieldPixels, 2 * 220) << dark;
        EXPECT_GE(contrast(fieldRing, window), 3) << dark;

        user.press(Qt::Key_Tab);
        const QRect track = user.control("Sound").rect;
        // The comparison is still with the picture taken before any focus. The field has lost its
        // ring by now, so the changes outside it belong to the switch. More than twice the track's
        // width must have changed, as much as lines along its top and bottom.
        const auto [switchRing, switchPixels] = ringBetween(unfocused, user.picture(), user.control("Filter").rect);
        EXPECT_GT(switchPixels, 2 * track.width()) << dark;
        EXPECT_GE(contrast(switchRing, window), 3) << dark;
        // Next to the switch, where it is on: its track, short of the knob.
        EXPECT_GE(contrast(switchRing, unfocused.pixelColor(track.left() + 4, track.center().y())), 3) << dark;
    }
}

TEST(FormSection, ARowKeepsTheFocusWhenAnotherComesBeforeIt)
{
    Observed<bool> more;
    RootView window({}, [&] {
        // Turning `more` on moves the old button from first to second. The focus has to stay with
        // the button and not with the place in the list.
        return Form({FormSection{.rows = {when(*more, Button("New", SecondaryButtonStyle{}, {})),
                                     Button("Old", SecondaryButtonStyle{}, {})}}});
    });
    User user(window, QSize(300, 200));
    user.press(Qt::Key_Tab);

    more.set(true);
    EXPECT_EQ(user.focused(), "Old");
}

TEST(Picker, IsChosenByKeyboard)
{
    Observed<size_t> size;
    RootView window({}, [&] {
        return View(Picker{"Size", {"Small", "Large"}, *size, [&](size_t index) { size.set(index); }});
    });
    User user(window, QSize(200, 60));
    EXPECT_EQ(user.control("Size").role, QAccessible::ComboBox);

    // The menu opens on the size that is chosen.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Down, Qt::Key_Return})
        user.press(key);
    EXPECT_EQ(user.control("Size").value, "Large");
    // Without it, the arrow keys step through the sizes, as in a combo box, and stop at either end.
    const std::pair<Qt::Key, QString> steps[] = {
        {Qt::Key_Up, "Small"}, {Qt::Key_Up, "Small"}, {Qt::Key_Down, "Large"}, {Qt::Key_Down, "Large"}};
    for (const auto& [key, then] : steps) {
        user.press(key);
        EXPECT_EQ(user.control("Size").value, then);
    }
    // The arrows changed the value without opening the menu.
    EXPECT_FALSE(QApplication::activePopupWidget());
}

TEST(TabView, TheTabsAreOneStopWhoseArrowsChooseAndEachPageAppearsAnew)
{
    QStringList appeared;
    // The page is a function that TabView calls later, after this lambda has returned. So `title`
    // is captured by value, in the inner callback too, while the log is shared by reference.
    const auto tab = [&](const QString& title) {
        return Tab{title, "bell", [&, title] {
                       return VStack(0, {Text("Page " + title), Button("Go " + title, SecondaryButtonStyle{}, [] {})})
                           .onAppear([&, title] { appeared << title; });
                   }};
    };
    RootView window({}, [&] { return TabView({tab("A"), tab("B"), tab("C")}); });
    User user(window, QSize(400, 200));
    // The window starts on its tabs, whose ring shows where the keyboard is.
    EXPECT_EQ(user.focused(), "A");
    EXPECT_TRUE(user.seesFocusRing());

    // From A, Left wraps round to C, Right wraps back to A, and Right goes on to B. A is logged
    // twice, since its page appears again on the return.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right})
        user.press(key);

    EXPECT_THAT(appeared, ElementsAre("A", "C", "A", "B"));
    EXPECT_THAT(user.texts(), ElementsAre("A", "B", "C", "Page B", "Go B"));
    EXPECT_EQ(user.focused(), "B");
    EXPECT_EQ(user.control("B").role, QAccessible::PageTab);
    EXPECT_TRUE(user.control("B").selected);
    // Tabbing on from B reaches its page's button and then B again: the tabs that are not chosen
    // are no stops of their own.
    EXPECT_THAT(user.tabRound(), ElementsAre("Go B", "B"));
}

// A window with one button that opens a confirmation over it. Members are initialised in the order
// they are declared: the state comes first because the window's body reads it, and the user last
// because it needs the window. The window is held by pointer so that a test can destroy it early.
class Confirmation : public ::testing::Test {
protected:
    View body()
    {
        // The first callback only counts and the second clears `asks`, which takes the dialog out
        // of the view. The dialog must therefore call the second after every answer, a
        // confirmation included.
        const ConfirmationDialog dialog{
            "Sure?", "For good.", "Delete", [this] { ++confirmed; }, [this] { asks.set(false); }};
        return Button("Delete…", SecondaryButtonStyle{}, [this] { asks.set(true); }).overlay(when(*asks, dialog));
    }

    Observed<bool> asks;
    int confirmed = 0;
    std::unique_ptr<RootView> window = std::make_unique<RootView>(Surroundings{}, [this] { return body(); });
    User user{*window, QSize(300, 200)};
};

TEST_F(Confirmation, EveryAnswerClosesItAndOnlyItsOwnButtonConfirms)
{
    // The numbers are running totals, as `confirmed` is not reset between answers. The one answer
    // that confirms comes last: Tab moves from Cancel to Delete and Space presses it. Return on
    // the freshly opened dialog must not delete.
    const std::pair<Action, int> answers[] = {
        {[this] { user.press(Qt::Key_Escape); }, 0},
        {[this] { user.press(Qt::Key_Return); }, 0},
        {[] { QApplication::activeModalWidget()->close(); }, 0},
        {[this] { user.press(Qt::Key_Tab), user.press(Qt::Key_Space); }, 1},
    };
    for (const auto& [answer, confirmations] : answers) {
        user.click("Delete…");
        ASSERT_THAT(user.texts(), ElementsAre("Sure?", "For good.", "Cancel", "Delete"));
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(QApplication::activeModalWidget())->role(), QAccessible::Dialog);

        answer();
        EXPECT_THAT(user.texts(), ElementsAre("Delete…"));
        // The dialog must be gone from the window's children, not merely hidden.
        EXPECT_THAT(window->findChildren<QWidget*>(), IsEmpty());
        EXPECT_EQ(confirmed, confirmations);
    }
}

TEST_F(Confirmation, ComesAndGoesWithItsWindow)
{
    user.click("Delete…");
    // Hiding the window must end the dialog's modality but leave the child objects as they are,
    // hence the snapshot for comparison.
    const QObjectList children = window->children();
    window->hide();
    EXPECT_EQ(window->children(), children) << "Qt crashes on a child that is deleted while its parent is hiding";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // `asks` is still true, so the dialog returns with its window without another click.
    window->show();
    EXPECT_TRUE(user.sees("Sure?"));

    // Destroys the window while its dialog is open, which must leave no modal widget behind to
    // block the application.
    window.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(StockWidgets, FollowTheAppearance)
{
    // Palette and font belong to the whole application and would leak into other tests. Declared
    // first, the guard runs last, after the subscription that sets them has ended.
    const auto restore = qScopeGuard([palette = QApplication::palette(), font = QApplication::font()] {
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    });
    Appearance appearance;
    const Subscription styling = styleStockWidgets(appearance);
    // Made before the change to dark, so the test covers widgets that already exist.
    const QWidget widget;

    appearance.dark.set(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.palette().window().color(), Brand::chromeBackground.resolved({.dark = true}));
    EXPECT_EQ(widget.palette().windowText().color(), Brand::textPrimary.resolved({.dark = true}));
}

TEST(Sheet, TakesWhatItNeedsOfItsWindow)
{
    // Fills the space it is offered up to 560 by 420. A window of 700 by 500 gives it all of that,
    // one of 400 by 300 limits it to 400 by 300, and the fixed content below keeps its 200 by 100.
    const View flexible = Rectangle(Brand::accent).frame({.maxWidth = 560, .maxHeight = 420});
    const struct {
        QSize window;
        View content;
        QSize sheet;
    } cases[] = {
        {{700, 500}, flexible, {560, 420}},
        {{400, 300}, flexible, {400, 300}},
        {{400, 300}, Rectangle(Brand::accent).frame(200, 100), {200, 100}},
    };
    for (const auto& [windowSize, content, sheetSize] : cases) {
        // The window lives for one pass of the loop, so its sheet is gone before the next case
        // asks for the active modal widget.
        RootView window({}, [&] { return Text("Behind").overlay(Sheet{"Sheet", content, {}}); });
        User user(window, windowSize);
        const QWidget* sheet = QApplication::activeModalWidget();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->size(), sheetSize);
        EXPECT_TRUE(window.geometry().contains(sheet->geometry())) << windowSize.width();
    }
}

} // namespace
} // namespace halvorin::testing
