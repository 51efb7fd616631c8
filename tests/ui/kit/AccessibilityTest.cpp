/*
 * Drives small windows with simulated keys and checks what assistive technology gets from them:
 * the tree of elements, the focus and the events. In a typical test Observed values feed the
 * builder of a RootView, a User acts on the window, and Heard collects events until take() hands
 * them over and empties the list. After a set() the tests call settle(), so that the redraw has
 * happened before events are read. Events left over from an earlier step would be counted in the
 * next, which is why many tests take and drop them first.
 */
#include "ui/kit/Kit.h"
#include "ui/kit/core/Scene.h"
#include "ui/support/Heard.h"
#include "ui/support/User.h"

#include <QAccessible>
#include <QApplication>

#include <numeric>

namespace halvorin::testing {
namespace {

// Far too low for the sixty lines of the long text below, whose test needs a view that has to
// scroll.
constexpr QSize windowRoom(400, 300);

// Searches depth first below the window's own element, which is not compared itself, and returns
// the first match, or null when there is none. The name has to match in full, including a value
// that is spoken along with it.
QAccessibleInterface* elementNamed(QWidget& window, const QString& name)
{
    QAccessibleInterface* found = nullptr;
    // A lambda cannot call itself by name, so it is handed itself as an argument. Once found is
    // set, the loops at all depths end.
    const auto search = [&](const auto& self, QAccessibleInterface* element) -> void {
        for (int index = 0; !found && index < element->childCount(); ++index) {
            QAccessibleInterface* child = element->child(index);
            if (child->text(QAccessible::Name) == name)
                found = child;
            else
                self(self, child);
        }
    };
    search(search, QAccessible::queryAccessibleInterface(&window));
    return found;
}

TEST(Accessibility, ScreenReadersHearEachChangeOnce)
{
    Observed<bool> on(false);
    Observed<int> rows(1);
    RootView root({}, [&] {
        std::vector<int> numbers(static_cast<size_t>(*rows));
        std::iota(numbers.begin(), numbers.end(), 1);
        return VStack(0,
            {
                Button(*on ? "Stop" : "Start", SecondaryButtonStyle{}, [] {})
                    .accessibilityValue(*on ? "running" : "idle")
                    .accessibilitySelected(*on)
                    .accessibilityExpanded(*on),
                Toggle("Alerts", *on, [](bool) {}),
                Button("Erase", SecondaryButtonStyle{}, [] {}).disabled(*on),
                forEach(numbers, [](int number) { return Text("Row " + QString::number(number)).key(number); }),
            });
    });
    Heard heard;
    User user(root, windowRoom);
    // Drops what the building of the window said, so that the next list holds the events of one
    // change.
    heard.take();

    on.set(true);
    user.settle();
    // One value changes seven things at once, and the events may come in whatever order. Being
    // selected is told as checked too, and opening flips two state flags, expanded and collapsed,
    // which gives two events. The new name already carries the new value in all of them.
    EXPECT_THAT(heard.take(),
        UnorderedElementsAre("NameChanged Stop, running", "checked Stop, running", "selected Stop, running",
            "expanded Stop, running", "collapsed Stop, running", "checked Alerts", "disabled Erase"));

    rows.set(3);
    user.settle();
    // The rows are keyed by their number, so going from 1 to 3 leaves Row 1 alone and creates the
    // other two.
    EXPECT_THAT(heard.take(), ElementsAre("ObjectCreated Row 2", "ObjectCreated Row 3"));
    rows.set(2);
    user.settle();
    EXPECT_THAT(heard.take(), ElementsAre("ObjectHide Row 3", "ObjectDestroyed Row 3"));

    // A redraw that changes nothing a screen reader hears says nothing.
    user.hover("Stop");
    user.settle();
    EXPECT_THAT(heard.take(), IsEmpty());

    // The button and the toggle change back just as they changed before, but with listening
    // switched off no event comes of it.
    setListening(false);
    on.set(false);
    user.settle();
    EXPECT_THAT(heard.take(), IsEmpty());
}

TEST(Accessibility, ANameIsSpokenWithoutTheIsolatesThatKeepItInPlaceOnScreen)
{
    // A Hebrew name that ends in U+202E, the right-to-left override. Left in, it would turn round
    // the text that follows, so it must be missing from the spoken name as well as the isolates.
    const MacText name("\u05E9\u05DC\u05D5\u05DD\u202E");
    RootView root({}, [&] {
        return VStack(0,
            {
                Button(NamedText(ShownName::withName(name, " got Camera")), PlainButtonStyle{}, [] {})
                    .accessibilityValue("To review, " + ShownName::isolated("Notes")),
                AppName(name),
            });
    });
    User user(root, windowRoom);
    // What a screen reader reads is the name followed by the value.
    const QString spoken = "\u05E9\u05DC\u05D5\u05DD got Camera, To review, Notes";
    QAccessibleInterface* button = elementNamed(root, spoken);
    ASSERT_TRUE(button) << "the button is named " << spoken;
    // The value on its own is stripped too: the isolates put around "Notes" are gone.
    EXPECT_EQ(button->text(QAccessible::Value), "To review, Notes");
    EXPECT_TRUE(elementNamed(root, "\u05E9\u05DC\u05D5\u05DD"));
}

TEST(Accessibility, AWindowIsAFrameThatStartsOnItsTitleAndNeverHasTheFocusItself)
{
    QWidget window;
    window.setWindowTitle("Weekly Report");
    auto* root = new RootView({}, [] {
        return VStack(0, {Text("Weekly Report"), Button("Export", SecondaryButtonStyle{}, [] {})});
    });
    // The plain widget is the window here and the RootView merely its child. As the parent it also
    // takes ownership, so the raw pointer needs no delete.
    root->setParent(&window);
    root->setGeometry(QRect({}, windowRoom));
    Heard heard;
    User user(window, windowRoom);
    root->setFocus();
    user.settle();

    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    EXPECT_EQ(user.focused(), "Weekly Report");
    EXPECT_FALSE(user.seesFocusRing()) << "a title that the window starts on has no ring";
    EXPECT_THAT(heard.take(), Contains("Focus Weekly Report"));
    // The focus is reported for the element inside, not for the root, which would otherwise be
    // read out in place of the title.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(root)->state().focused);
    // The title is a place to start from, and the first Tab goes on to the button.
    user.press(Qt::Key_Tab);
    EXPECT_EQ(user.focused(), "Export");
}

TEST(Accessibility, ASubtreeThatComesMovesOrGoesIsToldOfByItsRootAlone)
{
    Observed<int> place(0);
    // The card holds three elements of its own, so an event for each of them would show up in the
    // lists below. Its key is the same on both sides.
    const auto card = [] {
        return VStack(0, {Text("Card title"), Button("Open", SecondaryButtonStyle{}, [] {}), Text("Card footer")})
            .accessibilityGroup("Card")
            .key("card");
    };
    RootView root({}, [&] {
        return VStack(0,
            {
                VStack(0, {Text("Left list"), when(*place == 1, card())}).accessibilityGroup("Left"),
                VStack(0, {Text("Right list"), when(*place == 2, card())}).accessibilityGroup("Right"),
            });
    });
    Heard heard;
    User user(root, windowRoom);
    heard.take();

    // Coming gives one event, for the group. Moving from the left list to the right changes the
    // parent, which is told as the old card going and a new one coming, in that order, even though
    // the key stays the same. Going gives the first two of these.
    const std::pair<int, QStringList> steps[] = {
        {1, {"ObjectCreated Card"}},
        {2, {"ObjectHide Card", "ObjectDestroyed Card", "ObjectCreated Card"}},
        {0, {"ObjectHide Card", "ObjectDestroyed Card"}},
    };
    for (const auto& [where, told] : steps) {
        place.set(where);
        user.settle();
        EXPECT_EQ(heard.take(), told) << where;
    }
}

TEST(Accessibility, AFocusedRowThatMovesKeepsTheFocusAndOneThatGoesLeavesItToTheNextRow)
{
    Observed<std::vector<int>> toReview({1, 2, 3});
    Observed<std::vector<int>> fine(std::vector<int>{});
    RootView root({}, [&] {
        // Builds both lists alike, with the row's number as the key, so that a row can be known
        // again in the other list.
        const auto list = [](const std::vector<int>& rows) {
            return VStack(0, {forEach(rows, [](int row) {
                return VStack(0,
                    {Text("Row " + QString::number(row)),
                        Button("Open " + QString::number(row), SecondaryButtonStyle{}, [] {})})
                    .key(row);
            })});
        };
        return HStack(0,
            {Button("Sidebar", SecondaryButtonStyle{}, [] {}),
                VStack(0, {list(*toReview), list(*fine), Button("Footer", SecondaryButtonStyle{}, [] {})})});
    });
    User user(root, windowRoom);
    // The stops are Sidebar, Open 1 and Open 2.
    for (int stop = 0; stop < 3; ++stop)
        user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "Open 2");

    // Moved to the other list, the row keeps its key and the focus.
    toReview.set({1, 3});
    // There is no settle() between the two sets, so that the row is found moved. A redraw in
    // between would find it gone and pass the focus on.
    fine.set({2});
    user.settle();
    EXPECT_EQ(user.focused(), "Open 2");

    // Gone, it leaves the focus to the next row of its list, or to the one before when it was the last.
    fine.set({2, 4});
    user.settle();
    // Row 2 goes while row 4 follows it in the same list, so the focus goes to row 4.
    fine.set({4});
    user.settle();
    EXPECT_EQ(user.focused(), "Open 4");
    // The list is empty now and has no neighbour to offer, so the focus goes to the next control
    // after it.
    fine.set({});
    user.settle();
    EXPECT_EQ(user.focused(), "Footer");
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    ASSERT_EQ(user.focused(), "Open 3");
    // Row 3 was the last of its list, so the focus goes back to row 1 rather than on to Footer.
    toReview.set({1});
    user.settle();
    EXPECT_EQ(user.focused(), "Open 1");
}

TEST(Accessibility, APageTakesTheFocusAndGivesItBackToTheRowThatOpenedIt)
{
    Observed<std::optional<int>> page;
    RootView root({}, [&] {
        // The first star reads the observed value, the second, further down, the optional inside
        // it. An empty one shows the list.
        if (*page)
            return VStack(0,
                {Button("All rows", SecondaryButtonStyle{}, [&] { page.set(std::nullopt); }).shortcut(Qt::Key_Escape),
                    Text("Page " + QString::number(**page))})
                .defaultFocus();
        return VStack(0, {forEach(std::vector{1, 2, 3}, [&](int row) {
            // The row is captured by value, because the action runs long after the builder's
            // parameter is gone.
            return Button("Row " + QString::number(row), SecondaryButtonStyle{}, [&, row] { page.set(row); }).key(row);
        })});
    });
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    user.press(Qt::Key_Tab);
    // Two ways back are tried in turn: the shortcut, which works from wherever the focus is, and a
    // press of the button itself. The second round starts from the row to which the first one
    // returned.
    for (const QKeyCombination back : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::Key_Space)}) {
        ASSERT_EQ(user.focused(), "Row 2");
        user.press(Qt::Key_Space);
        // The default focus of the page goes to its text, although the button comes before it.
        EXPECT_EQ(user.focused(), "Page 2");
        // The focus is on the text, so the button has to be reached first before Space can press
        // it.
        if (back != Qt::Key_Escape)
            user.press(Qt::SHIFT | Qt::Key_Backtab);
        user.press(back);
        EXPECT_EQ(user.focused(), "Row 2");
    }
}

TEST(Accessibility, WhatOpensClosesOrNarrowsIsSaid)
{
    Observed<bool> open(false);
    Observed<int> matches(3);
    RootView root({}, [&] {
        // The status goes from "3 match" to "1 match" and "Nothing matches.", a new text for each
        // count.
        const QString status = *matches == 0 ? "Nothing matches." : QString::number(*matches) + " match";
        return VStack(0,
            {
                Button("Details", SecondaryButtonStyle{}, [&] { open.set(!*open); }).accessibilityExpanded(*open),
                Button("Other", SecondaryButtonStyle{}, [] {}).accessibilityExpanded(!*open),
                Text("List").accessibilityStatus(status),
            });
    });
    Heard heard;
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    heard.take();

    // Only the focused control's new state is said, and a status only when it changes.
    for (const QString said : {"expanded", "collapsed"}) {
        // The first press opens and the second closes. The other button flips the opposite way at
        // the same moment, and as it does not have the focus, its state must not turn up here.
        user.press(Qt::Key_Space);
        EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow " + said));
    }
    for (const auto& [count, said] : {std::pair(1, "1 match"), std::pair(0, "Nothing matches.")}) {
        matches.set(count);
        user.settle();
        EXPECT_THAT(heard.take(), ElementsAre(QString("ObjectShow ") + said));
    }
    // A redraw with the same values builds the same status text, which is not said again.
    root.update();
    user.settle();
    EXPECT_THAT(heard.take(), IsEmpty());
}

TEST(Accessibility, ALiveViewIsSpokenWhenItChangesAndWhenItTakesThePlaceOfTheFocus)
{
    Observed<int> week(2);
    Observed<bool> detail(false);
    Observed<bool> opened(false);
    RootView root({}, [&] {
        // At week 0 the action is empty, and an empty action is what disables the button below.
        // Starting at 2, the second press therefore takes the button out of use while it has the
        // focus.
        const Action earlier = week.get() > 0 ? Action([&] { week.set(week.get() - 1); }) : Action();
        // Both forms stand in the same place of the stack: the button that opens, or a live text
        // with a way back. So the live text comes exactly where the focus was.
        const View opener = *opened ? VStack(0,
                                {Text("Activity").accessibilityLive(),
                                    Button("Back", SecondaryButtonStyle{}, [&] { opened.set(false); })})
                                    : Button("Camera", SecondaryButtonStyle{}, [&] { opened.set(true); });
        return VStack(0,
            {
                Button("Earlier", SecondaryButtonStyle{}, earlier).disabled(!earlier),
                Text("Week " + QString::number(*week)).accessibilityLive(),
                Button("Later", SecondaryButtonStyle{}, [] {}),
                Button("Detail", SecondaryButtonStyle{}, [&] { detail.set(!*detail); }),
                when(*detail, Text("Detail shown").accessibilityLive()),
                opener,
            });
    });
    Heard heard;
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "Earlier");
    EXPECT_THAT(heard.take().filter("ObjectShow"), IsEmpty()) << "what the window shows at first";

    // A change is spoken wherever the focus is, and no action has to say it.
    user.press(Qt::Key_Space);
    EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow Week 1"));
    // The control that turns disabled hands the focus on, and the change is spoken with where it went.
    user.press(Qt::Key_Space);
    // The week's text stands between the two buttons but is no stop, so the focus passes over it.
    EXPECT_EQ(user.focused(), "Later");
    EXPECT_THAT(heard.take(), ::testing::IsSupersetOf({"ObjectShow Week 0", "Focus Later"}));

    // One that comes while the focus stays where it was is not news.
    user.press(Qt::Key_Tab);
    // Unlike the week, whose text changed in place, this live text is new, and the button that
    // brought it keeps the focus.
    user.press(Qt::Key_Space);
    EXPECT_TRUE(user.sees("Detail shown"));
    EXPECT_THAT(heard.take().filter("ObjectShow"), IsEmpty());
    // One that comes in the place of the focused control says where the user now is.
    user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "Camera");
    user.press(Qt::Key_Space);
    // The focus goes to the button, as the live text is no stop. The text is spoken all the same,
    // and so tells where the button belongs.
    EXPECT_EQ(user.focused(), "Back");
    EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow Activity"));

    // A redraw that changes nothing says nothing.
    root.update();
    user.settle();
    EXPECT_THAT(heard.take().filter("ObjectShow"), IsEmpty());
}

TEST(Accessibility, AGroupOfChoicesIsOneTabStopWhoseArrowsMoveTheChoice)
{
    Observed<QString> chosen("Week");
    RootView root({}, [&] {
        // Pressed again, a choice lets go, as a filter chip does for the pointer.
        const auto choice = [&](const QString& title) {
            // The title is captured by value, since the reference would dangle once the builder
            // has returned. Pressing the chosen title sets an empty choice.
            return Button(title, SecondaryButtonStyle{}, [&, title] {
                chosen.set(*chosen == title ? "" : title);
            }).accessibilitySelected(*chosen == title);
        };
        return VStack(0,
            {Button("Before", SecondaryButtonStyle{}, [] {}),
                HStack(0, {choice("Day"), choice("Week"), choice("Month")}),
                Button("After", SecondaryButtonStyle{}, [] {})});
    });
    User user(root, windowRoom);
    // Three choices count as one stop, at the chosen one, so the round has three stops and not
    // five.
    EXPECT_THAT(user.tabRound(), ElementsAre("Before", "Week", "After"));
    user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "Week");
    // Right from Week gives Month and then wraps round to Day, Up wraps back to Month, and Left
    // gives Week. In a row, Up works as Left does.
    const std::pair<Qt::Key, QString> steps[] = {
        {Qt::Key_Right, "Month"}, {Qt::Key_Right, "Day"}, {Qt::Key_Up, "Month"}, {Qt::Key_Left, "Week"}};
    for (const auto& [key, then] : steps) {
        user.press(key);
        EXPECT_EQ(user.focused(), then);
        EXPECT_EQ(*chosen, then);
    }
    // Space and Return leave the chosen one chosen, as they do a radio button.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        user.press(key);
        EXPECT_EQ(*chosen, "Week");
    }
    user.press(Qt::Key_Tab);
    EXPECT_EQ(user.focused(), "After");
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    EXPECT_EQ(user.focused(), "Week");
    // Chosen by a screen reader's action rather than the keys, the choice takes the focus along.
    elementNamed(root, "Day")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    user.settle();
    EXPECT_EQ(*chosen, "Day");
    EXPECT_EQ(user.focused(), "Day");
}

TEST(Accessibility, ASheetOfTextStartsOnItsTextAndIsReadByLine)
{
    Observed<bool> open(false);
    RootView root({}, [&] {
        // The default focus sits on the text, so that opening the sheet does not land on the Done
        // button.
        const View text = Text("First line\nSecond line\nLast line").readByLine().defaultFocus();
        const View sheet = VStack(8,
            {Text("Notices"), ScrollView(text.padding(10)),
                Button("Done", PrimaryButtonStyle{}, [&] { open.set(false); })});
        return Button("Notices…", SecondaryButtonStyle{}, [&] {
            open.set(true);
        }).overlay(when(*open, Sheet{"Notices", sheet, [&] { open.set(false); }}));
    });
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    ASSERT_EQ(user.focused(), "First line\nSecond line\nLast line");
    Heard heard;
    // The focus widget is the whole drawn window. The element with the focus is drawn inside it
    // and has to be asked for as its child.
    QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(QApplication::focusWidget())->focusChild();
    // Null stays null here, so that a missing focus fails the assertion below instead of crashing
    // the test.
    QAccessibleTextInterface* lines = focus ? focus->textInterface() : nullptr;
    ASSERT_TRUE(lines);
    // It reads as a read-only text view, whose content is its text and not its name, which would be read as a whole.
    EXPECT_EQ(focus->role(), QAccessible::EditableText);
    EXPECT_TRUE(focus->state().readOnly);
    EXPECT_EQ(focus->text(QAccessible::Name), "");
    EXPECT_EQ(lines->text(0, lines->characterCount()), "First line\nSecond line\nLast line");
    // Asks for the line around the caret as a screen reader does. The line may come with its line
    // break, which trimmed() takes off.
    const auto lineAtCaret = [&] {
        int start = 0;
        int end = 0;
        return lines->textAtOffset(lines->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed();
    };
    // Down on the last line and Up on the first stay where they are, with no wrapping round.
    const std::pair<Qt::Key, QString> steps[] = {{Qt::Key_Down, "Second line"}, {Qt::Key_Down, "Last line"},
        {Qt::Key_Down, "Last line"}, {Qt::Key_Up, "Second line"}, {Qt::Key_Up, "First line"},
        {Qt::Key_Up, "First line"}};
    for (const auto& [key, line] : steps) {
        heard.take();
        user.press(key);
        EXPECT_EQ(lineAtCaret(), line);
    }
    // The Up before this, on the first line, came after the last take(). That one event is heard
    // here shows that a caret which cannot move is silent.
    user.press(Qt::Key_Down);
    // Of the text view, which has no name.
    EXPECT_THAT(heard.take(), ElementsAre("TextCaretMoved "));

    // Tab leaves the text and comes back to it, on the line where the reading stopped.
    EXPECT_THAT(user.tabRound(), ElementsAre("Done", "First line\nSecond line\nLast line"));
    // The steps ended on the first line and one more Down led to the second, which the round
    // through Done has not changed.
    EXPECT_EQ(lineAtCaret(), "Second line");
}

TEST(Accessibility, ALongTextShowsTheLineThatIsRead)
{
    constexpr int lineCount = 60;
    QStringList lines;
    for (int line = 1; line <= lineCount; ++line)
        lines.append("Line " + QString::number(line));
    const QString whole = lines.join('\n');
    RootView root({}, [&] { return ScrollView(Text(whole).readByLine().defaultFocus()); });
    User user(root, windowRoom);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(&root)->focusChild();
    ASSERT_TRUE(text && text->textInterface());
    const QRect window = QAccessible::queryAccessibleInterface(&root)->rect();
    // Down and up, far enough that the view has to follow.
    for (const int read : {40, 59, 20, 0}) {
        const int start = int(whole.indexOf(lines[read]));
        // One press moves the caret by one line, to its start, so it meets the offset exactly and
        // the loop ends.
        while (text->textInterface()->cursorPosition() != start)
            user.press(text->textInterface()->cursorPosition() < start ? Qt::Key_Down : Qt::Key_Up);
        const double middle = text->rect().top() + (read + 0.5) * text->rect().height() / lineCount;
        EXPECT_TRUE(window.top() < middle && middle < window.bottom()) << read;
    }
}

TEST(Accessibility, OnlyWhatIsDrawnCanBeReachedOrPressed)
{
    int presses = 0;
    Observed<bool> shown(true);
    RootView root({}, [&] {
        return VStack(0,
            {
                Text("A label"),
                Button("Silent", SecondaryButtonStyle{}, {}),
                VStack(0, {Button("Face", SecondaryButtonStyle{}, [&] { ++presses; })}).opacity(*shown ? 1 : 0),
            });
    });
    Heard heard;
    User user(root, windowRoom);
    // Kept beyond the hiding below, as a screen reader may hold on to an element that has gone
    // from the screen.
    QAccessibleInterface* face = elementNamed(root, "Face");
    ASSERT_TRUE(face);
    EXPECT_THAT(face->actionInterface()->actionNames(), Contains(QAccessibleActionInterface::pressAction()));
    // A plain text has no actions to offer at all. A button with an empty action has the interface
    // but names no press in it.
    EXPECT_FALSE(elementNamed(root, "A label")->actionInterface());
    EXPECT_THAT(elementNamed(root, "Silent")->actionInterface()->actionNames(),
        Not(Contains(QAccessibleActionInterface::pressAction())));

    heard.take();
    // At opacity 0 the button is still built, with its action, but counts as not drawn. It leaves
    // the tree and is told of as destroyed.
    shown.set(false);
    user.settle();
    EXPECT_THAT(heard.take(), ElementsAre("ObjectHide Face", "ObjectDestroyed Face"));
    EXPECT_FALSE(elementNamed(root, "Face"));
    EXPECT_TRUE(face->state().invisible);
    EXPECT_THAT(face->actionInterface()->actionNames(), IsEmpty());
    // A press through the old element must do nothing while the button cannot be seen.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    user.settle();
    EXPECT_EQ(presses, 0);

    shown.set(true);
    user.settle();
    EXPECT_THAT(heard.take(), ElementsAre("ObjectCreated Face"));
    // The element held since the beginning serves the button again, although a creation was told.
    EXPECT_FALSE(face->state().invisible);
}

/// A card that turns to a second face, and is replaced by a line once it is answered.
View turningCard(State<bool> turned, Observed<bool>& answered)
{
    // Checked first, so that an answer replaces both faces at once. The answer is held by
    // reference, as it belongs to the test and outlives the window.
    if (*answered)
        return HStack(8,
            {Text("Notes marked as fine").accessibilityRole(QAccessible::Notification),
                Button("Undo", LinkButtonStyle{}, [&answered] { answered.set(false); })})
            .accessibilityGroup();
    // Both faces are built at all times and lie on top of each other. Opacity alone decides which
    // one is drawn, and with it which one can be reached.
    const auto face = [](const View& content, bool visible) { return content.opacity(visible ? 1 : 0); };
    return ZStack({
        face(VStack(0,
                 {Text("Notes can record the screen"),
                     Button("Review", SecondaryButtonStyle{}, [turned] { turned.set(true); }),
                     Button("It's fine", SecondaryButtonStyle{}, [&answered] { answered.set(true); })}),
            !*turned),
        face(VStack(0, {Text("What it means"), Button("Back", SecondaryButtonStyle{}, [turned] { turned.set(false); })})
                 .defaultFocus(),
            *turned),
    });
}

TEST(Accessibility, TheFocusGoesWhereTheUserNowIs)
{
    Observed<bool> answered(false);
    RootView root({}, [&] {
        return VStack(0, {Button("Before", SecondaryButtonStyle{}, [] {}), withState(false, [&](State<bool> turned) {
                              return turningCard(turned, answered);
                          })});
    });
    User user(root, windowRoom);
    Heard heard;

    // Before comes first, and the second Tab reaches the visible face. The controls of the hidden
    // face are no stops.
    user.press(Qt::Key_Tab);
    user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "Review");
    heard.take();
    user.press(Qt::Key_Space);
    // Turning hides the pressed button, and the default focus of the second face leads to its
    // text.
    EXPECT_EQ(user.focused(), "What it means");
    EXPECT_THAT(heard.take(), Contains("Focus What it means"));
    user.press(Qt::Key_Tab);
    EXPECT_EQ(user.focused(), "Back");
    user.press(Qt::Key_Space);
    // The first face has no default focus of its own, yet the turn back leads to the button that
    // turned the card.
    EXPECT_EQ(user.focused(), "Review");
    EXPECT_THAT(heard.take(), Contains("Focus Review"));

    // What takes the place of an answered card gets the focus, but not its announcement, which speaks by itself.
    user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "It's fine");
    heard.take();
    user.press(Qt::Key_Space);
    EXPECT_EQ(user.focused(), "Undo");
    // The created element has an empty name because the group was given none. The role of a
    // notification brings both the spoken text and an alert.
    EXPECT_THAT(heard.take(),
        ::testing::IsSupersetOf(
            {"ObjectCreated ", "ObjectShow Notes marked as fine", "Alert Notes marked as fine", "Focus Undo"}));
    EXPECT_EQ(user.announcement(), "Notes marked as fine");

    // Spoken once, and gone with the line.
    root.update();
    user.settle();
    EXPECT_THAT(heard.take(), Not(Contains("ObjectShow Notes marked as fine")));
    // Undo has the focus, so Space brings the card back and the line goes.
    user.press(Qt::Key_Space);
    EXPECT_EQ(user.announcement(), "");
    EXPECT_FALSE(elementNamed(root, "Notes marked as fine"));
}

TEST(Accessibility, ASheetHidesWhatItCoversAndTakesTheKeyboard)
{
    Observed<bool> open(false);
    RootView root({}, [&] {
        const View sheet = VStack(
            8, {Text("Erase everything?"), Button("Cancel", SecondaryButtonStyle{}, [&] {
                    open.set(false);
                })}).padding(20);
        return VStack(0, {Button("Erase…", SecondaryButtonStyle{}, [&] {
            open.set(true);
        })}).overlay(when(*open, Sheet{"Erase", sheet, [&] { open.set(false); }}));
    });
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    user.settle();
    // The button still shows through behind the sheet, but a screen reader must not find it there.
    EXPECT_FALSE(elementNamed(root, "Erase…"));
    EXPECT_EQ(user.focused(), "Cancel");

    // Escape reaches the sheet's own closing action, although the focus is on Cancel.
    user.press(Qt::Key_Escape);
    EXPECT_FALSE(*open);
    EXPECT_TRUE(elementNamed(root, "Erase…"));
    // The control that opened the sheet has the focus again, now that it is back in the tree.
    EXPECT_EQ(user.focused(), "Erase…");
}

TEST(Accessibility, AMenuStartsOnItsChosenItemAndEscapeClosesIt)
{
    // A plain string will do, as nothing has to be redrawn when it changes.
    QString chosen = "Week";
    RootView root({}, [&] {
        const auto item = [&](const QString& title) {
            return MenuItem{title, [&, title] { chosen = title; }, chosen == title};
        };
        return MenuButton(Text("Show"), SecondaryButtonStyle{}, {item("Day"), item("Week"), item("Month")});
    });
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    // The menu opens on the chosen item and not on its first one, Day.
    EXPECT_EQ(user.focused(), "Week");
    ASSERT_TRUE(QApplication::activePopupWidget());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::activePopupWidget())->role(), QAccessible::PopupMenu);
    // Each row says whether it is the chosen one.
    for (const auto& [row, isChosen] : {std::pair("Day", false), {"Week", true}}) {
        EXPECT_EQ(user.control(row).role, QAccessible::RadioButton) << row;
        EXPECT_EQ(user.control(row).checked, isChosen) << row;
    }
    // Down moves the focus alone. Unlike in a group of choices, nothing is chosen until an item is
    // pressed, so Escape leaves Week as it was.
    user.press(Qt::Key_Down);
    EXPECT_EQ(user.focused(), "Month");
    user.press(Qt::Key_Escape);
    EXPECT_EQ(user.focused(), "Show");
    EXPECT_EQ(chosen, "Week");
}

} // namespace
} // namespace halvorin::testing

namespace halvorin::testing {
namespace {

TEST(Accessibility, PartsAreJoinedWithoutDoubledPunctuation)
{
    // A part that ends a sentence takes a bare space instead of the separator's mark, and an empty
    // part is left out with its separator. The end is looked for behind a closing isolate: "Meet."
    // inside isolates still ends in a full stop, while "Saved" inside them does not and gets the
    // comma.
    const std::tuple<QStringList, QString, QString> cases[] = {
        {{"It can now record your screen.", "To review"}, ", ", "It can now record your screen. To review"},
        {{"Meet", "", "To review"}, ", ", "Meet, To review"},
        {{"Saved\u2069", "Week 2"}, ", ", "Saved\u2069, Week 2"},
        {{"\u2068Meet.\u2069", "Week 2"}, ", ", "\u2068Meet.\u2069 Week 2"},
        {{"Apps", "Showing only the camera"}, ". ", "Apps. Showing only the camera"},
        {{"Copied.", "Notes"}, ". ", "Copied. Notes"},
        // An ellipsis belongs to the label that it ends.
        {{"Settings…", "Ctrl+,"}, ", ", "Settings…, Ctrl+,"},
    };
    for (const auto& [parts, separator, joined] : cases)
        EXPECT_EQ(joinedForSpeech(parts, separator), joined) << parts.join("|").toStdString();
}

TEST(Accessibility, ANoticeIsSpokenWhenItComesAndIsAStopOfItsOwn)
{
    Observed<bool> full(false);
    RootView root({}, [&] {
        return VStack(0,
            {
                Button("Camera", SecondaryButtonStyle{}, [] {}),
                when(*full, Text("The disk is full.").focusable().accessibilityLive(true)),
                Button("Later", SecondaryButtonStyle{}, [] {}),
            });
    });
    Heard heard;
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    heard.take();

    full.set(true);
    user.settle();
    EXPECT_EQ(user.focused(), "Camera");
    // The focus stays on Camera, where a live text that newly comes would be silent by default.
    // Here accessibilityLive(true) has it spoken all the same.
    EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow The disk is full."));
    // The round starts behind the focus and ends on it. Being focusable is what makes the notice,
    // a mere text, a stop.
    EXPECT_THAT(user.tabRound(), ElementsAre("The disk is full.", "Later", "Camera"));
    // Once there, it is not news again.
    root.update();
    user.settle();
    EXPECT_THAT(heard.take().filter("ObjectShow"), IsEmpty());
}

TEST(Accessibility, AStatusThatChangedWhileItsWindowWasAwayIsNoNews)
{
    Observed<int> count(1);
    RootView root({}, [&] {
        return VStack(0,
            {Button("Camera", SecondaryButtonStyle{}, [] {}),
                Text("Alerts").accessibilityStatus("1 of " + QString::number(*count))});
    });
    Heard heard;
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    heard.take();

    root.hide();
    // The status changes from "1 of 1" to "1 of 2" between hiding and showing, so the window comes
    // back with a text that was not said.
    count.set(2);
    root.show();
    user.settle();
    EXPECT_THAT(heard.take().filter("ObjectShow"), IsEmpty());
    // Back on the screen, it is heard again, whether or not the window had anything new to show.
    for (const int next : {3, 4}) {
        count.set(next);
        user.settle();
        EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow 1 of " + QString::number(next)));
        // Hidden and shown with no change in between. The next round then proves that such a
        // return does not swallow the status that follows it.
        root.hide();
        root.show();
        user.settle();
    }
}

TEST(Accessibility, AStatusIsSaidInTheWindowThatTheUserIsInAlone)
{
    Observed<bool> quiet(true);
    // Both windows are built from the same body and the same value, so one change alters the
    // status in both.
    const auto body = [&] {
        return Text("Viewer").accessibilityStatus(
            *quiet ? "Sessions in Viewer do not alert" : "Sessions in Viewer alert again");
    };
    Heard heard;
    RootView behind({}, body);
    User elsewhere(behind, windowRoom);
    RootView front({}, body);
    User user(front, windowRoom);
    // The test rests on the later window being the active one, so it stops here if that is not so.
    ASSERT_TRUE(front.isActiveWindow() && !behind.isActiveWindow());
    heard.take();

    quiet.set(false);
    user.settle();
    // Exactly one event is expected. A second one would be the window behind speaking too.
    EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow Sessions in Viewer alert again"));
}

TEST(Accessibility, GoingBackReturnsTheFocusToWhereTheUserWasOnThatPageAndSaysWhichPageItIs)
{
    Observed<int> page(1);
    Observed<bool> back(false);
    RootView root({}, [&] {
        const auto turn = [&](int to, bool stepBack) {
            // The direction and the page are set in one action, so that the page is built knowing
            // whether the user stepped back to it.
            return [&, to, stepBack] {
                back.set(stepBack);
                page.set(to);
            };
        };
        // The key below sets the two pages apart, and the same number serves as the name under
        // which the focus of a page is remembered.
        const View content = *page == 1
            ? VStack(0, {Button("One", SecondaryButtonStyle{}, [] {}), Button("Two", SecondaryButtonStyle{}, [] {})})
            : VStack(0, {Text("Second page"), Button("Three", SecondaryButtonStyle{}, [] {})});
        return VStack(0,
            {
                // Out of use on the first page, as Back is where the way begins.
                Button("Back", SecondaryButtonStyle{}, turn(1, true)).disabled(*page == 1),
                Button("Next", SecondaryButtonStyle{}, turn(2, false)),
                content.remembersFocus(QString::number(*page), *back, "Page " + QString::number(*page))
                    .key(QString::number(*page)),
            });
    });
    Heard heard;
    User user(root, windowRoom);
    // Back is disabled on the first page, so the stops are Next, One and Two.
    for (int stop = 0; stop < 3; ++stop)
        user.press(Qt::Key_Tab);
    ASSERT_EQ(user.focused(), "Two");
    // From Two over One to Next, which stands outside the page. One is therefore the last control
    // of the page that had the focus.
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    ASSERT_EQ(user.focused(), "Next");
    user.press(Qt::Key_Space);
    ASSERT_TRUE(user.sees("Second page"));
    // On the second page Back is in use and is the stop before Next.
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    ASSERT_EQ(user.focused(), "Back");
    heard.take();

    // Back goes out of use, and the focus goes back to the control that the user left the first page from, the last
    // one that had it there.
    user.press(Qt::Key_Space);
    EXPECT_EQ(user.focused(), "One");
    EXPECT_THAT(heard.take().filter("ObjectShow"), ElementsAre("ObjectShow Page 1"));
    // A page reached by other means leaves the focus to its own ways.
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    // Next leads on to page 2 without stepping back, so neither a remembered focus nor the page's
    // name comes into play.
    user.press(Qt::Key_Space);
    EXPECT_EQ(user.focused(), "Next");
    EXPECT_THAT(heard.take().filter("ObjectShow"), IsEmpty());
}

TEST(Accessibility, ShiftF10OpensTheMenuOfTheFocusedControlWhichGivesItTheFocusBackBeforeActing)
{
    QString copied;
    RootView root({}, [&] {
        const auto copy = [&](const QString& name) {
            // The name is copied into the action, which runs after the builder has returned. The
            // root, named inside its own builder, is used when an item is chosen, by which time it
            // is complete.
            return MenuItem{"Copy name", [&, name] {
                                copied = name;
                                root.scene().announce("Copied");
                            }};
        };
        return VStack(0,
            {
                Button("Notes", SecondaryButtonStyle{}, [] {}).contextMenu({copy("Notes")}),
                Button("Meet", SecondaryButtonStyle{}, [] {}).contextMenu({copy("Meet")}),
            });
    });
    Heard heard;
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    user.press(Qt::Key_Tab);
    // The second button has the focus, so "Meet" below shows that its own menu opened and not the
    // first button's.
    user.press(Qt::SHIFT | Qt::Key_F10);
    ASSERT_TRUE(QApplication::activePopupWidget());
    EXPECT_EQ(user.focused(), "Copy name");
    // Screen readers find the menu inside its window, which they do not leave for it.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&root);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(QApplication::activePopupWidget());
    EXPECT_EQ(menu->parent(), window);
    // The way down has to agree with the way up: the window lists the menu as the child at the
    // index that it gives for it.
    EXPECT_EQ(window->child(window->indexOfChild(menu)), menu);
    heard.take();
    // They hear the control have the focus again, and not the window's root on the way, then what the item did.
    user.press(Qt::Key_Return);
    EXPECT_EQ(copied, "Meet");
    EXPECT_EQ(user.focused(), "Meet");
    // Other kinds of events are filtered out, and the order of the two that stay is fixed.
    // Announced before the focus returned, the message could be cut short by the reading of the
    // button.
    EXPECT_THAT(heard.take().filter(QRegularExpression("^(Focus|ObjectShow) ")),
        ElementsAre("Focus Meet", "ObjectShow Copied"));
}

TEST(Accessibility, AFocusRingLeavesTheTextOfATightButtonClear)
{
    RootView root({}, [&] {
        return VStack(0, {Button(Text("Meet").size(12), HoverStyle{6}, [] {}).width(120, Align::leading)}).padding(20);
    });
    User user(root, windowRoom);
    user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.seesFocusRing());
    const QImage picture = user.picture();
    // The accent depends on the theme, so it is resolved with the one that the window draws in.
    const QColor accent = Brand::accent.resolved(root.scene().top().context().theme);
    // Its rounded corners may cut those of the frame, where no letter is.
    const QRect button = user.control("Meet").rect.adjusted(6, 0, -6, 0);
    // The button's frame is in points and the picture in device pixels. bottom() is the last row
    // inside, hence the 1 added: at a ratio of 2, a button from 20 to 35 covers the rows 40 to 71.
    const double ratio = picture.devicePixelRatio();
    int covered = 0;
    for (int y = int(button.top() * ratio); y < int((button.bottom() + 1) * ratio); ++y) {
        for (int x = int(button.left() * ratio); x < int((button.right() + 1) * ratio); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The differences of the three channels are added up, so that blended pixels of the
            // ring count too: 19 off in each makes 57 and counts, 20 in each makes 60 and does
            // not.
            covered += std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green())
                    + std::abs(pixel.blue() - accent.blue())
                < 60;
        }
    }
    EXPECT_EQ(covered, 0) << "pixels of the ring inside the button, over its text";
}

} // namespace
} // namespace halvorin::testing
