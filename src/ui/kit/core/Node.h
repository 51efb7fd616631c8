#pragma once

// The inside of the kit. Windows are written without it; it is for adding a new kind of primitive view.

#include "ui/kit/core/View.h"

#include <QVarLengthArray>

class QKeyEvent;
class QPainter;

namespace halvorin::kit {

class Node;
class Scene;

/// What a View points to.
struct Description {
    using Factory = std::unique_ptr<Node> (*)();

    /// Also tells the kinds of view apart. A Group has none.
    Factory makeNode = nullptr;
    std::vector<View> children;
};

/// The room that a parent offers. A side without a value asks for the ideal length.
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;

    static Proposal exactly(QSizeF size) { return {size.width(), size.height()}; }

    bool operator==(const Proposal&) const = default;
};

/// A child's answer to a proposal.
struct Measurement {
    QSizeF size{0, 0};
};

/// A node's size under one proposal, and where that puts its children.
struct Arrangement {
    struct Slot {
        Node* child = nullptr;
        Proposal proposal;
        QPointF offset;
    };

    QSizeF size{0, 0};
    QVarLengthArray<Slot, 2> children;
};

/// What a view tells assistive technology.
struct Semantics {
    std::optional<QAccessible::Role> role;
    std::optional<QString> label;
    QString value;
    QString hint;
    /// Whether it is the chosen one, for one choice of several.
    std::optional<bool> selected;
    std::optional<bool> checked;
    /// For what opens and closes, such as a disclosure.
    std::optional<bool> expanded;
    /// Its children are elements of their own.
    bool group = false;
};

/// The lasting counterpart of a view. Views come and go with every redraw; a node stays, with its state, for as long
/// as each redraw brings a view of the same kind and identity. Unless it overrides something, a node wraps its first
/// child and changes nothing about it.
class Node {
    struct Identity;

public:
    /// Where a node stands, from the top of its tree down. A node made again in the same place has the same address.
    using Address = std::vector<std::pair<size_t, QString>>;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    static std::unique_ptr<Node> create(const View& view, Scene& scene, Node* parent);

    // The tree

    Scene& scene() const { return *m_scene; }
    Node* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
    const ViewContext& context() const { return m_context; }
    const QString& key() const { return m_view.key(); }
    Address address() const;
    /// The node below this one at `address`, as far as it exists now.
    Node* nodeAt(const Address& address, size_t depth = 0);
    /// The child that this node merely modifies; none for containers, controls and leaves.
    virtual Node* content() const;
    bool contains(const Node* descendant) const;
    /// Takes no spacing in a stack.
    bool isEmpty() const;

    /// Calls `visit` for this node and those below it in reading order, as far as they are shown, until it gives true.
    Node* find(const std::function<bool(Node&)>& visit);
    /// The topmost shown node under `point` that is `wanted`.
    Node* findAt(QPointF point, const std::function<bool(Node&)>& wanted);

    // Redrawing

    /// Costs nothing when neither the view, the context nor anything below has changed.
    void update(const View& view, const ViewContext& context);
    /// Asks for a `rebuild` in the next redraw.
    void invalidate();

    Measurement measure(const Proposal& proposal);
    /// `viewport` is the part of the window in which the node can be seen.
    void place(QPointF origin, const Proposal& proposal, const QRectF& viewport);
    void paint(QPainter& painter);
    /// Has the next paint draw this node again where it was last placed. A redraw does so by itself for a node whose
    /// view, context or place changed; this is for a drawing that changed without, as a scroll bar's does when what
    /// it scrolls moves, and for a node that goes.
    void repaint();

    /// In the window's coordinates, on device pixels.
    const QRectF& frame() const { return m_frame; }
    const QRectF& viewport() const { return m_viewport; }
    virtual double layoutPriority() const;
    /// Where the view with this key is, or will be once it is built.
    virtual std::optional<QRectF> locate(const QString& key) const;
    /// False hides the node and all below it from the user.
    virtual bool isShown() const { return true; }
    virtual void windowVisibilityChanged(bool /*visible*/) {}

    // Input. What a handler calls may destroy the whole window, so it must be the last thing the handler does.

    virtual bool takesPointer() const { return false; }
    virtual Qt::CursorShape cursor() const { return Qt::ArrowCursor; }
    virtual void hoverChanged(bool /*hovered*/) {}
    virtual void pointerPressed(QPointF /*point*/, bool /*doubleClick*/) {}
    virtual void pointerDragged(QPointF /*point*/) {}
    virtual void pointerReleased(QPointF /*point*/) {}

    virtual bool isTabStop() const { return false; }
    virtual void focusChanged(bool /*focused*/) {}
    /// Offered to the focused node and then to its ancestors, until one gives true.
    virtual bool keyPressed(QKeyCombination /*keys*/) { return false; }
    /// What the keys do anywhere in the window.
    virtual Action shortcut(QKeyCombination /*keys*/) { return {}; }
    /// What pressing the node does.
    virtual Action pressAction() { return {}; }

    virtual bool canScroll() const { return false; }
    virtual void scrollBy(double /*distance*/) {}
    /// Scrolls the enclosing scroll view just enough to show this node, or a part of it, in the window's coordinates.
    void scrollIntoView();
    void scrollIntoView(const QRectF& part);

    virtual QString tooltip() const { return {}; }
    virtual std::vector<MenuItem> contextMenu() { return {}; }

    // Accessibility

    /// Adds what this node knows. A leaf is asked first, then its modifiers from the inside out.
    virtual void describe(Semantics& /*semantics*/) const {}
    /// The whole text that the node draws.
    virtual QString text() const { return {}; }
    /// Where the caret stands in `text()`, for a text that screen readers can read line by line.
    virtual std::optional<int> caret() const { return std::nullopt; }
    /// The node as assistive technology sees it; made on first use.
    virtual QAccessibleInterface* accessible();

protected:
    const Description& description() const { return *m_view.description(); }

    /// Takes in a new description or context.
    virtual void rebuild();
    /// Updates the children that `views` still describe, makes the missing ones and destroys the rest.
    void setChildren(const std::vector<View>& views, const ViewContext& context);

    /// Must depend on nothing but the description, the context and the children, or else call `relayout`.
    virtual Arrangement arrange(const Proposal& proposal);
    /// The arrangement that counts, asked for once the frame is known.
    virtual Arrangement arrangeInFrame(const Proposal& proposal) { return arrange(proposal); }
    virtual QRectF childViewport() const { return m_viewport; }
    /// Forgets the sizes that depend on this node, and has the window laid out again.
    void relayout();

    virtual void draw(QPainter& painter);
    /// False for a node that draws nothing but its children, as a layout or a behaviour does: where it moves, only
    /// its children are painted again.
    virtual bool drawsItself() const { return true; }
    /// The frame of this node and of all that sticks out of it.
    const QRectF& extent() const { return m_extent; }

private:
    struct Identity {
        size_t position = 0;
        QString key;

        auto operator<=>(const Identity& other) const
        {
            return position != other.position ? position <=> other.position : key.compare(other.key) <=> 0;
        }
        bool operator==(const Identity&) const = default;
    };

    static void flatten(const std::vector<View>& views, size_t group, std::vector<std::pair<Identity, View>>& flat);

    Scene* m_scene = nullptr;
    Node* m_parent = nullptr;
    Identity m_identity;
    View m_view;
    ViewContext m_context;
    std::vector<std::unique_ptr<Node>> m_children;
    bool m_stale = false;
    bool m_staleBelow = false;
    /// Whether the node has been placed since its last rebuild, and placed at all.
    bool m_placedSinceRebuild = false;
    bool m_placed = false;
    std::vector<std::pair<Proposal, Measurement>> m_measurements;
    QRectF m_frame;
    QRectF m_extent;
    QRectF m_viewport;
    QAccessible::Id m_accessibleID = 0;
};

/// A node whose views carry `Values`.
template <typename Values>
class NodeOf : public Node {
public:
    using Properties = Values;

    struct Described : Description {
        Properties properties;
    };

protected:
    const Properties& properties() const { return static_cast<const Described&>(description()).properties; }
};

/// A node that lays out several children, or none.
template <typename Values>
class ContainerOf : public NodeOf<Values> {
public:
    Node* content() const final { return nullptr; }
};

struct NoProperties {};

template <typename NodeType>
View makeView(typename NodeType::Properties properties, std::vector<View> children = {}, QString key = {})
{
    constexpr Description::Factory makeNode = []() -> std::unique_ptr<Node> { return std::make_unique<NodeType>(); };
    using Described = typename NodeType::Described;
    return View(std::make_shared<const Described>(Described{{makeNode, std::move(children)}, std::move(properties)}),
        std::move(key));
}

/// A view that yields exactly one node, or none: a Group becomes a stack.
View single(const View& view);

/// `content` inside a modifier, which takes on its identity.
template <typename NodeType>
View modified(const View& content, typename NodeType::Properties properties)
{
    return content.isEmpty() ? View() : makeView<NodeType>(std::move(properties), {single(content)}, content.key());
}

} // namespace halvorin::kit
