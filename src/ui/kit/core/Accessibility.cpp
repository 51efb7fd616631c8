/*
 * Presents a scene's nodes to screen readers through Qt's accessibility interfaces and reports
 * what changes in them. Role, label and states are gathered from a node and its modifiers whenever
 * they are asked for, so the interfaces hold no copy that could go stale. Nodes that describe
 * nothing are passed over, which makes the tree that readers see flatter than the tree of nodes.
 * `AccessibleTree` keeps a record of the elements it last saw, and `update` sends events for the
 * differences. Nodes that go away must be reported through `willRemove` and `forget`, as the
 * records are keyed by their addresses.
 */
#include "ui/kit/core/Accessibility.h"

#include "ui/kit/core/Popups.h"
#include "ui/kit/core/RootView.h"
#include "ui/kit/core/Scene.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QRegularExpression>

namespace halvorin::kit {

namespace {

/// The outermost of the modifiers around a node, or the node itself.
const Node& withModifiers(const Node& node)
{
    // A modifier is known by its `content()` being the node below it. The climb ends at the first
    // parent that merely has the node among its children.
    return node.parent() && node.parent()->content() == &node ? withModifiers(*node.parent()) : node;
}

Semantics semanticsOf(const Node& node)
{
    Semantics semantics;
    // The node describes itself first and its modifiers follow from the inside out, all writing
    // into one `Semantics`. `end` is the first ancestor that is no modifier of the node, or null
    // at the top of the tree.
    const Node* end = withModifiers(node).parent();
    for (const Node* layer = &node; layer != end; layer = layer->parent())
        layer->describe(semantics);
    return semantics;
}

/// A button that is one choice of several reads as a radio button, whose being chosen is its checked state: Qt's
/// bridge tells screen readers of a change of that state, and of none of the selected state.
bool isChoiceButton(const Semantics& semantics)
{
    // `selected` is tested for being set, not for being true, so a button with `selected` false is
    // a radio button too, an unchecked one.
    return semantics.selected && semantics.role == QAccessible::Button;
}

/// The elements at or below `node`, without those inside them.
void collectElements(Node& node, std::vector<Node*>& elements)
{
    // One hidden or inaccessible node cuts off all that lies below it.
    if (!node.isShown() || !node.context().accessible)
        return;
    if (isAccessibleElement(node)) {
        // The search stops here, so an element inside another is listed by the inner one's own
        // container and not twice.
        elements.push_back(&node);
        return;
    }
    for (const auto& child : node.children())
        collectElements(*child, elements);
}

bool isOpen(const Scene& scene)
{
    // The widget is tested first because a scene may have none. `announce` relies on this test
    // before it dereferences the widget.
    return scene.widget() && scene.widget()->isVisible() && !scene.isCovered();
}

// Starts at the children, so the node itself is not in the list. A scene that is not open gives an
// empty list, which also empties the names that are put together from it.
std::vector<Node*> elementsInside(const Node& node)
{
    std::vector<Node*> elements;
    if (!isOpen(node.scene()))
        return elements;
    for (const auto& child : node.children())
        collectElements(*child, elements);
    return elements;
}

/// Speech and braille run in the order of the characters, so a name needs no isolating there, and a screen reader
/// would say or show the isolates.
QString spoken(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]")));
    return text;
}

/// The elements inside a node, found again after each redraw.
class Children {
public:
    explicit Children(const Node& node)
        : m_node(node)
    {
    }

    int count() const { return int(nodes().size()); }
    QAccessibleInterface* at(int index) const
    {
        // An index out of range, negative ones included, gives null.
        return index >= 0 && index < count() ? nodes()[size_t(index)]->accessible() : nullptr;
    }

    int indexOf(const QAccessibleInterface* child) const
    {
        const auto found = std::ranges::find(nodes(), child, &Node::accessible);
        return found == nodes().end() ? -1 : int(found - nodes().begin());
    }

    QAccessibleInterface* under(int x, int y) const
    {
        // Searches from the last element to the first, so where two overlap the later one wins.
        // The point is in screen coordinates, as `rect` is. Elements scrolled out of their
        // viewport are skipped even if their rectangle holds the point.
        const auto found = std::ranges::find_if(nodes().rbegin(), nodes().rend(), [=](Node* node) {
            return node->accessible()->rect().contains(x, y) && !node->accessible()->state().offscreen;
        });
        return found == nodes().rend() ? nullptr : (*found)->accessible();
    }

private:
    const std::vector<Node*>& nodes() const
    {
        const auto now = std::pair(m_node.scene().revision(), isOpen(m_node.scene()));
        // The first call finds an empty `m_revision` and so builds the list. Later calls rebuild
        // it when the scene's revision or its being open differs; the revision alone would keep
        // the old elements when a window is hidden without a redraw. A reference got from here
        // shows the new contents after a rebuild, and its iterators are void by then.
        if (std::exchange(m_revision, now) != now)
            m_nodes = elementsInside(m_node);
        return m_nodes;
    }

    const Node& m_node;
    mutable std::optional<std::pair<quint64, bool>> m_revision;
    mutable std::vector<Node*> m_nodes;
};

// The interface of a single node, which must outlive it. It has no QObject behind it, and `isOurs`
// tells it from a widget's interface by that. The action and text interfaces are private bases, so
// others reach them through `interface_cast`, which decides for each node whether it has them.
class Element : public QAccessibleInterface, QAccessibleActionInterface, QAccessibleTextInterface {
public:
    explicit Element(Node& node)
        : m_node(node)
        , m_children(node)
    {
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget().window()->windowHandle(); }

    QAccessibleInterface* parent() const override
    {
        // Nodes that are no elements are skipped on the way up, just as `collectElements` skips
        // them on the way down. An element with none above it belongs to the widget's own
        // interface.
        for (Node* ancestor = m_node.parent(); ancestor; ancestor = ancestor->parent()) {
            if (isAccessibleElement(*ancestor))
                return ancestor->accessible();
        }
        return QAccessible::queryAccessibleInterface(&widget());
    }

    // Only a group shows what it contains. Any other element reads as a leaf, and what lies inside
    // goes into its name unless it has a label.
    int childCount() const override { return isGroup() ? m_children.count() : 0; }
    QAccessibleInterface* child(int index) const override { return isGroup() ? m_children.at(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_children.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override { return isGroup() ? m_children.under(x, y) : nullptr; }

    QAccessible::Role role() const override
    {
        const Semantics semantics = semanticsOf(m_node);
        // An element may have just a label or a value, and then it reads as plain text.
        return isChoiceButton(semantics) ? QAccessible::RadioButton : semantics.role.value_or(QAccessible::StaticText);
    }

    QString text(QAccessible::Text kind) const override
    {
        // Outside text views the name comes from `spokenText`, which adds the value to the name,
        // so a reader that asks for the name alone still gets both.
        const Semantics semantics = semanticsOf(m_node);
        switch (kind) {
        // A text view's content is its text, not its name, so that it is read by line rather than as a whole.
        case QAccessible::Name: return spoken(isTextView() ? semantics.label.value_or(QString()) : spokenText(m_node));
        case QAccessible::Value: return spoken(semantics.value);
        case QAccessible::Help: return spoken(semantics.hint);
        // AT-SPI carries no help.
        case QAccessible::Description: return spoken(semantics.hint);
        default: return {};
        }
    }

    void setText(QAccessible::Text, const QString&) override {}

    // Frames are relative to the widget while Qt wants screen coordinates. With the widget's
    // origin at (100, 50), a frame at (10, 20) is reported at (110, 70).
    QRect rect() const override { return m_node.frame().toRect().translated(widget().mapToGlobal(QPoint())); }

    QAccessible::State state() const override
    {
        const Semantics semantics = semanticsOf(m_node);
        QAccessible::State state;
        state.disabled = !m_node.context().enabled;
        state.invisible = !isPresent(m_node);
        // An element that is present but scrolled out of its viewport is offscreen without being
        // invisible.
        state.offscreen = state.invisible || !m_node.viewport().intersects(m_node.frame());
        state.focused = m_node.scene().focus() == &m_node && m_node.scene().hasKeyboard();
        // A node that holds the focus without being a tab stop still counts as focusable, so the
        // two states do not contradict each other.
        state.focusable = m_node.isTabStop() || state.focused;
        state.selectable = semantics.selected.has_value();
        state.selected = semantics.selected.value_or(false);
        state.checkable = semantics.checked.has_value() || isChoiceButton(semantics);
        // A `checked` of the element's own comes first. A button with `selected` true and no
        // `checked` is selected and also checked; a tab with the same values is selected but not
        // checkable.
        state.checked = semantics.checked.value_or(state.selected && isChoiceButton(semantics));
        state.readOnly = isTextView();
        state.expandable = semantics.expanded.has_value();
        state.expanded = semantics.expanded.value_or(false);
        // Comparing the optional with false holds only when it is set, so an element that cannot
        // expand is neither expanded nor collapsed.
        state.collapsed = semantics.expanded == false;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // A text that can be read by line is read as Qt's read-only text view is.
        if (type == QAccessible::TextInterface)
            return m_node.caret() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        // A text or a picture has nothing to do.
        const bool acts = m_node.isTabStop() || m_node.pressAction();
        // The explicit cast matters: the caller turns the bare `void*` straight back into the
        // interface it asked for, and `this` itself would be the address of a different base.
        return type == QAccessible::ActionInterface && acts ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

private:
    bool isUsable() const { return isPresent(m_node) && m_node.context().enabled; }

    // `doAction` checks against this same list, so an element that is disabled or not present
    // refuses an action even when it is asked for by name.
    QStringList actionNames() const override
    {
        QStringList names;
        if (isUsable() && m_node.pressAction())
            names.append(pressAction());
        if (isUsable() && m_node.isTabStop())
            names.append(setFocusAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (!actionNames().contains(name))
            return;
        if (name == setFocusAction()) {
            m_node.scene().setFocus(&m_node, true);
        } else {
            // An action may open a dialog and wait for it, which the one who asked must not have to.
            m_node.scene().afterRedraw([id = QAccessible::uniqueId(this)] {
                // By now the node may be gone, so the element is looked up again by its id instead
                // of being captured. It may also have been disabled or hidden since the request,
                // so `isUsable` is asked once more.
                const auto* element = dynamic_cast<Element*>(QAccessible::accessibleInterface(id));
                if (element && element->isUsable()) {
                    if (const Action press = element->m_node.pressAction())
                        press();
                }
            });
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Only the caret moves; the lines are told apart by their line breaks.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return m_node.caret().value_or(0); }
    void setCursorPosition(int) override {}
    // `end` is exclusive: 1 and 3 on "hello" give "el".
    QString text(int start, int end) const override { return m_node.text().mid(start, end - start); }
    int characterCount() const override { return int(m_node.text().size()); }
    // Places of single characters are not reported; the empty rectangle here and the -1 below mean
    // that there is no answer.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        // The whole text is one run without attributes, whatever offset is asked about.
        return {};
    }

    // Needs a scene that has a widget.
    QWidget& widget() const { return *m_node.scene().widget(); }
    bool isGroup() const { return semanticsOf(m_node).group; }
    /// A text with a caret, which reads as Qt's read-only text view.
    bool isTextView() const { return m_node.caret().has_value(); }

    Node& m_node;
    Children m_children;
};

QAccessible::Role roleOf(const RootView& view)
{
    switch (view.windowType()) {
    case Qt::ToolTip: return QAccessible::ToolTip;
    case Qt::Sheet: return QAccessible::Dialog;
    // The kit's only popups are menus.
    case Qt::Popup: return QAccessible::PopupMenu;
    default: return QAccessible::Pane;
    }
}

// The interface of the widget that shows a scene. It may outlive that scene, so the overrides that
// use `m_scene` or `m_children` ask `isValid` first.
class Root : public QAccessibleWidget {
public:
    explicit Root(RootView& view)
        : QAccessibleWidget(&view, roleOf(view))
        , m_scene(view.scene())
        , m_children(m_scene.top())
    {
    }

    /// False while the widget is being destroyed, when its scene is gone already.
    bool isValid() const override { return QAccessibleWidget::isValid() && dynamic_cast<RootView*>(object()); }

    /// A popup may be asked about before it has become one.
    QAccessible::Role role() const override
    {
        // `isValid` has already found the object to be a RootView, so the static cast holds. The
        // role is worked out anew because the window type can change after construction.
        return isValid() ? roleOf(*static_cast<RootView*>(object())) : QAccessibleWidget::role();
    }

    /// A menu lies inside the window that opened it, as screen readers see it: so it is no window that they leave,
    /// and closing it does not bring them back to that window as if it were new.
    QAccessibleInterface* parent() const override
    {
        QWidget* owner = isValid() && isMenu(*widget()) ? widget()->parentWidget() : nullptr;
        return owner ? QAccessible::queryAccessibleInterface(owner) : QAccessibleWidget::parent();
    }

    /// The elements, then the menus open over them.
    int childCount() const override { return isValid() ? m_children.count() + int(menus().size()) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        // With 5 elements and 2 open menus, indices 0 to 4 are elements, 5 and 6 are menus, and 7
        // gives null. A negative index goes to `m_children.at`, which gives null too.
        // `indexOfChild` must keep the same order.
        if (!isValid() || index < m_children.count())
            return isValid() ? m_children.at(index) : nullptr;
        const std::vector<QWidget*> open = menus();
        const auto menu = size_t(index - m_children.count());
        return menu < open.size() ? QAccessible::queryAccessibleInterface(open[menu]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!isValid() || !child)
            return -1;
        const std::vector<QWidget*> open = menus();
        // Menus are found by the widget behind the interface. An `Element` has a null object,
        // matches no menu and is looked up among the elements.
        const auto menu = std::ranges::find(open, child->object());
        return menu == open.end() ? m_children.indexOf(child) : m_children.count() + int(menu - open.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override { return isValid() ? m_children.under(x, y) : nullptr; }

    /// What has the focus is always an element inside, so the root is not one that could have it.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = state.focusable = false;
        return state;
    }

    QAccessibleInterface* focusChild() const override
    {
        Node* focus = isValid() ? m_scene.focus() : nullptr;
        return focus && isAccessibleElement(*focus) ? focus->accessible() : nullptr;
    }

private:
    // Looks at direct children only, so a menu whose parent widget is another menu is listed under
    // that one, in line with `parent`.
    std::vector<QWidget*> menus() const
    {
        std::vector<QWidget*> open;
        for (QObject* child : widget()->children()) {
            auto* menu = qobject_cast<QWidget*>(child);
            if (menu && isMenu(*menu) && menu->isVisible())
                open.push_back(menu);
        }
        return open;
    }

    Scene& m_scene;
    Children m_children;
};

/// Something said once, that stands nowhere on screen.
class Announcement : public QAccessibleInterface {
public:
    Announcement(QWidget& widget, QString text)
        : m_widget(&widget)
        , m_text(std::move(text))
    {
    }

    bool isValid() const override { return m_widget; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget.data()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? spoken(m_text) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override { return {}; }

private:
    // The widget may be destroyed while the announcement is still registered. The pointer then
    // becomes null and the interface reports itself invalid.
    QPointer<QWidget> m_widget;
    QString m_text;
};

// Qt takes ownership of the interface returned here.
QAccessibleInterface* makeRoot(const QString& className, QObject* object)
{
    if (auto* view = dynamic_cast<RootView*>(object))
        return new Root(*view);
    // A plain widget that holds a view in a window of its own is that window.
    auto* widget = qobject_cast<QWidget*>(object);
    if (className == "QWidget" && widget && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    // Null leaves the object to the other factories.
    return nullptr;
}

void notify(const Node& node, QAccessible::Event kind)
{
    // The event is built from the interface, as an `Element` has no object to build it from. This
    // calls into the node, so the node must still be alive.
    QAccessibleEvent event(const_cast<Node&>(node).accessible(), kind);
    QAccessible::updateAccessibility(&event);
}

/// Elements whose interface is a widget's tell of themselves.
bool isOurs(Node& node)
{
    return !node.accessible()->object();
}

/// The states that screen readers are told of when they change, one at a time as Qt's bridge wants them.
std::vector<QAccessible::State> changedStates(const QAccessible::State& was, const QAccessible::State& now)
{
    std::vector<QAccessible::State> changes;
    // Each entry has a single bit set, which says that this state changed and not what it is now.
    // A box that is unchecked gives one entry with `checked` true; something that opens gives two,
    // one for `expanded` and one for `collapsed`.
    const auto compare = [&](bool before, bool after, void (*mark)(QAccessible::State&)) {
        if (before != after)
            mark(changes.emplace_back());
    };
    compare(was.checked, now.checked, [](QAccessible::State& state) { state.checked = true; });
    compare(was.selected, now.selected, [](QAccessible::State& state) { state.selected = true; });
    compare(was.disabled, now.disabled, [](QAccessible::State& state) { state.disabled = true; });
    compare(was.expanded, now.expanded, [](QAccessible::State& state) { state.expanded = true; });
    compare(was.collapsed, now.collapsed, [](QAccessible::State& state) { state.collapsed = true; });
    return changes;
}

} // namespace

void installAccessibility()
{
    // This must run before Qt is first asked for the interface of a view, because Qt keeps the
    // interface it made for an object.
    QAccessible::installFactory(makeRoot);
}

QAccessible::Id registerAccessible(Node& node)
{
    // Qt's registry owns the Element from here on, and it is deleted through the returned id. That
    // has to happen before the node is destroyed, since the Element refers to it.
    return QAccessible::registerAccessibleInterface(new Element(node));
}

bool isAccessibleElement(const Node& node)
{
    // A modifier is no element itself; what it describes counts for the node it wraps.
    if (node.content() || !node.context().accessible)
        return false;
    const Semantics semantics = semanticsOf(node);
    // A label that is set but empty still makes an element, while an empty value does not.
    return semantics.role || semantics.label || !semantics.value.isEmpty();
}

QString accessibleName(const Node& node)
{
    // A label replaces the content altogether, even when it is empty. Without one, the name is the
    // node's own text followed by the names of the elements inside: a button around an unnamed
    // icon and the text "Save" is named "Save".
    if (const auto label = semanticsOf(node).label)
        return *label;
    QStringList parts{node.text()};
    for (const Node* element : elementsInside(node))
        parts.append(accessibleName(*element));
    return joinedForSpeech(parts);
}

QString spokenText(const Node& node)
{
    // Unlike `accessibleName`, this includes values. A node that is no element, such as a plain
    // stack, is read as the sum of what lies inside it.
    if (isAccessibleElement(node))
        return joinedForSpeech({accessibleName(node), semanticsOf(node).value});
    QStringList parts{node.text()};
    for (const Node* element : elementsInside(node))
        parts.append(spokenText(*element));
    return joinedForSpeech(parts);
}

bool isPresent(const Node& node)
{
    if (!isOpen(node.scene()) || !node.context().accessible)
        return false;
    // The whole chain of parents is checked, because a node inside a hidden one may still call
    // itself shown.
    for (const Node* layer = &node; layer; layer = layer->parent()) {
        if (!layer->isShown())
            return false;
    }
    return true;
}

Node* firstReadableElement(Node& node, const std::function<bool(const Node&)>& wanted)
{
    if (!node.isShown() || !node.context().accessible)
        return nullptr;
    // A group is searched for its members instead of being returned. Any other element ends the
    // search in its branch: if it has no name, is a notification or is not wanted, nothing inside
    // it is tried and the search goes on with the next sibling.
    if (isAccessibleElement(node) && !semanticsOf(node).group) {
        const bool readable = semanticsOf(node).role != QAccessible::Notification && !accessibleName(node).isEmpty();
        return readable && wanted(node) && isPresent(node) ? &node : nullptr;
    }
    for (const auto& child : node.children()) {
        if (Node* found = firstReadableElement(*child, wanted))
            return found;
    }
    return nullptr;
}

bool isChoice(const Node& node)
{
    if (!isAccessibleElement(node))
        return false;
    const Semantics semantics = semanticsOf(node);
    // Buttons and tabs count whether or not they are the chosen one; `isChosen` tells them apart.
    return isChoiceButton(semantics) || (semantics.selected && semantics.role == QAccessible::PageTab);
}

bool isChosen(const Node& node)
{
    return semanticsOf(node).selected.value_or(false);
}

void notifyAccessibleFocus(Node& node)
{
    // A widget reports its own focus.
    if (QAccessible::isActive() && isAccessibleElement(node) && isOurs(node))
        notify(node, QAccessible::Focus);
}

void notifyCaretMoved(Node& node)
{
    if (!QAccessible::isActive() || !isAccessibleElement(node) || !node.caret())
        return;
    QAccessibleTextCursorEvent event(node.accessible(), *node.caret());
    QAccessible::updateAccessibility(&event);
}

AccessibleTree::AccessibleTree(Scene& scene)
    : m_scene(scene)
{
}

void AccessibleTree::update()
{
    if (!QAccessible::isActive() || !isOpen(m_scene)) {
        // Starting afresh keeps a window that opens again, or a reader that starts later, from
        // being compared with old records.
        reset();
        return;
    }
    std::vector<std::pair<Node*, Record>> now;
    // The lambda is passed to itself because it cannot name itself. An element is recorded before
    // those inside it, so the loop over `now` below reaches a group before its members. `parent`
    // is the enclosing group, or null at the top. Only groups are entered, as other elements show
    // no children.
    const auto collect = [&](const auto& self, Node& node, const Node* parent) -> void {
        for (const auto& child : node.children()) {
            std::vector<Node*> elements;
            collectElements(*child, elements);
            for (Node* element : elements) {
                if (!isOurs(*element))
                    continue;
                const QAccessibleInterface& interface = *element->accessible();
                now.emplace_back(element,
                    Record{parent, interface.text(QAccessible::Name), interface.text(QAccessible::Description),
                        interface.state(), interface.role() == QAccessible::Notification});
                if (semanticsOf(*element).group)
                    self(self, *element, element);
            }
        }
    };
    collect(collect, m_scene.top(), nullptr);

    // The new records are in place before the comparison, since `moved` looks up the present
    // parent in them and the former one in `before`.
    auto before = std::exchange(m_records, {});
    for (auto& [node, record] : now)
        m_records.emplace(node, record);
    // The first run after construction or `reset` only fills the records; without this, every
    // element of a new window would be reported as created.
    if (!std::exchange(m_primed, true))
        return;

    // True for an element that has left or has changed its parent. The node must be in `before`,
    // or `at` throws, which is why the callers check that first.
    const auto moved = [&](const Node* node) {
        const auto found = m_records.find(node);
        return found == m_records.end() || found->second.parent != before.at(node).parent;
    };
    // When a group leaves with two buttons in it, the group alone is reported. A button that moves
    // out of a group that stays is reported itself.
    for (const auto& [node, record] : before) {
        // An element that leaves takes those inside it along.
        if (moved(node) && (!record.parent || !before.contains(record.parent) || !moved(record.parent))) {
            // Nodes in `before` are still called here, so one that has been destroyed must have
            // been dropped from the records by then.
            notify(*node, QAccessible::ObjectHide);
            notify(*node, QAccessible::ObjectDestroyed);
        }
    }
    for (const auto& [node, record] : now) {
        const auto former = before.find(node);
        if (former == before.end() || former->second.parent != record.parent) {
            // The same rule as for leaving: what arrives inside a new or moved group is found
            // through that group and gets no event of its own.
            if (!record.parent || (before.contains(record.parent) && !moved(record.parent)))
                notify(*node, QAccessible::ObjectCreated);
            // Outside the check above, so a notification is raised even when it comes inside a new
            // group.
            if (record.notification) {
                notify(*node, QAccessible::ObjectShow);
                notify(*node, QAccessible::Alert);
            }
            continue;
        }
        // Only elements that stayed under the same parent get this far.
        const Record& was = former->second;
        if (was.name != record.name)
            notify(*node, QAccessible::NameChanged);
        if (was.description != record.description)
            notify(*node, QAccessible::DescriptionChanged);
        for (const QAccessible::State& changed : changedStates(was.state, record.state)) {
            QAccessibleStateChangeEvent event(node->accessible(), changed);
            QAccessible::updateAccessibility(&event);
        }
        // What the user opened or closed is said, as nothing else of it reaches a screen reader.
        if (was.state.expanded != record.state.expanded && m_scene.focus() == node)
            announce(record.state.expanded ? "expanded" : "collapsed");
    }
}

// Speaks the regions whose text changed since the last call. The first call after a `reset`
// records the texts and says nothing.
void AccessibleTree::speakLiveRegions(
    const std::vector<Node*>& regions, const std::vector<const Node*>& arriving, bool focusHandedOn)
{
    if (!QAccessible::isActive() || !isOpen(m_scene)) {
        m_liveTexts.reset();
        return;
    }
    std::unordered_map<const Node*, QString> now;
    QStringList spoken;
    for (const Node* region : regions) {
        // A region that is not present drops out of the record, so it counts as newly come when it
        // is back.
        if (!isPresent(*region))
            continue;
        const QString text = spokenText(*region);
        now.emplace(region, text);
        if (!m_liveTexts)
            continue;
        const auto former = m_liveTexts->find(region);
        const bool comes = former == m_liveTexts->end();
        // A region that comes is spoken if it is among `arriving` or the focus was handed on. A
        // known one is spoken when its text differs: "Saving" turning into "Saved" says "Saved",
        // and the same text again says nothing.
        if (comes ? focusHandedOn || std::ranges::find(arriving, region) != arriving.end() : former->second != text)
            spoken.append(text);
    }
    m_liveTexts = std::move(now);
    // One announcement, as screen readers may ask after a former one only once it has gone.
    announce(joinedForSpeech(spoken, QStringLiteral(". ")));
}

void AccessibleTree::announce(const QString& text)
{
    // `speakLiveRegions` passes an empty text when nothing changed, and it ends here.
    if (!QAccessible::isActive() || !isOpen(m_scene) || text.isEmpty())
        return;
    auto* announcement = new Announcement(*m_scene.widget(), text);
    m_announcements.push_back(QAccessible::registerAccessibleInterface(announcement));
    // The latest two stay registered, so a reader can still ask about the one before: with A and B
    // held, C removes A. The new one is at the back and so is not the one deleted.
    if (m_announcements.size() > 2) {
        QAccessible::deleteAccessibleInterface(m_announcements.front());
        m_announcements.erase(m_announcements.begin());
    }
    QAccessibleEvent event(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

// Has to be called while the node and those inside it still exist, because the events ask them for
// their interfaces.
void AccessibleTree::willRemove(Node& node)
{
    if (!m_primed)
        return;
    std::vector<const Node*> leaving;
    for (const auto& [element, record] : m_records) {
        if (node.contains(element))
            leaving.push_back(element);
    }
    // As in `update`, only the outermost elements are reported. Erasing waits for a loop of its
    // own, since the records are still read here and could not be erased while the loop above
    // walks them.
    for (const Node* element : leaving) {
        const Node* parent = m_records.at(element).parent;
        if (!parent || !node.contains(parent)) {
            notify(*element, QAccessible::ObjectHide);
            notify(*element, QAccessible::ObjectDestroyed);
        }
    }
    for (const Node* element : leaving)
        m_records.erase(element);
}

void AccessibleTree::forget(const Node& node)
{
    // Drops the node without any event. Were its address left as a key, a later node at the same
    // address would be taken for this one.
    m_records.erase(&node);
    if (m_liveTexts)
        m_liveTexts->erase(&node);
}

void AccessibleTree::reset()
{
    for (const QAccessible::Id id : std::exchange(m_announcements, {}))
        QAccessible::deleteAccessibleInterface(id);
    m_records.clear();
    m_liveTexts.reset();
    // Makes the next `update` record without reporting.
    m_primed = false;
}

} // namespace halvorin::kit

namespace halvorin {

// With ". " as separator, "Saved" and "2 files" give "Saved. 2 files", and so do "Saved." and "2
// files", since the first part brings its own mark.
QString joinedForSpeech(QStringList parts, const QString& separator)
{
    // Empty parts go first, or they would leave separators with nothing between them. A null
    // QString equals an empty one, so both kinds are removed.
    parts.removeAll(QString());
    // A part that ends in punctuation of its own, such as a sentence, takes the separator's space but not its mark.
    static const QString marks = QStringLiteral(".,;:!?\u3001\u3002\uFF01\uFF0C\uFF1F");
    // A separator that does not begin with a mark, such as a space, is put in whole.
    const bool marked = !separator.isEmpty() && marks.contains(separator.front());
    const auto endsMarked = [&](const QString& text) {
        // The isolates around a name are not spoken.
        const auto last = std::find_if(
            text.rbegin(), text.rend(), [](QChar c) { return c.unicode() < 0x2066 || c.unicode() > 0x2069; });
        // A text made of nothing but isolates has no last character to look at and counts as
        // unmarked.
        return last != text.rend() && marks.contains(*last);
    };
    QString text;
    for (const QString& part : parts) {
        if (!text.isEmpty())
            text += marked && endsMarked(text) ? separator.mid(1) : separator;
        text += part;
    }
    return text;
}

} // namespace halvorin
