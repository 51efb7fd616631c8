/*
 * Drives RootView windows through a simulated user and checks what a redraw keeps, builds again
 * and paints. A typical test declares its Observed values, hands the window a function that reads
 * them, and wraps the window in a User, which clicks, types and reports what is on screen. Setting
 * a value and then settling, or just asking the user what it sees, brings the redraw whose result
 * is compared. Captured values are declared before their window, so that they outlive the
 * functions that refer to them.
 */
#include "platform/Appearance.h"
#include "ui/kit/Kit.h"
#include "ui/kit/core/Node.h"
#include "ui/support/User.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest-spi.h>

#include <numeric>

namespace halvorin::testing {
namespace {

constexpr QSize windowSize(400, 300);

// The count is part of the label, so a test reads the state from the text: a click on "plain0"
// turns it into "plain1", and a label ending in 0 shows that the state began anew.
View counter(const QString& name)
{
    return withState(0, [name](State<int> count) {
        return Button(name + QString::number(*count), LinkButtonStyle{}, [count] { count.set(*count + 1); });
    });
}

/// Rows "Row 0", "Row 1", ... of three different heights, each a button.
View numberedRows(int count, int* built = nullptr)
{
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    // Each number is its own identity in the list, so a redraw that passes the same numbers again
    // names the same rows.
    return LazyList(numbers, std::identity(), [built](int number) {
        // Counts calls of the row function, not rows on screen. The counter is optional, but one
        // that is given must outlive the view.
        if (built)
            ++*built;
        // The heights repeat as 20, 35 and 50, so no row's position follows from one fixed height.
        return Button(
            Text("Row " + QString::number(number)).fillWidth().height(20 + number % 3 * 15), HoverStyle{}, {});
    });
}

TEST(RootView, RedrawsOnceForManyChangesAndNotWhileHidden)
{
    Observed<int> number;
    int runs = 0;
    // The comma counts the run and then yields the text, so `runs` tells how often the window
    // asked for its view.
    RootView root({}, [&] { return ++runs, Text(QString::number(*number)); });
    User user(root, windowSize);
    runs = 0;

    // Nothing settles between the three changes, so they have to be merged into one run that shows
    // the last value.
    for (const int value : {1, 2, 3})
        number.set(value);
    EXPECT_THAT(user.texts(), ElementsAre("3"));
    EXPECT_EQ(runs, 1);

    // The change made while hidden must not run the function, yet it must not be lost either:
    // showing the window brings the 4.
    root.hide();
    number.set(4);
    user.settle();
    EXPECT_EQ(runs, 1);
    root.show();
    EXPECT_THAT(user.texts(), ElementsAre("4"));
}

/// The areas that the window is asked to paint.
class PaintedAreas : public QObject {
public:
    explicit PaintedAreas(QWidget& widget) { widget.installEventFilter(this); }
    // Empties the record as it returns it, so each call covers just the paints since the one
    // before.
    std::vector<QRect> taken() { return std::exchange(m_areas, {}); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_areas.push_back(static_cast<QPaintEvent*>(event)->rect());
        // The event is only watched: returning true would keep it from the widget, which would
        // then not paint.
        return false;
    }

private:
    std::vector<QRect> m_areas;
};

// The number lies right of the sidebar, which is 100 wide, and below the title, which is 40 high.
// It is read in the Reader's function rather than in the root's.
TEST(RootView, PaintsAgainOnlyWhatARedrawChanged)
{
    Observed<int> number;
    RootView root({}, [&] {
        return HStack(0,
            {
                Text("Sidebar").frame(100, 300),
                VStack(Align::leading, 0,
                    {
                        Text("A title that is wider than the number").height(40),
                        Reader([&](const ViewContext&) { return Text(QString::number(*number)).height(20); }),
                    })
                    .frame(300, 300, Align::top),
            });
    });
    User user(root, windowSize);
    // Watching starts only after the user was created, so paints during that step are not
    // recorded.
    PaintedAreas painted(root);

    number.set(12345);
    user.settle();
    const std::vector<QRect> areas = painted.taken();
    // Without this check, a window that painted nothing at all would pass the loop below.
    ASSERT_FALSE(areas.empty());
    for (const QRect& area : areas) {
        // The number's row spans 40 to 60 from the top. With 8 pixels of tolerance, a painted area
        // may start at 92 from the left and 32 from the top, and may reach down to 68.
        EXPECT_GE(area.left(), 100 - 8) << "the sidebar stayed as it was";
        EXPECT_GE(area.top(), 40 - 8) << "the title stayed as it was";
        EXPECT_LE(area.bottom(), 60 + 8);
    }

    // A change of size paints everything again.
    root.resize(windowSize + QSize(10, 10));
    user.settle();
    EXPECT_THAT(painted.taken(), Contains(QRect(QPoint(), windowSize + QSize(10, 10))));
}

/// Draws its colour, but tells the redraw that it draws nothing itself, so that no redraw paints it again.
class UnmarkedFill : public kit::NodeOf<QColor> {
    bool drawsItself() const override { return false; }
    kit::Arrangement arrange(const kit::Proposal&) override { return {{50, 50}}; }
    void draw(QPainter& painter) override { painter.fillRect(frame(), properties()); }
};

TEST(RootView, TheTestsCatchADrawingThatChangedWhereNothingIsPaintedAgain)
{
    Observed<QColor> color(Qt::red);
    RootView root({}, [&] { return VStack(Align::leading, 0, {kit::makeView<UnmarkedFill>(*color), Spacer()}); });
    User user(root, windowSize);

    color.set(Qt::blue);
    // Passes only if settle() reports exactly one non-fatal failure with this text. The fill
    // turned from red to blue at the top left corner, while the node claimed to draw nothing.
    EXPECT_NONFATAL_FAILURE(user.settle(), "changed the point 0, 0 outside what it paints again: none");
}

TEST(RootView, StateFollowsIdentity)
{
    Observed<QStringList> keys({"a", "b"});
    Observed<bool> banner;
    RootView root({}, [&] {
        const auto row = [](const QString& key) { return counter(key).key(key).padding(2); };
        // The banner stands before the other views, so its appearance shifts them. The plain
        // counter must keep its 1 all the same.
        return VStack(0, {when(*banner, counter("banner")), counter("plain"), forEach(*keys, row)});
    });
    User user(root, windowSize);
    user.click("plain0");
    user.click("b0");

    banner.set(true);
    // The row "b" moves with its key and keeps its 1. The key "a" now comes twice, and both rows
    // are still shown.
    keys.set({"c", "b", "a", "a"});
    EXPECT_THAT(user.texts(), ElementsAre("banner0", "plain1", "c0", "b1", "a0", "a0"));

    // Settling while the list is empty lets the row go for good, so "b" starts again at 0 when its
    // key returns.
    keys.set({});
    user.settle();
    keys.set({"b"});
    EXPECT_THAT(user.texts(), ElementsAre("banner0", "plain1", "b0"));
}

TEST(RootView, AButtonMayRemoveItselfOrDestroyItsWindow)
{
    Observed<bool> shown(true);
    std::unique_ptr<RootView> root;
    // Handling events inside the press lets the redraw take the button away while its own action
    // is still running.
    const auto removeAtOnce = [&] {
        shown.set(false);
        QCoreApplication::processEvents();
    };
    // The function refers to `root` itself, which is still null here, so that Close can later
    // destroy the window from within a press. After that, the user must not be asked anything
    // more.
    root = std::make_unique<RootView>(Surroundings(), [&] {
        return VStack(0,
            {when(*shown, Button("Remove", PrimaryButtonStyle{}, removeAtOnce)),
                Button("Close", PrimaryButtonStyle{}, [&] { root.reset(); })});
    });
    User user(*root, windowSize);

    user.click("Remove");
    EXPECT_THAT(user.texts(), ElementsAre("Close"));
    user.click("Close");
    EXPECT_FALSE(root);
}

TEST(RootView, TypingSurvivesRedraws)
{
    Observed<QString> filter;
    RootView root({}, [&] {
        // The first typed letter makes a line appear above the field, so the field changes its
        // place while it is in use.
        return VStack(0,
            {when(!filter->isEmpty(), Text("Filtering " + *filter)),
                FilterField{"Filter", *filter, [&](const QString& text) { filter.set(text); }}});
    });
    User user(root, windowSize);
    EXPECT_FALSE(user.sees("Clear"));

    user.click("Filter");
    user.type("ac");
    // Moves the cursor between "a" and "c", so the next text must land there and give "ab éc". A
    // redraw that put the cursor at the end would give "acb é".
    user.press(Qt::Key_Left);
    user.type("b é");
    EXPECT_THAT(user.texts(), ElementsAre("Filtering ab éc"));

    user.click("Clear");
    EXPECT_FALSE(user.sees("Clear"));
    // Typed without another click, so the field must have the focus after Clear.
    user.type("x");
    EXPECT_EQ(user.control("Filter").value, "x");
}

TEST(RootView, KeyboardReachesOnlyWhatCanBeUsed)
{
    QStringList pressed;
    const auto button = [&](const QString& name) {
        return Button(name, SecondaryButtonStyle{}, [&, name] { pressed.append(name); });
    };
    RootView root({}, [&] {
        return VStack(0,
            {button("First"), button("Disabled").shortcut(Qt::Key_Escape).disabled(),
                button("Invisible").shortcut(Qt::Key_Escape).opacity(0), TextField("Field", {}, [](const QString&) {}),
                button("Last").shortcut(Qt::CTRL | Qt::Key_BracketLeft)});
    });
    User user(root, windowSize);

    // Tab skips the disabled and the invisible button, and goes from the last control back to the
    // first.
    for (const char* expected : {"First", "Field", "Last", "First"}) {
        user.press(Qt::Key_Tab);
        EXPECT_EQ(user.focused(), expected);
        EXPECT_TRUE(user.control(expected).focused) << expected;
    }
    user.press(Qt::Key_Space);
    // Both buttons with this shortcut are unusable, so neither it nor the click below adds a name.
    user.press(Qt::Key_Escape);
    user.click("Disabled");
    // Steps back from First to Last, which Return then presses. The shortcut afterwards must reach
    // Last although the focus is in the field, hence "Last" twice.
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    user.press(Qt::Key_Return);
    user.click("Field");
    user.press(Qt::CTRL | Qt::Key_BracketLeft);
    EXPECT_THAT(pressed, ElementsAre("First", "Last", "Last"));
}

TEST(RootView, ReleasingOutsideAButtonDoesNotPressIt)
{
    RootView root({}, [] { return counter("n"); });
    User user(root, windowSize);
    // Presses on the button but lets go far from it; a press that counted would show "n1".
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, user.control("n0").rect.center());
    QTest::mouseMove(root.windowHandle(), {300, 200});
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, {300, 200});
    EXPECT_THAT(user.texts(), ElementsAre("n0"));
}

TEST(RootView, TasksRunWhileOnScreenAndRestartWithTheirID)
{
    Observed<QString> id("a");
    Observed<int> unrelated;
    QStringList log;
    RootView root({}, [&] {
        // The name is copied when the function runs, so that the stop of the old task logs "a"
        // even though the ID is "b" by then.
        return Text(QString::number(*unrelated)).task(*id, [&, name = *id] {
            log.append("start " + name);
            return Subscription([&, name] { log.append("stop " + name); });
        });
    });
    User user(root, windowSize);
    // Redraws the text under the same ID, which must neither stop nor start the task.
    unrelated.set(1);
    user.settle();
    id.set("b");
    user.settle();
    root.hide();
    root.show();
    user.settle();
    EXPECT_THAT(log, ElementsAre("start a", "stop a", "start b", "stop b", "start b"));
    root.hide();
}

TEST(RootView, FollowsItsViewsSizeAndTheAppearance)
{
    Appearance appearance;
    Observed<double> height(50);
    // The content's height is capped: 50 gives a window 50 high, while 800 gives one of 120 whose
    // content scrolls.
    RootView root(
        {&appearance},
        [&] { return CappedHeight(120, ScrollView(Rectangle(Brand::okFill).height(*height))).width(90); },
        RootView::Sizing::fitView);
    EXPECT_EQ(root.sizeHint(), QSize(90, 50));
    User user(root);
    EXPECT_EQ(user.picture().pixelColor(10, 10), QColor(0xE3F2EE));

    height.set(800);
    appearance.dark.set(true);
    EXPECT_EQ(user.picture().pixelColor(10, 10), QColor(0x173F36));
    EXPECT_EQ(root.size(), QSize(90, 120));
}

TEST(RootView, MenusAndTooltipsShowPlainText)
{
    const QString hostile = "<img src=x><b>hi&amp;";
    QStringList chosen;
    const std::vector<MenuItem> items{
        {hostile, [&] { chosen.append("first"); }}, {"Save", [&] { chosen.append("save"); }}};
    RootView root({}, [&] {
        return VStack(
            0, {Text("App").tooltip(hostile).contextMenu(items), MenuButton(Text("Export"), HoverStyle{}, items)});
    });
    User user(root, windowSize);
    EXPECT_EQ(user.tooltip("App"), hostile);
    EXPECT_EQ(user.tooltip("Export"), "");

    // While the menu is open, the user sees its items alone, with the markup spelled out as it was
    // given.
    user.rightClick("App");
    EXPECT_THAT(user.texts(), ElementsAre(hostile, "Save"));
    user.click(hostile);
    user.click("Export");
    // Closes the menu without choosing. In the reopened one, Up goes straight to the last item, so
    // Return chooses "Save".
    user.press(Qt::Key_Escape);
    user.click("Export");
    user.press(Qt::Key_Up);
    user.press(Qt::Key_Return);
    EXPECT_THAT(chosen, ElementsAre("first", "save"));
    EXPECT_THAT(user.texts(), ElementsAre("App", "Export"));
}

TEST(RootView, CopyingAShortenedTextGivesAllOfIt)
{
    // Far too wide for a window of 400, so the copied text can't be taken from what is shown.
    const QString path = "/Applications/" + QString(300, 'x') + ".app";
    RootView root({}, [&] { return ChipList(QStringList{path}, true); });
    User user(root, windowSize);
    user.click(path);
    user.press(Qt::CTRL | Qt::Key_A);
    user.press(Qt::CTRL | Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), path);
}

TEST(RootView, TellsScreenReadersRolesNamesAndValuesAndLetsThemPress)
{
    int presses = 0;
    RootView root({}, [&] {
        return VStack(0,
            {Text("Title"), Text("Axis").accessibilityHidden(),
                Button(HStack(4, {Text("Alerts"), Text("3").accessibilityLabel("3 to review")}), HoverStyle{},
                    [&] { ++presses; })
                    .padding(2)
                    .accessibilityValue("expanded")
                    .accessibilityHint("Shows more")
                    .accessibilitySelected(true),
                HStack(4, {Text("Files"), Text("All")}).accessibilityCombined(),
                HStack(4, {VStack(0, {Text("Mo")}).accessibilityLabel("Monday")}).accessibilityGroup("Chart")});
    });
    User user(root, windowSize);
    // Screen readers are given the value in the name, as they speak no description where they read a name.
    EXPECT_THAT(user.names(), ElementsAre("Title", "Alerts, 3 to review, expanded", "Files, All", "Chart", "Monday"));
    // Found by "Alerts" alone, though the name given to screen readers also holds the second
    // text's label and the value.
    const Control alerts = user.control("Alerts");
    EXPECT_EQ(std::tie(alerts.role, alerts.value, alerts.hint, alerts.selected),
        std::tuple(QAccessible::RadioButton, "expanded", "Shows more", true));
    EXPECT_TRUE(alerts.checked) << "the chosen one of several";

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&root);
    // The hidden text is no child, which leaves the title, the button, the combined pair and the
    // chart. The lines below index into these, so a wrong count ends the test here.
    ASSERT_EQ(window->childCount(), 4);
    EXPECT_EQ(window->child(3)->child(0)->parent()->parent(), window);
    window->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    user.settle();
    EXPECT_EQ(presses, 1);
}

TEST(LazyList, BuildsOnlyRowsInViewAndKeepsItsPlaceAcrossRedraws)
{
    Observed<int> revision;
    int built = 0;
    RootView root({}, [&] {
        return ScrollView(
            VStack(8, {Text("Top " + QString::number(*revision)), numberedRows(3000, &built), Text("End")}));
    });
    User user(root, windowSize);
    // Rows are 35 high on average, so about nine fill the window; the limit leaves room for some
    // built beyond its edges.
    EXPECT_LT(built, 40);

    user.scroll(2000);
    const QString row = user.texts()[10];
    const QRect before = user.control(row).rect;
    EXPECT_FALSE(user.sees("Row 0"));
    const int builtBefore = built;
    // Runs the root's function again and changes the text above the list, but passes the same
    // numbers, so neither the scroll position nor the rows may change.
    revision.set(1);
    EXPECT_EQ(user.control(row).rect, before);
    EXPECT_EQ(built, builtBefore) << "rows whose number stayed were kept";

    user.press(Qt::Key_End);
    user.press(Qt::Key_End);
    // A QRect's bottom is its last row of pixels, so one more is subtracted to get the gap, which
    // is the stack's spacing of 8.
    EXPECT_EQ(user.control("End").rect.top() - user.control("Row 2999").rect.bottom() - 1, 8);
    EXPECT_TRUE(root.rect().contains(user.control("End").rect));
    EXPECT_LT(built, 200);
}

TEST(LazyList, BuildsAgainOnlyTheRowsWhoseItemOrWhatTheyReadChanged)
{
    Observed<std::vector<QString>> items({"a", "b", "c"});
    Observed<QString> mark;
    QStringList built;
    RootView root({}, [&] {
        const auto byItem = [&built, &mark](const QString& item) {
            built.append(item);
            return Text(item + *mark);
        };
        // This row function also takes the index, so a row has to be built again when its item
        // moves: "b" goes from place 1 to 0 and becomes "b0". The list by item builds only the new
        // "d".
        const auto byPlace = [&built](const QString& item, size_t index) {
            built.append(item + QString::number(index));
            return Text(item + QString::number(index));
        };
        return VStack(0, {LazyList(*items, std::identity(), byItem), LazyList(*items, std::identity(), byPlace)});
    });
    User user(root, windowSize);
    built.clear();

    // As a filter that leaves out the first row and finds a new one.
    items.set({"b", "c", "d"});
    EXPECT_THAT(user.texts(), ElementsAre("b", "c", "d", "b0", "c1", "d2"));
    EXPECT_THAT(built, ElementsAre("d", "b0", "c1", "d2"));

    built.clear();
    // Only the first list's rows read the mark, so the second list builds nothing.
    mark.set("!");
    EXPECT_THAT(user.texts(), ElementsAre("b!", "c!", "d!", "b0", "c1", "d2"));
    EXPECT_THAT(built, ElementsAre("b", "c", "d"));

    // Past the length that a list builds whole, and back.
    for (const int more : {20, 0}) {
        std::vector<QString> longer = *items;
        longer.resize(3 + more, "x");
        // Overwrites the filler with the letters "e" to "x", so that all 23 items differ. On the
        // second pass the list is cut back to three and nothing is left to fill. The item "b"
        // stays first throughout, so neither list may build it again.
        std::iota(longer.begin() + 3, longer.end(), 'e');
        built.clear();
        items.set(longer);
        user.settle();
        EXPECT_THAT(built, Not(::testing::AnyOf(Contains("b"), Contains("b0")))) << more;
    }
}

TEST(LazyList, CentresARowThatWasNotBuiltAndTabsOnFromIt)
{
    RootView root({}, [] { return ScrollView(VStack(8, {Text("Top"), numberedRows(3000)}), "1700"); });
    User user(root, windowSize);
    // The window is 300 high, so a centred row has its middle at about 150.
    EXPECT_NEAR(user.control("Row 1700").rect.center().y(), 150, 2);

    user.press(Qt::Key_Tab);
    // Drops "Row " to get the number of the row that Tab reached first.
    const int first = user.focused().mid(4).toInt();
    // Thirty rows are about 1050 high, more than three windows, so the focus must go on to rows
    // that were not in view at the start.
    for (int step = 0; step < 30; ++step)
        user.press(Qt::Key_Tab);
    EXPECT_EQ(user.focused(), "Row " + QString::number(first + 30));
    EXPECT_TRUE(root.rect().contains(user.control(user.focused()).rect));
}

TEST(ExpandableList, FoldsOnlyBeyondItsLimitAndRemembersBeingOpen)
{
    Observed<std::vector<QString>> items({"a", "b", "c"});
    RootView root({}, [&] { return ExpandableList({.limit = 2, .noun = "apps"}, *items, std::identity(), Text); });
    User user(root, windowSize);
    EXPECT_THAT(user.texts(), ElementsAre("a", "b", "Show all 3 apps"));
    user.click("Show all 3 apps");
    EXPECT_THAT(user.texts(), ElementsAre("a", "b", "c", "Show fewer"));

    // Two items are within the limit, so there is nothing to fold and no button. When a third
    // comes back, the list is still open and shows it at once.
    items.set({"a", "b"});
    EXPECT_THAT(user.texts(), ElementsAre("a", "b"));
    items.set({"a", "b", "d"});
    EXPECT_THAT(user.texts(), ElementsAre("a", "b", "d", "Show fewer"));
}

} // namespace
} // namespace halvorin::testing
