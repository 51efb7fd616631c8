/*
 * Presents the node tree of a scene as the tree of interfaces that Qt's accessibility asks for. Qt
 * reaches a RootView through makeRoot, and the Root made there hands out the Element objects of
 * the nodes below it. Both find their children through Children, which collects them anew when the
 * scene's revision has moved. Roles, names and states are worked out from the node and its
 * modifiers at each query, so no copy of them can go stale. The notify functions work in the other
 * direction and tell Qt about changes.
 */
#include "ui/kit/Accessibility.h"

#include "ui/kit/RootView.h"
#include "ui/kit/Scene.h"

#include <QAccessibleWidget>

namespace halvorin::kit {

namespace {

/// The outermost of the modifiers around a node, or the node itself.
const Node& withModifiers(const Node& node)
{
    // A modifier is a node whose content is the node it wraps, so this climbs while the parent
    // wraps the node directly. For a label around a padding around a text, the text gives the
    // label.
    return node.parent() && node.parent()->content() == &node ? withModifiers(*node.parent()) : node;
}

Semantics semanticsOf(const Node& node)
{
    Semantics semantics;
    // The walk runs from the node outwards and stops before the first ancestor that is not one of
    // its modifiers. That ancestor is null when the outermost modifier is the top, which ends the
    // loop too.
    const Node* end = withModifiers(node).parent();
    for (const Node* layer = &node; layer != end; layer = layer->parent())
        layer->describe(semantics);
    return semantics;
}

/// The elements at or below `node`, without those inside them.
void collectElements(Node& node, std::vector<Node*>& elements)
{
    // A hidden node takes its whole subtree with it.
    if (!node.isShown())
        return;
    if (isAccessibleElement(node)) {
        elements.push_back(&node);
        return;
    }
    for (const auto& child : node.children())
        collectElements(*child, elements);
}

std::vector<Node*> elementsInside(const Node& node)
{
    std::vector<Node*> elements;
    for (const auto& child : node.children())
        collectElements(*child, elements);
    return elements;
}

QString joined(QStringList parts)
{
    // Empty parts go first, or they would leave stray commas: "On" and an empty hint give "On".
    parts.removeAll(QString());
    return parts.join(", ");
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
        return index >= 0 && index < count() ? nodes()[size_t(index)]->accessible() : nullptr;
    }

    int indexOf(const QAccessibleInterface* child) const
    {
        // Compares interfaces, not nodes, so a child that belongs elsewhere gives -1.
        const auto found = std::ranges::find(nodes(), child, &Node::accessible);
        return found == nodes().end() ? -1 : int(found - nodes().begin());
    }

    QAccessibleInterface* under(int x, int y) const
    {
        // Searches from last to first, so that where elements overlap the later one in the tree
        // answers. Elements scrolled out of view keep their frame and have to be left out by their
        // state.
        const auto found = std::ranges::find_if(nodes().rbegin(), nodes().rend(), [=](Node* node) {
            return node->accessible()->rect().contains(x, y) && !node->accessible()->state().offscreen;
        });
        return found == nodes().rend() ? nullptr : (*found)->accessible();
    }

private:
    const std::vector<Node*>& nodes() const
    {
        // The exchange stores the current revision and yields the one before. That is empty at the
        // first call, so the first call always collects. The list holds bare pointers, so go
        // through this method at each use and don't keep its nodes across a redraw.
        if (std::exchange(m_revision, m_node.scene().revision()) != m_node.scene().revision())
            m_nodes = elementsInside(m_node);
        return m_nodes;
    }

    const Node& m_node;
    mutable std::optional<quint64> m_revision;
    mutable std::vector<Node*> m_nodes;
};

// Speaks for one node, which it holds by reference and must not outlive. It has no QObject, so Qt
// knows it by the id from registerAccessible.
class Element : public QAccessibleInterface, QAccessibleActionInterface {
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
        // Skips ancestors that are not elements, just as collectElements does on the way down. The
        // outermost elements get the widget's own interface as their parent.
        for (Node* ancestor = m_node.parent(); ancestor; ancestor = ancestor->parent()) {
            if (isAccessibleElement(*ancestor))
                return ancestor->accessible();
        }
        return QAccessible::queryAccessibleInterface(&widget());
    }

    // Only a group shows the elements inside it. For others without a label, accessibleName folds
    // the names of those elements into one.
    int childCount() const override { return isGroup() ? m_children.count() : 0; }
    QAccessibleInterface* child(int index) const override { return isGroup() ? m_children.at(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_children.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override { return isGroup() ? m_children.under(x, y) : nullptr; }

    QAccessible::Role role() const override { return semanticsOf(m_node).role.value_or(QAccessible::StaticText); }

    QString text(QAccessible::Text kind) const override
    {
        const Semantics semantics = semanticsOf(m_node);
        switch (kind) {
        case QAccessible::Name: return accessibleName(m_node);
        case QAccessible::Value: return semantics.value;
        case QAccessible::Help: return semantics.hint;
        // AT-SPI carries neither a textual value nor help.
        case QAccessible::Description: return joined({semantics.value, semantics.hint});
        default: return {};
        }
    }

    void setText(QAccessible::Text, const QString&) override {}

    // The frame is relative to the widget, while Qt wants screen coordinates.
    QRect rect() const override { return m_node.frame().toRect().translated(widget().mapToGlobal(QPoint())); }

    QAccessible::State state() const override
    {
        const Semantics semantics = semanticsOf(m_node);
        QAccessible::State state;
        state.disabled = !m_node.context().enabled;
        state.invisible = !widget().isVisible();
        state.offscreen = !m_node.viewport().intersects(m_node.frame());
        state.focusable = m_node.isTabStop();
        state.focused = m_node.scene().focus() == &m_node && widget().hasFocus();
        state.selectable = state.selected = semantics.selected;
        state.checkable = semantics.checked.has_value();
        state.checked = semantics.checked.value_or(false);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

private:
    QStringList actionNames() const override
    {
        return m_node.pressAction() ? QStringList{pressAction(), setFocusAction()} : QStringList();
    }

    void doAction(const QString& name) override
    {
        if (name == setFocusAction() && m_node.isTabStop()) {
            m_node.scene().setFocus(&m_node, true);
        } else if (name == pressAction()) {
            // An action may open a dialog and wait for it, which the one who asked must not have to.
            m_node.scene().afterRedraw([id = QAccessible::uniqueId(this)] {
                // Looks the element up again by id, because the redraw may have removed it. The
                // lookup then finds nothing and no action runs. The action is also read only now,
                // so it is the one that the node has after the redraw.
                const auto* element = dynamic_cast<Element*>(QAccessible::accessibleInterface(id));
                if (const Action press = element ? element->m_node.pressAction() : nullptr)
                    press();
            });
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QWidget& widget() const { return *m_node.scene().widget(); }
    bool isGroup() const { return semanticsOf(m_node).group; }

    Node& m_node;
    Children m_children;
};

QAccessible::Role roleOf(const RootView& view)
{
    switch (view.windowType()) {
    case Qt::ToolTip: return QAccessible::ToolTip;
    case Qt::Sheet: return QAccessible::Dialog;
    default: return QAccessible::Pane;
    }
}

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

    // The queries that need the scene ask isValid first and answer as an empty tree when it fails.
    int childCount() const override { return isValid() ? m_children.count() : 0; }
    QAccessibleInterface* child(int index) const override { return isValid() ? m_children.at(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return isValid() ? m_children.indexOf(child) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override { return isValid() ? m_children.under(x, y) : nullptr; }

    QAccessibleInterface* focusChild() const override
    {
        Node* focus = isValid() ? m_scene.focus() : nullptr;
        return focus && isAccessibleElement(*focus) ? focus->accessible() : nullptr;
    }

private:
    // Must stay declared before m_children, which the constructor initialises from it.
    Scene& m_scene;
    Children m_children;
};

QAccessibleInterface* makeRoot(const QString&, QObject* object)
{
    // Qt offers the factory other objects too; null leaves them to Qt's own interfaces.
    auto* view = dynamic_cast<RootView*>(object);
    return view ? new Root(*view) : nullptr;
}

void notify(Node& node, QAccessible::Event kind)
{
    QAccessibleEvent event(node.accessible(), kind);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(makeRoot);
}

QAccessible::Id registerAccessible(Node& node)
{
    // Qt's cache owns the interface from here on, until it is deleted by this id.
    return QAccessible::registerAccessibleInterface(new Element(node));
}

bool isAccessibleElement(const Node& node)
{
    // A modifier is never an element itself; it counts through the node that it wraps.
    if (node.content() || !node.context().accessible)
        return false;
    const Semantics semantics = semanticsOf(node);
    return semantics.role || semantics.label || !semantics.value.isEmpty();
}

QString accessibleName(const Node& node)
{
    // A label replaces everything found inside. Without one, the node's own text comes first and
    // the names of the elements inside follow, so a control holding "Save" and "Draft" is called
    // "Save, Draft".
    if (const auto label = semanticsOf(node).label)
        return *label;
    QStringList parts{node.text()};
    for (const Node* element : elementsInside(node))
        parts.append(accessibleName(*element));
    return joined(parts);
}

void notifyAccessibleFocus(Node& node)
{
    // A widget reports its own focus.
    if (QAccessible::isActive() && isAccessibleElement(node) && !node.accessible()->object())
        notify(node, QAccessible::Focus);
}

void notifyAccessibleChecked(Node& node)
{
    Node* element = QAccessible::isActive() ? node.find(isAccessibleElement) : nullptr;
    if (!element)
        return;
    QAccessible::State changed;
    // This names the state that changed, not its new value, so it is set for unchecking as well.
    changed.checked = true;
    QAccessibleStateChangeEvent event(element->accessible(), changed);
    QAccessible::updateAccessibility(&event);
}

void notifyAccessibleAnnouncement(Scene& scene)
{
    Node* announcer = scene.top().find(
        [](Node& node) { return isAccessibleElement(node) && semanticsOf(node).role == QAccessible::Notification; });
    if (announcer) {
        notify(*announcer, QAccessible::ObjectShow);
        notify(*announcer, QAccessible::Alert);
    }
}

} // namespace halvorin::kit
