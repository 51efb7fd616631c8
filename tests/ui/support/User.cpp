/*
 * Turns names into nodes of the front window's scenes, and nodes into the events or readings that
 * a test asks for. A lookup settles Qt first and then walks the visible views for matches; an
 * action also scrolls to its target and settles again afterwards. Nodes are looked up anew for
 * each call, because serving events can rebuild a scene and leave an old pointer dangling. An
 * action or a control reading whose target is missing records a failure but does not stop the
 * test, which goes on with null or an empty result.
 */
#include "ui/support/User.h"

#include "ui/kit/core/Accessibility.h"
#include "ui/kit/core/RootView.h"
#include "ui/kit/core/Scene.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

namespace halvorin::testing {

using kit::Node;

QString asSeen(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("[\u2066-\u2069]")));
}

namespace {

// In milliseconds, and an upper bound: the waits that take it return as soon as their condition
// holds.
constexpr int patience = 20'000;

std::vector<Node*> nodesOf(QWidget& window)
{
    std::vector<Node*> nodes;
    for (QWidget* widget : QList{&window} + window.findChildren<QWidget*>()) {
        // Plain widgets fail the cast. The window check drops views that are children to Qt but
        // sit in a window of their own, such as a popup, so one window's nodes never mix with
        // another's.
        const auto* root = dynamic_cast<RootView*>(widget);
        if (!root || !root->isVisible() || root->window() != window.window())
            continue;
        // The predicate accepts nothing, so the search runs on through the whole tree and serves
        // as a walk.
        root->scene().top().find([&nodes](Node& node) {
            nodes.push_back(&node);
            return false;
        });
    }
    return nodes;
}

QStringList textsOf(const std::vector<Node*>& nodes)
{
    QStringList texts;
    for (const Node* node : nodes) {
        if (!node->text().isEmpty())
            texts.append(asSeen(node->text()));
    }
    return texts;
}

/// The element that a screen reader meets for a node: the outermost one around it that is not a group.
Node* elementOf(Node* node)
{
    // A later hit overwrites an earlier one, so the outermost wins. The node itself counts even
    // with children, an ancestor only without: for a line of text in a button with no accessible
    // children this gives the button. A null node gives null, which control() relies on.
    Node* element = nullptr;
    for (Node* candidate = node; candidate; candidate = candidate->parent()) {
        if (kit::isAccessibleElement(*candidate) && (candidate == node || candidate->accessible()->childCount() == 0))
            element = candidate;
    }
    return element;
}

bool isReachableElement(Node* node)
{
    return kit::isAccessibleElement(*node) && elementOf(node) == node;
}

/// In its window's coordinates.
QPoint middleOf(const Node& node)
{
    // Cut to the visible part, so that a node half scrolled away is still hit: with a frame from 0
    // to 100 and a viewport that starts at 80, the middle is 90, not 50.
    const QWidget* widget = node.scene().widget();
    return widget->mapTo(widget->window(), (node.frame() & node.viewport()).center().toPoint());
}

QWindow* windowOf(const Node& node)
{
    return node.scene().widget()->window()->windowHandle();
}

} // namespace

User::User(QWidget& window, std::optional<QSize> size)
    : m_window(&window)
{
    // The size is set before the window shows, so that the first layout already has it.
    if (size)
        window.resize(*size);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.window(), patience));
    settle();
}

void User::settle()
{
    // A redraw may start a task whose effect asks for the next.
    for (int turn = 0; turn < 4; ++turn) {
        // processEvents() leaves deleteLater() requests pending when no event loop runs around it,
        // as in a test, so they are sent by hand. The fixed number of turns keeps a view that
        // redraws without end from hanging the test.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget* User::front() const
{
    // A menu lies over a dialog, and a dialog over the window. The result is null once the window
    // is destroyed, as m_window then clears itself.
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    return popup ? popup : modal ? modal : m_window ? m_window->window() : nullptr;
}

std::vector<Node*> User::nodes() const
{
    return front() ? nodesOf(*front()) : std::vector<Node*>();
}

QStringList User::texts()
{
    settle();
    return textsOf(nodes());
}

QStringList User::names()
{
    settle();
    QStringList names;
    for (Node* node : nodes()) {
        if (isReachableElement(node))
            names.append(asSeen(node->accessible()->text(QAccessible::Name)));
    }
    return names;
}

Node* User::find(const QString& name, int nth) const
{
    std::vector<Node*> matches;
    for (Node* node : nodes()) {
        const bool named = kit::isAccessibleElement(*node) && asSeen(kit::accessibleName(*node)) == name;
        // A node inside the last match is the same thing to a person: a button "Review" that holds
        // the text "Review" counts once.
        const bool repeatsMatch = !matches.empty() && matches.back()->contains(node);
        if ((named || asSeen(node->text()) == name) && !repeatsMatch)
            matches.push_back(node);
    }
    // Stable, so reading order survives in both halves. With a text "Camera" above a button
    // "Camera", 0 is the button and 1 the text. A negative `nth` becomes huge as size_t and gives
    // null.
    std::ranges::stable_partition(matches, [](Node* node) {
        const Node* element = elementOf(node);
        return element && element->isTabStop();
    });
    return size_t(nth) < matches.size() ? matches[size_t(nth)] : nullptr;
}

bool User::sees(const QString& name)
{
    settle();
    return find(name, 0);
}

Control User::control(const QString& name, int nth)
{
    settle();
    Node* element = elementOf(find(name, nth));
    if (!element) {
        ADD_FAILURE() << "No element \"" << name << "\" among: " << names().join(" | ");
        return {};
    }
    const QAccessibleInterface& accessible = *element->accessible();
    const QAccessible::State state = accessible.state();
    // The accessible rectangle is in screen coordinates. For a window at (100, 50), an element at
    // (110, 70) comes out at (10, 20).
    return {.role = accessible.role(),
        .name = asSeen(accessible.text(QAccessible::Name)),
        .value = asSeen(accessible.text(QAccessible::Value)),
        .hint = asSeen(accessible.text(QAccessible::Help)),
        .enabled = !state.disabled,
        .selected = bool(state.selected),
        .checked = bool(state.checked),
        .expanded = bool(state.expanded),
        .focused = bool(state.focused),
        .rect = accessible.rect().translated(-front()->mapToGlobal(QPoint()))};
}

Node* User::focusedNode()
{
    settle();
    const std::vector<Node*> all = nodes();
    // Each scene keeps a focus of its own; with several views, the first node that its scene names
    // is taken.
    const auto found = std::ranges::find_if(all, [](const Node* node) { return node->scene().focus() == node; });
    return found == all.end() ? nullptr : *found;
}

QString User::focused()
{
    const Node* focus = focusedNode();
    return focus ? asSeen(kit::accessibleName(*focus)) : QString();
}

bool User::seesFocusRing()
{
    const Node* focus = focusedNode();
    return focus && focus->scene().showsFocus(*focus);
}

QStringList User::tabRound()
{
    constexpr int limit = 400;
    QStringList names;
    press(Qt::Key_Tab);
    // Used only to compare addresses. With stops A, B, C and the focus on A, the first Tab lands
    // on B, and the result is B, C, A with the focus back on B. Where Tab reaches nothing, null
    // equals null and the round ends after one empty name.
    const Node* first = focusedNode();
    do {
        names.append(focused());
        press(Qt::Key_Tab);
    } while (focusedNode() != first && names.size() < limit);
    return names;
}

QString User::announcement()
{
    settle();
    for (Node* node : nodes()) {
        if (kit::isAccessibleElement(*node) && node->accessible()->role() == QAccessible::Notification)
            return asSeen(kit::accessibleName(*node));
    }
    return {};
}

Node* User::reach(const QString& name, int nth)
{
    settle();
    const auto scrollAll = [this](double pages) {
        // Whether anything moved is told from the nodes' tops, and that ends the search below at
        // the end of a list. Rows built or dropped change the list of tops too and count as
        // movement.
        const auto positions = [this] { return pluck(nodes(), [](const Node* node) { return node->frame().top(); }); };
        const auto before = positions();
        for (Node* node : nodes()) {
            if (node->canScroll())
                node->scrollBy(pages * node->frame().height());
        }
        settle();
        return positions() != before;
    };
    // The loop below only moves down, so a target above the current position would be missed
    // without going back to the top first.
    if (!find(name, nth))
        scrollAll(-unlimited);
    while (!find(name, nth) && scrollAll(1)) {
    }

    if (Node* node = find(name, nth); node && !node->viewport().contains(node->frame())) {
        node->scrollIntoView();
        settle();
        // Scrolling may have built or dropped namesakes, so `nth` no longer counts.
        const std::vector<Node*> all = nodes();
        // The old pointer is compared but not followed until it is known to be among the living
        // nodes; otherwise the name is looked up again.
        if (std::ranges::find(all, node) != all.end())
            return node;
    }
    Node* node = find(name, nth);
    if (!node)
        ADD_FAILURE() << "Nothing named \"" << name << "\" among: " << names().join(" | ");
    return node;
}

void User::scrollTo(const QString& name, int nth)
{
    reach(name, nth);
}

void User::clickWith(Qt::MouseButton button, const QString& name, int nth)
{
    if (const Node* node = reach(name, nth)) {
        // Window and point are taken before the first event, since the press may close the window
        // or rebuild the node. The guarded pointer then turns null and the release is left out.
        const QPointer<QWindow> window = windowOf(*node);
        const QPoint point = middleOf(*node);
        QTest::mouseMove(window, point);
        QTest::mousePress(window, button, {}, point);
        if (window)
            QTest::mouseRelease(window, button, {}, point);
    }
    settle();
}

void User::click(const QString& name, int nth)
{
    clickWith(Qt::LeftButton, name, nth);
}

void User::rightClick(const QString& name, int nth)
{
    clickWith(Qt::RightButton, name, nth);
}

void User::hover(const QString& name, int nth)
{
    if (const Node* node = reach(name, nth))
        QTest::mouseMove(windowOf(*node), middleOf(*node));
    settle();
}

QString User::tooltip(const QString& name, int nth)
{
    const Node* node = reach(name, nth);
    if (!node)
        return {};
    QWidget* widget = node->scene().widget();
    const QPoint point = widget->mapFrom(widget->window(), middleOf(*node));
    QHelpEvent request(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QCoreApplication::sendEvent(widget, &request);

    // Read before the Leave event, which may take the tooltip away. A hidden tooltip window gives
    // no nodes and so no text.
    QString text;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->windowType() == Qt::ToolTip)
            text = textsOf(nodesOf(*child)).join('\n');
    }
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    settle();
    return text;
}

void User::type(const QString& text)
{
    settle();
    // Split by code point, so an emoji arrives as one key rather than two halves. The front window
    // is asked for again each time, as a key may open or close a popup.
    for (const char32_t character : text.toUcs4()) {
        const auto key = Qt::Key(QChar::toUpper(character));
        QTest::sendKeyEvent(QTest::Click, front()->windowHandle(), key, QString::fromUcs4(&character, 1), {});
        settle();
    }
}

void User::press(QKeyCombination keys)
{
    settle();
    // The keys may close the window, and then there is nobody to tell of their release.
    const QPointer<QWindow> window = front()->windowHandle();
    // simulateEvent() passes on just the text it is given, so a plain Space has to bring its
    // blank.
    const QString text = keys == Qt::Key_Space ? " " : "";
    for (const bool down : {true, false}) {
        if (window)
            QTest::simulateEvent(window, down, keys.key(), keys.keyboardModifiers(), text, false);
    }
    settle();
}

void User::scroll(int points)
{
    settle();
    const QPoint middle = front()->rect().center();
    // Qt counts a wheel turn away from the user, which scrolls up, as positive, hence the minus:
    // 120 points down is sent as -120.
    QWheelEvent event(
        middle, front()->mapToGlobal(middle), {0, -points}, {0, -points}, {}, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(front()->windowHandle(), &event);
    settle();
}

QImage User::picture()
{
    const auto isStill = [this] {
        settle();
        return std::ranges::none_of(front()->findChildren<QAbstractAnimation*>(),
            [](const auto* animation) { return animation->state() == QAbstractAnimation::Running; });
    };
    EXPECT_TRUE(QTest::qWaitFor(isStill, patience));
    // The last step of an animation can leave a redraw due, which must happen before the grab.
    settle();
    return front()->grab().toImage();
}

void User::saveScreenshot(const QString& path)
{
    EXPECT_TRUE(picture().save(path)) << path;
}

} // namespace halvorin::testing
