/*
 * Carries each redraw through a tree of nodes in three passes. An update takes views down the tree
 * and reuses the nodes that still match, placing measures them and gives them frames, and painting
 * draws those that touch the painted area. Stale flags tell the update where to go, and cached
 * sizes spare the layout repeated work. Placing reports to the scene what has to be painted again,
 * while invalidate and relayout ask it for another redraw.
 */
#include "ui/kit/core/Node.h"

#include "ui/kit/core/Accessibility.h"
#include "ui/kit/core/Scene.h"

#include <algorithm>
#include <map>
#include <ranges>

namespace halvorin::kit {

namespace {

/// Shadows, focus rings and strokes reach a little beyond a frame.
constexpr QMarginsF overdraw(8, 8, 8, 8);

} // namespace

Node::~Node()
{
    // Needs the scene that create sets, so the scene must outlive its nodes. The children are
    // still alive here, as members go only after this body.
    m_scene->forget(*this);
    if (m_accessibleID)
        QAccessible::deleteAccessibleInterface(m_accessibleID);
}

// The node holds neither its view nor its identity yet: setChildren sets the identity and then
// calls update. The view must not be a Group, which has no factory.
std::unique_ptr<Node> Node::create(const View& view, Scene& scene, Node* parent)
{
    auto node = view.description()->makeNode();
    node->m_scene = &scene;
    node->m_parent = parent;
    return node;
}

Node* Node::content() const
{
    return m_children.empty() ? nullptr : m_children.front().get();
}

// A node contains itself, and null is contained in nothing.
bool Node::contains(const Node* descendant) const
{
    while (descendant && descendant != this)
        descendant = descendant->m_parent;
    return descendant;
}

Node::Address Node::address() const
{
    Address address;
    // The root has no parent and is left out, so its address is empty and nodeAt gives the root
    // back for it.
    for (const Node* node = this; node->m_parent; node = node->m_parent)
        address.emplace_back(node->m_identity.position, node->m_identity.key);
    std::ranges::reverse(address);
    return address;
}

Node* Node::nodeAt(const Address& address, size_t depth)
{
    if (depth == address.size())
        return this;
    const Identity wanted{address[depth].first, address[depth].second};
    const auto child = std::ranges::find(m_children, wanted, [](const auto& node) { return node->m_identity; });
    return child == m_children.end() ? nullptr : (*child)->nodeAt(address, depth + 1);
}

bool Node::isEmpty() const
{
    const Node* inner = content();
    // Modifiers are looked through down to the innermost node, which is empty only if it is hidden
    // and has no children.
    return inner ? inner->isEmpty() : m_children.empty() && !isShown();
}

Node* Node::find(const std::function<bool(Node&)>& visit)
{
    // A hidden node hides all below it, so the search skips the whole branch.
    if (!isShown())
        return nullptr;
    if (visit(*this))
        return this;
    for (const auto& child : m_children) {
        if (Node* found = child->find(visit))
            return found;
    }
    return nullptr;
}

Node* Node::findAt(QPointF point, const std::function<bool(Node&)>& wanted)
{
    if (!m_extent.contains(point) || !m_viewport.contains(point) || !isShown())
        return nullptr;
    // Children are drawn in order, so the last one lies on top and is asked first. The extent lets
    // in points on children that stick out, while the node itself answers only within its frame.
    for (const auto& child : m_children | std::views::reverse) {
        if (Node* found = child->findAt(point, wanted))
            return found;
    }
    return m_frame.contains(point) && wanted(*this) ? this : nullptr;
}

void Node::update(const View& view, const ViewContext& context)
{
    // Descriptions are compared by address, so a view built anew counts as changed even when it
    // says the same.
    const bool changed = m_stale || view.description() != m_view.description() || context != m_context;
    if (!changed && !m_staleBelow)
        return;
    // Cleared before the rebuild, so that an invalidate during it still counts for the next
    // redraw.
    m_stale = m_staleBelow = false;
    // Sizes depend on what is below, so they go even when only a descendant is stale.
    m_measurements.clear();
    if (changed) {
        m_view = view;
        m_context = context;
        m_placedSinceRebuild = false;
        rebuild();
    } else {
        // Each child gets its own view and context back, so only its stale flags can make it do
        // anything.
        for (const auto& child : m_children)
            child->update(child->m_view, child->m_context);
    }
}

void Node::invalidate()
{
    m_stale = true;
    // An update turns back at a node without flags, so the whole path from the root has to be
    // marked.
    for (Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        ancestor->m_staleBelow = true;
    m_scene->requestRedraw();
}

void Node::rebuild()
{
    setChildren(description().children, m_context);
}

void Node::flatten(const std::vector<View>& views, size_t group, std::vector<std::pair<Identity, View>>& flat)
{
    for (size_t index = 0; index < views.size(); ++index) {
        const View& view = views[index];
        if (view.isEmpty())
            continue;
        // Without a key, the index makes the identity, and a skipped empty view still uses up its
        // index, so its later siblings keep their nodes. With a key, the index plays no part and
        // the node survives a move within its group. A Group yields no node but hashes its own
        // identity into those of its children.
        const Identity identity{view.key().isEmpty() ? qHashMulti(group, index + 1) : group, view.key()};
        if (view.description()->makeNode)
            flat.emplace_back(identity, view);
        else
            flatten(view.description()->children, qHashMulti(identity.position, identity.key), flat);
    }
}

void Node::setChildren(const std::vector<View>& views, const ViewContext& context)
{
    std::vector<std::pair<Identity, View>> wanted;
    flatten(views, 0, wanted);

    const auto suits = [](const std::pair<Identity, View>& entry, const std::unique_ptr<Node>& child) {
        return child->m_identity == entry.first
            && child->description().makeNode == entry.second.description()->makeNode;
    };
    if (!std::ranges::equal(wanted, m_children, suits)) {
        // Siblings that share a key are matched in their order.
        m_scene->willChangeChildren(*this);
        std::multimap<Identity, std::unique_ptr<Node>> former;
        for (auto& child : std::exchange(m_children, {}))
            former.emplace(child->m_identity, std::move(child));
        for (const auto& entry : wanted) {
            // This may land on a greater identity or on a node of another kind; suits rejects
            // both.
            const auto match = former.lower_bound(entry.first);
            const bool reusable = match != former.end() && suits(entry, match->second);
            m_children.push_back(
                reusable ? std::move(former.extract(match).mapped()) : create(entry.second, *m_scene, this));
            m_children.back()->m_identity = entry.first;
        }
        // What is left is still whole here and is destroyed with the map at the end of this block,
        // before the new children are updated.
        for (const auto& [identity, child] : former)
            m_scene->willRemove(*child);
    }
    for (size_t index = 0; index < wanted.size(); ++index)
        m_children[index]->update(wanted[index].second, context);
}

Arrangement Node::arrange(const Proposal& proposal)
{
    if (m_children.empty())
        return {};
    Node* child = m_children.front().get();
    return {child->measure(proposal).size, {{child, proposal}}};
}

Measurement Node::measure(const Proposal& proposal)
{
    // A search from the front will do, as the list never holds more than 32 proposals.
    const auto known = std::ranges::find(m_measurements, proposal, &std::pair<Proposal, Measurement>::first);
    if (known != m_measurements.end())
        return known->second;

    const Arrangement arrangement = arrange(proposal);
    const Measurement measurement{arrangement.size};
    // Resizing a window brings new proposals without end.
    if (m_measurements.size() == 32)
        m_measurements.clear();
    m_measurements.emplace_back(proposal, measurement);
    return measurement;
}

void Node::place(QPointF origin, const Proposal& proposal, const QRectF& viewport)
{
    const QRectF formerFrame = m_frame;
    const QRectF formerExtent = m_extent;
    const QRectF formerViewport = m_viewport;
    // Only the frame is snapped. Children are offset from the exact origin, so rounding does not
    // add up down the tree.
    m_frame = m_extent = m_scene->snapped({origin, measure(proposal).size});
    m_viewport = viewport;
    // Comes after the frame and viewport are set, as overrides may read the one and childViewport
    // gives the other.
    const Arrangement arrangement = arrangeInFrame(proposal);
    const QRectF inner = childViewport();
    for (const auto& slot : arrangement.children) {
        slot.child->place(origin + slot.offset, slot.proposal, inner);
        m_extent |= slot.child->m_extent;
    }
    // What a node draws itself depends on its view, its context and its place alone, or it calls `repaint`. It may
    // also change how its children look, as an opacity or a clip does, so all that it covers is painted again; its
    // children see to their own changes.
    const bool changed = !m_placedSinceRebuild || m_frame != formerFrame || m_viewport != formerViewport;
    if (changed && drawsItself()) {
        // The place it left is cut to the viewport it had then, and the new place to the present
        // one. A node never placed before has left nothing behind.
        if (m_placed)
            m_scene->damage((formerExtent + overdraw) & formerViewport);
        m_scene->damage((m_extent + overdraw) & m_viewport);
    }
    m_placed = m_placedSinceRebuild = true;
}

void Node::repaint()
{
    if (m_placed)
        m_scene->damage((m_extent + overdraw) & m_viewport);
}

void Node::relayout()
{
    // The size of every ancestor may rest on this one; descendants keep theirs.
    for (Node* node = this; node; node = node->m_parent)
        node->m_measurements.clear();
    m_scene->requestRedraw();
}

double Node::layoutPriority() const
{
    const Node* inner = content();
    return inner ? inner->layoutPriority() : 0;
}

std::optional<QRectF> Node::locate(const QString& key) const
{
    // A modifier shares its content's key, so the outermost node that bears it gives the frame.
    if (m_view.key() == key)
        return m_frame;
    for (const auto& child : m_children) {
        if (const auto found = child->locate(key))
            return found;
    }
    return std::nullopt;
}

void Node::scrollIntoView()
{
    scrollIntoView(m_frame);
}

void Node::scrollIntoView(const QRectF& part)
{
    // Only the nearest ancestor that can scroll is moved.
    Node* scroller = m_parent;
    while (scroller && !scroller->canScroll())
        scroller = scroller->m_parent;
    if (!scroller)
        return;
    const QRectF wanted = part + overdraw;
    const QRectF& shown = scroller->m_frame;
    // What is too tall to be seen whole stays where it is while part of it is in view, as a long text being read.
    if (wanted.height() > shown.height() && wanted.intersects(shown))
        return;
    // With 0 to 100 shown, a part from 110 to 130 becomes 102 to 138 and scrolls by 38. One that
    // lies above gives a negative distance, and one in full view gives 0. The minimum keeps the
    // top of a part that is too tall from being scrolled past.
    const double down = std::max(0.0, wanted.bottom() - shown.bottom());
    scroller->scrollBy(std::min(down, wanted.top() - shown.top()));
}

void Node::paint(QPainter& painter)
{
    // The extent counts rather than the frame, or children that stick out would vanish with their
    // parent.
    const QRectF reach = m_extent + overdraw;
    if (reach.intersects(m_viewport) && reach.intersects(m_scene->paintedArea()))
        draw(painter);
}

void Node::draw(QPainter& painter)
{
    for (const auto& child : m_children)
        child->paint(painter);
}

QAccessibleInterface* Node::accessible()
{
    // An ID of 0 means none is registered yet; the destructor deletes the interface.
    if (!m_accessibleID)
        m_accessibleID = registerAccessible(*this);
    return QAccessible::accessibleInterface(m_accessibleID);
}

} // namespace halvorin::kit
