/*
 * Keeps a tree of nodes in step with a view function and stands between that tree and the widget
 * that shows it. A change calls requestRedraw, which posts an event; redraw then updates, measures
 * and places the tree until it asks for no further pass, and afterwards repairs the focus and
 * tells the accessible tree. Changed areas gather through damage until takeDamage hands them out
 * for painting. Keys and pointer events reach the nodes through the plain pointers m_focus,
 * m_hovered and m_pressed, so a node that goes must be passed to forget. Without a widget the same
 * tree is laid out for paper.
 */
#include "ui/kit/core/Scene.h"

#include "platform/Appearance.h"
#include "ui/kit/core/Accessibility.h"
#include "ui/kit/core/State.h"
#include "ui/kit/style/FontResolver.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <ranges>

namespace halvorin::kit {

namespace {

/// A layout that builds rows or scrolls to one learns something that takes another pass. A few always suffice.
constexpr int passLimit = 12;
/// Paper has no pixels; this keeps a hairline of any screen whole.
constexpr double paperPixelRatio = 12;
// Stands for "no limit": what is visible when there is no widget, and what is painted when paint
// gets no area.
constexpr QRectF everywhere(-1e7, -1e7, 2e7, 2e7);

// Runs inside m_themeObserver.track, so the three values read here are the ones whose change asks
// for a redraw. Without an appearance the default theme holds.
Theme themeOf(const Appearance* appearance)
{
    return appearance ? Theme{*appearance->dark, *appearance->increaseContrast, *appearance->reduceMotion} : Theme{};
}

// The constructor looks at its own argument to set m_ownFonts, because after this call the stored
// surroundings have fonts in either case.
Surroundings withFonts(Surroundings surroundings)
{
    if (!surroundings.fonts)
        surroundings.fonts = std::make_shared<FontResolver>();
    return surroundings;
}

// The node and all its ancestors must be shown and enabled. Null counts as reachable, which ends
// the climb above the root, so a caller that needs a node has to test for null itself.
bool isReachable(const Node* node)
{
    return !node || (node->isShown() && node->context().enabled && isReachable(node->parent()));
}

} // namespace

Scene::Scene(const Surroundings& surroundings, std::function<View()> body, QWidget* widget)
    : m_surroundings(withFonts(surroundings))
    , m_ownFonts(!surroundings.fonts)
    , m_widget(widget)
    , m_themeObserver([this] { requestRedraw(); })
    , m_view(Reader([body = std::move(body)](const ViewContext&) { return body(); }))
    , m_top(Node::create(m_view, *this, nullptr))
{
    // Without files m_icons stays empty, and redraw hands the views a null pointer for it.
    if (surroundings.files)
        m_icons.emplace(*surroundings.files);
}

Scene::~Scene() = default;

// The pointers into the tree go before the tree itself is replaced by an empty view. With m_focus
// null, willChangeChildren has nothing to record while the nodes are taken away.
void Scene::clear()
{
    m_focus = m_hovered = m_pressed = nullptr;
    m_lostFocus.reset();
    m_focusReturns.clear();
    m_accessibleTree.reset();
    m_top->update(Reader([](const ViewContext&) { return View(); }), {});
}

// Rounds to the nearest device pixel, halves upwards. The extra 0.001 lets a half that arithmetic
// left slightly too small still go up. At a ratio of 2, 10.25 becomes 20.5 pixels, then 21, which
// is 10.5.
double Scene::snapped(double length) const
{
    return std::floor(length * m_pixelRatio + 0.501) / m_pixelRatio;
}

// Snaps the edges and not the size, so rectangles that share an edge still share it afterwards.
// The width may differ by a pixel with the position: at a ratio of 1, 0.4 to 10.6 becomes 11 wide,
// and 0.7 to 10.9 becomes 10.
QRectF Scene::snapped(const QRectF& rect) const
{
    return {QPointF(snapped(rect.left()), snapped(rect.top())), QPointF(snapped(rect.right()), snapped(rect.bottom()))};
}

void Scene::requestRedraw()
{
    m_needsRedraw = true;
    // During a redraw the flag alone is enough, since the loop in redraw tests it before another
    // pass.
    if (m_widget && !m_redrawing)
        QCoreApplication::postEvent(m_widget, new QEvent(QEvent::LayoutRequest));
}

// Returns false when nothing is due, and also when a node calls it in the middle of a redraw. A
// new proposal or pixel density is reason enough to lay out again, even if no value has changed.
bool Scene::redraw(const Proposal& proposal)
{
    const double pixelRatio = m_widget ? m_widget->devicePixelRatioF() : paperPixelRatio;
    if (m_redrawing || (!m_needsRedraw && proposal == m_proposal && pixelRatio == m_pixelRatio))
        return false;
    // An empty optional means the whole window, unlike an empty list, which means that nothing has
    // changed.
    if (proposal != m_proposal || pixelRatio != m_pixelRatio)
        m_damage.reset();
    m_proposal = proposal;
    m_pixelRatio = pixelRatio;

    // The flag is set here as well because a new size alone must also get into the loop below.
    m_redrawing = m_needsRedraw = true;
    const ViewContext context{.theme = m_themeObserver.track([this] { return themeOf(m_surroundings.appearance); }),
        .titleBarHeight = m_surroundings.titleBarHeight,
        .files = m_surroundings.files,
        .icons = m_icons ? &*m_icons : nullptr,
        .fonts = m_surroundings.fonts.get()};
    // The flag is cleared before the pass, so a request made during it brings another one. A list
    // that builds rows in pass 0 and is content in pass 1 ends the loop after two.
    for (int pass = 0; pass < passLimit && std::exchange(m_needsRedraw, false); ++pass) {
        m_top->update(m_view, context);
        const QSizeF size = m_top->measure(proposal).size;
        // A side that the proposal leaves open takes the measured length: a width of 400 with no
        // height, and a measured 380 by 250, give a window of 400 by 250.
        const QRectF window(0, 0, proposal.width.value_or(size.width()), proposal.height.value_or(size.height()));
        m_top->place({}, proposal, m_widget ? window : everywhere);
        // Views may have moved under a pointer that rests. Done within the pass, a redraw that the
        // hover asks for is still met by this loop.
        updateHover();
    }
    // Cleared before the focus is repaired: a request that comes from there has no loop left to
    // serve it and must post an event.
    m_redrawing = false;
    ++m_revision;
    if (m_widget) {
        m_accessibleTree.update();
        const bool handedOn = repairFocus();
        // A view that takes the focus back says itself where it is now.
        const bool returned = returnFocus();
        std::vector<Node*> regions;
        // Finding them takes a walk through the whole tree, which only a listening screen reader needs.
        if (!m_liveRegions.empty() && QAccessible::isActive()) {
            // The callback returns false throughout, which turns the search into a walk, so the
            // regions come in the order of the tree and not in that of their registration.
            m_top->find([&](Node& node) {
                if (std::ranges::find(m_liveRegions, &node) != m_liveRegions.end())
                    regions.push_back(&node);
                return false;
            });
        }
        m_accessibleTree.speakLiveRegions(regions, m_arrivingRegions, handedOn && !returned);
    }
    return true;
}

// Adds an area to what must be painted again. While the whole window is due already there is
// nothing to add.
void Scene::damage(const QRectF& area)
{
    if (!m_damage || area.isEmpty())
        return;
    // A few boxes, each around areas that touch: painting a box costs less than finding what lies in many.
    constexpr size_t boxLimit = 4;
    std::vector<QRect>& boxes = *m_damage;
    // Rounds outwards, so that pixels covered in part are painted too.
    QRect box = area.toAlignedRect();
    for (auto touching = boxes.begin(); touching != boxes.end();) {
        // The margin of one pixel makes boxes that merely touch count as well. A box that has
        // grown may reach one passed over before, so the search starts again: with boxes at 0 to
        // 10 and 30 to 40, a new one from 10 to 30 joins both into one from 0 to 40.
        if (touching->intersects(box.adjusted(-1, -1, 1, 1))) {
            box |= *touching;
            boxes.erase(touching);
            touching = boxes.begin();
        } else {
            ++touching;
        }
    }
    boxes.push_back(box);
    if (boxes.size() <= boxLimit)
        return;
    // Too many: the two whose joint box adds the least.
    const auto growth = [](const QRect& a, const QRect& b) {
        // The area that a joint box would paint needlessly. Two boxes of 10 by 10 with a gap of 10
        // between them join to 30 by 10, which adds 300 - 200 = 100. The 64 bits keep the products
        // of large sides from overflowing.
        const QRect joint = a | b;
        return qint64(joint.width()) * joint.height() - qint64(a.width()) * a.height() - qint64(b.width()) * b.height();
    };
    std::pair<size_t, size_t> cheapest{0, 1};
    for (size_t a = 0; a < boxes.size(); ++a) {
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            if (growth(boxes[a], boxes[b]) < growth(boxes[cheapest.first], boxes[cheapest.second]))
                cheapest = {a, b};
        }
    }
    boxes[cheapest.first] |= boxes[cheapest.second];
    // The second index is the larger one in any pair tried, so erasing it leaves the first in its
    // place.
    boxes.erase(boxes.begin() + qsizetype(cheapest.second));
}

// Hands out what has gathered and starts an empty list. No value means the whole window; an empty
// region means nothing. Until this call has followed a change of size, damage takes no areas.
std::optional<QRegion> Scene::takeDamage()
{
    const std::optional<std::vector<QRect>> boxes = std::exchange(m_damage, std::vector<QRect>());
    if (!boxes)
        return std::nullopt;
    QRegion region;
    region.setRects(boxes->data(), int(boxes->size()));
    return region;
}

// The area is noted before the nodes paint. The painter comes back with the render hints it had.
void Scene::paint(QPainter& painter, std::optional<QRectF> area)
{
    m_paintedArea = area.value_or(everywhere);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_top->paint(painter);
    painter.restore();
}

// A call that changes nothing is ignored, so the nodes hear of real changes alone.
void Scene::setOnScreen(bool onScreen)
{
    if (std::exchange(m_onScreen, onScreen) == onScreen)
        return;
    // The lambda takes itself as an argument because it has no name to call itself by. Hidden and
    // disabled nodes are told too.
    const auto tell = [onScreen](const auto& self, Node& node) -> void {
        node.windowVisibilityChanged(onScreen);
        for (const auto& child : node.children())
            self(self, *child);
    };
    tell(tell, *m_top);
    // No pointer has acted in a window that has just come, so a control that holds the focus shows its ring, as one
    // that a view gives the focus to later does. A text that it starts on, such as its title, shows none.
    if (onScreen)
        m_focusByKeyboard = !m_focus || m_focus->isTabStop();
    if (!onScreen) {
        // With the mark gone, a scope counts as new when the window is shown again, and may take
        // the focus once more.
        for (FocusScope& scope : m_focusScopes)
            scope.present = false;
        m_accessibleTree.reset();
        pointerMoved(std::nullopt);
        cancelPress();
        // A hidden window costs no memory for the texts that it may show again.
        if (m_ownFonts)
            m_surroundings.fonts->shapedTexts().reset();
    }
}

// Counts instead of setting a flag, so covers may overlap: with two of them, taking one away
// leaves the window covered. Each call with true needs one with false.
void Scene::setCovered(bool covered)
{
    m_covers += covered ? 1 : -1;
    requestRedraw();
}

// The event is posted even if no redraw is due, so that the actions get their turn in that case
// too.
void Scene::afterRedraw(Action action)
{
    m_afterRedraw.push_back(std::move(action));
    QCoreApplication::postEvent(m_widget, new QEvent(QEvent::LayoutRequest));
}

std::vector<Action> Scene::takeActionsAfterRedraw()
{
    // The list is emptied before its actions run, so one that calls afterRedraw again adds to a
    // new list and not to the one being run.
    return std::exchange(m_afterRedraw, {});
}

// True when another window of this application is active. With the user in another application
// there is no active window here, and the answer is false.
bool Scene::userIsElsewhere() const
{
    return m_widget && QApplication::activeWindow() && !m_widget->isActiveWindow();
}

bool Scene::hasKeyboard() const
{
    if (!m_widget)
        return false;
    // An open popup receives the keys whatever has the focus. So the widget has them if it is the
    // popup itself; inside a popup window, or with none open, it needs the focus; under a foreign
    // popup it has none.
    const QWidget* popup = QApplication::activePopupWidget();
    return popup == m_widget || ((!popup || popup == m_widget->window()) && m_widget->hasFocus());
}

bool Scene::showsFocus(const Node& node) const
{
    return m_focus == &node && m_focusByKeyboard && hasKeyboard();
}

void Scene::setFocusAtStart()
{
    // With a focus in place the new scopes are not even asked here. Otherwise the call may itself
    // set the focus, and then the start is settled.
    if (m_focus || giveFocusToNewScope())
        return;
    // A control stays for the first Tab to reach, which a screen reader then tells of.
    Node* start = firstReadableElement(*m_top, [](const Node&) { return true; });
    if (start && !start->isTabStop())
        setFocus(start, false);
}

void Scene::setFocus(Node* node, bool byKeyboard)
{
    m_focusByKeyboard = byKeyboard;
    // Comes before the early return, since the ring may appear or vanish while the focus stays on
    // the same node.
    m_widget->update();
    if (node == m_focus)
        return;
    // The pointer changes first, so a node that asks showsFocus while it loses the focus already
    // gets false.
    if (Node* former = std::exchange(m_focus, node))
        former->focusChanged(false);
    if (!node)
        return;
    node->focusChanged(true);
    rememberFocus(*node);
    // A focus set by a click does not scroll, so the view stays still under the pointer.
    if (byKeyboard)
        node->scrollIntoView();
    notifyAccessibleFocus(*node);
}

// Finds a new place for a focus whose control has gone, or is hidden or disabled. It tries the
// control that opened a closed scope, then the same row made again elsewhere, then the nearest
// neighbour. True means that the focus was handed on for such a loss; a new scope that takes it
// gives false.
bool Scene::repairFocus()
{
    if (giveFocusToNewScope()) {
        m_lostFocus.reset();
        return false;
    }
    // Taken out even if the focus turns out to be well, because the record describes the tree
    // before this redraw and would mislead the next.
    auto lost = std::exchange(m_lostFocus, std::nullopt);
    if (m_focus && isReachable(m_focus)) {
        focusTheChosenChoice();
        return false;
    }
    // The control is still in the tree but can no longer be used, and no children changed around
    // it, so nothing was recorded earlier.
    if (!lost && m_focus)
        lost = lostFocusAt(*m_focus);
    if (!lost)
        return false;
    Node* next = focusReturn(*lost);
    if (!next)
        next = movedFocus(*lost);
    if (!next)
        next = nextInTabOrder(*lost);
    if (!next)
        return false;
    setFocus(next, m_focusByKeyboard);
    return true;
}

// When the choice changes by other means than the keys, the focus follows it within its group.
// Needs a focus.
void Scene::focusTheChosenChoice()
{
    if (!isChoice(*m_focus) || isChosen(*m_focus))
        return;
    const std::vector<Node*> group = choiceGroup(*m_focus, choicesAmong(reachableStops()));
    const auto chosen = std::ranges::find_if(group, [](Node* choice) { return isChosen(*choice); });
    if (chosen != group.end())
        setFocus(*chosen, m_focusByKeyboard);
}

// Gives the focus to one scope per call, the first in the list that has newly become reachable and
// holds something to read.
bool Scene::giveFocusToNewScope()
{
    bool given = false;
    for (FocusScope& scope : m_focusScopes) {
        if (!isReachable(scope.node)) {
            scope.present = false;
            continue;
        }
        // Others that come in the same call just count as present and do not claim the focus
        // later. One without a readable element stays unmarked and is tried again.
        if (scope.present || given) {
            scope.present = true;
            continue;
        }
        // Until its window is on screen, nothing in it can be read.
        Node* target = firstReadableElement(*scope.node, [](const Node& node) { return !node.isTabStop(); });
        if (!target)
            target = firstReadableElement(*scope.node, [](const Node&) { return true; });
        if (!target)
            continue;
        scope.present = true;
        // Kept as an address because the node may be gone, or made anew, by the time the scope
        // closes. If it went in this very redraw, m_focus is null by now and the record of the
        // loss still has the address.
        const Node::Address opener = m_focus ? m_focus->address()
            : m_lostFocus                    ? m_lostFocus->address
                                             : Node::Address();
        // A view shown again has one way back, the latest.
        std::erase_if(m_focusReturns, [&](const FocusReturn& way) { return way.scope == scope.node; });
        m_focusReturns.push_back({scope.node, opener});
        setFocus(target, m_focusByKeyboard);
        given = true;
    }
    return given;
}

// Notes all that repairFocus may need once the tree has changed: the views around the focus,
// innermost first, the scopes that hold it, latest first, and the tab stops with their numbers.
// With stops A, B and C and the focus on B, these are 0, 1 and 2, and the place is 1.
Scene::LostFocus Scene::lostFocusAt(Node& focus) const
{
    LostFocus lost{.address = focus.address()};
    for (Node* node = &focus; node; node = node->parent())
        lost.around.emplace_back(node, node->key());
    for (const FocusReturn& way : m_focusReturns | std::views::reverse) {
        if (way.scope && way.scope->contains(&focus))
            lost.returns.push_back(way);
    }
    m_top->find([&](Node& node) {
        if (&node == &focus)
            lost.place = lost.stops.size();
        // The focus gets a number even if it is no tab stop, such as a title, so that its
        // neighbours can be found.
        if (&node == &focus || (node.isTabStop() && isReachable(&node)))
            lost.stops.emplace(&node, lost.stops.size());
        return false;
    });
    return lost;
}

Node* Scene::focusReturn(const LostFocus& lost)
{
    // Must come first: a removed scope is null in both lists, and without this the search below
    // would take it for one still open.
    std::erase_if(m_focusReturns, [](const FocusReturn& way) { return !way.scope || !isReachable(way.scope); });
    for (const FocusReturn& way : lost.returns) {
        // The scope is still there, so the focus was lost inside it and should stay inside. Of two
        // nested scopes that close together, the inner one's opener has gone too, and the loop
        // goes on to the outer one's.
        if (std::ranges::find(m_focusReturns, way.scope, &FocusReturn::scope) != m_focusReturns.end())
            return nullptr;
        if (Node* opener = m_top->nodeAt(way.opener); opener && isReachable(opener))
            return opener;
    }
    return nullptr;
}

Node* Scene::movedFocus(const LostFocus& lost) const
{
    // Looks at views that forget has set to null and that had a key; those still in the tree are
    // left to nextInTabOrder.
    for (const auto& [node, key] : lost.around) {
        if (node || key.isEmpty())
            continue;
        // The row made again elsewhere with the same key: its controls were not among the former ones.
        const auto isNewStop = [&](Node& inside) {
            return inside.isTabStop() && isReachable(&inside) && !lost.stops.contains(&inside);
        };
        if (Node* moved = m_top->find([&](Node& node) { return node.key() == key && node.find(isNewStop); }))
            return moved->find(isNewStop);
    }
    return nullptr;
}

// Starts in the innermost view that remains and goes outwards until one holds a stop. With A, B
// and C and B lost, C gets the focus; if a new X stands between A and C, X does; if nothing
// follows, A.
Node* Scene::nextInTabOrder(const LostFocus& lost) const
{
    for (const auto& [around, key] : lost.around) {
        if (!around || !isReachable(around) || around == m_focus)
            continue;
        // A control that was not there before stands where it appears among the former ones.
        std::optional<size_t> lastFormer;
        Node* previous = nullptr;
        Node* next = around->find([&](Node& node) {
            if (!node.isTabStop() || !isReachable(&node))
                return false;
            const auto former = lost.stops.find(&node);
            // A new control fits if no former stop precedes it, or one that stood before the lost
            // place.
            if (former == lost.stops.end())
                return !lastFormer || *lastFormer < lost.place;
            lastFormer = former->second;
            if (former->second > lost.place)
                return true;
            previous = &node;
            return false;
        });
        if (next || previous)
            return next ? next : previous;
    }
    return nullptr;
}

void Scene::moveFocus(bool forward)
{
    std::vector<Node*> stops;
    // A control that has just been hidden still marks the place to go on from.
    const auto collect = [&](const auto& self, Node& node) -> void {
        if (&node == m_focus || (node.isTabStop() && isReachable(&node)))
            stops.push_back(&node);
        for (const auto& child : node.children())
            self(self, *child);
    };
    collect(collect, *m_top);
    // A group of choices is one stop: the focused choice, else the chosen one, else the first.
    const std::vector<Node*> choices = choicesAmong(stops);
    // For choices a, b and c with b chosen, b alone stays if the focus is outside the group. If it
    // is on a, both b and c go, so that Tab leaves the group.
    std::erase_if(stops, [&](Node* stop) {
        if (stop == m_focus || std::ranges::find(choices, stop) == choices.end())
            return false;
        const std::vector<Node*> group = choiceGroup(*stop, choices);
        if (std::ranges::find(group, m_focus) != group.end())
            return true;
        const auto chosen = std::ranges::find_if(group, [](Node* choice) { return isChosen(*choice); });
        return stop != (chosen == group.end() ? group.front() : *chosen);
    });
    if (stops.empty())
        return;
    if (!forward)
        std::ranges::reverse(stops);
    const auto current = std::ranges::find(stops, m_focus);
    // The distance is 1 at the last stop and 0 if the focus is not among them; both lead to the
    // front. As the list is reversed for going back, that is then the last control of the window.
    setFocus(stops.end() - current > 1 ? *std::next(current) : stops.front(), true);
}

// The order decides who wins: shortcuts, Return on the focus, arrows within a choice, the focus
// with the views around it, and at last the main scroll view. True means that the key is used up.
bool Scene::keyPressed(QKeyCombination keys)
{
    Action action;
    // The assignment inside the test ends the search at the first enabled node that has an action
    // for the keys.
    m_top->find([&](Node& node) { return node.context().enabled && (action = node.shortcut(keys)); });
    // A choice that is chosen already stays so, as a radio button does.
    const bool chosen = m_focus && isReachable(m_focus) && isChoice(*m_focus) && isChosen(*m_focus);
    if (!action && chosen && (keys == Qt::Key_Space || keys == Qt::Key_Return))
        return true;
    if (!action && keys == Qt::Key_Return && m_focus && isReachable(m_focus))
        action = m_focus->pressAction();
    if (action) {
        action();
        return true;
    }
    if (moveChoice(keys) || offerToFocus(keys))
        return true;
    Node* scrollView = mainScrollView();
    return scrollView && scrollView->keyPressed(keys);
}

std::vector<Node*> Scene::reachableStops() const
{
    std::vector<Node*> stops;
    m_top->find([&](Node& node) {
        if (node.isTabStop() && isReachable(&node))
            stops.push_back(&node);
        return false;
    });
    return stops;
}

std::vector<Node*> Scene::choicesAmong(const std::vector<Node*>& stops)
{
    std::vector<Node*> choices;
    std::ranges::copy_if(stops, std::back_inserter(choices), [](Node* stop) { return isChoice(*stop); });
    return choices;
}

// Climbs until a view holds more than one choice. In a form with two boxes of three choices each
// it stops at the box, before the form would mix both groups. A choice on its own is its own
// group.
std::vector<Node*> Scene::choiceGroup(Node& choice, const std::vector<Node*>& choices)
{
    // The choices that share the innermost view around this one that holds another.
    for (Node* around = choice.parent(); around; around = around->parent()) {
        std::vector<Node*> group;
        std::ranges::copy_if(choices, std::back_inserter(group), [&](Node* other) { return around->contains(other); });
        if (group.size() > 1)
            return group;
    }
    return {&choice};
}

// An arrow moves the focus and chooses in one step, and goes round at the ends. A single choice
// leaves the key to others.
bool Scene::moveChoice(QKeyCombination keys)
{
    const bool next = keys == Qt::Key_Right || keys == Qt::Key_Down;
    if ((!next && keys != Qt::Key_Left && keys != Qt::Key_Up) || !m_focus || !isReachable(m_focus)
        || !isChoice(*m_focus))
        return false;
    std::vector<Node*> group = choiceGroup(*m_focus, choicesAmong(reachableStops()));
    if (group.size() < 2)
        return false;
    if (!next)
        std::ranges::reverse(group);
    const auto current = std::ranges::find(group, m_focus);
    Node* target = group.end() - current > 1 ? *std::next(current) : group.front();
    setFocus(target, true);
    if (const Action choose = target->pressAction())
        choose();
    return true;
}

bool Scene::offerToFocus(QKeyCombination keys)
{
    for (Node* node = isReachable(m_focus) ? m_focus : nullptr; node; node = node->parent()) {
        if (node->keyPressed(keys))
            return true;
    }
    return false;
}

// Of equally wide ones the first found stays.
Node* Scene::mainScrollView() const
{
    Node* widest = nullptr;
    m_top->find([&](Node& node) {
        if (node.canScroll() && node.context().enabled && (!widest || node.frame().width() > widest->frame().width()))
            widest = &node;
        return false;
    });
    return widest;
}

void Scene::pointerMoved(std::optional<QPointF> point)
{
    m_pointer = point;
    // A pressed node follows the pointer even beyond its own frame. No point means that the
    // pointer has left, which is no drag.
    if (m_pressed && point)
        m_pressed->pointerDragged(*point);
    updateHover();
}

void Scene::updateHover()
{
    Node* target = m_pointer ? m_top->findAt(*m_pointer, &Node::takesPointer) : nullptr;
    // While a node is pressed no other one lights up, and it loses its own hover when the pointer
    // leaves it.
    if (m_pressed && target != m_pressed)
        target = nullptr;
    if (target == m_hovered)
        return;
    if (Node* former = std::exchange(m_hovered, target))
        former->hoverChanged(false);
    if (target)
        target->hoverChanged(true);
    m_widget->setCursor(target ? target->cursor() : Qt::ArrowCursor);
}

bool Scene::pointerPressed(QPointF point, bool doubleClick)
{
    // An older press must end first, or the move would reach it as a drag and keep the hover from
    // the node now under the pointer.
    m_pressed = nullptr;
    pointerMoved(point);
    m_pressed = m_hovered;
    // A click leaves the caret in its field, but ends a selection and a walk by keyboard.
    setFocus(m_focus && (m_focus->isTabStop() || m_focus == m_pressed) ? m_focus : nullptr, false);
    if (!m_pressed)
        return false;
    m_pressed->pointerPressed(point, doubleClick);
    return true;
}

void Scene::pointerReleased(QPointF point)
{
    // The press is over before the node hears of it, so whatever its action sets off finds nothing
    // pressed.
    if (Node* pressed = std::exchange(m_pressed, nullptr))
        pressed->pointerReleased(point);
}

// Takes the pointer away before the release, so the node has lost its hover by the time it is let
// go.
void Scene::cancelPress()
{
    if (!m_pressed)
        return;
    pointerMoved(std::nullopt);
    pointerReleased({});
}

void Scene::willRemove(Node& node)
{
    node.repaint();
    m_accessibleTree.willRemove(node);
}

// Keeps the first record until repairFocus takes it; a later change in the same redraw would see a
// tree already altered.
void Scene::willChangeChildren(Node& parent)
{
    // Taken while the tree is still whole, in case the focused control goes.
    if (m_focus && !m_lostFocus && parent.contains(m_focus))
        m_lostFocus = lostFocusAt(*m_focus);
}

void Scene::addFocusScope(Node& node)
{
    m_focusScopes.push_back({&node});
}

// The place names the memory, so it outlasts the node. If several pages return in one redraw, the
// last one counts.
void Scene::addFocusMemory(Node& node, const QString& place, bool returning, const QString& name)
{
    m_focusMemories[&node] = place;
    if (returning)
        m_returning.emplace(&node, name);
}

void Scene::rememberFocus(const Node& focus)
{
    for (const auto& [memory, place] : m_focusMemories) {
        if (!memory->contains(&focus))
            continue;
        const Node::Address where = focus.address();
        // Stores the way from the page to the focus, without the page's own address, so it still
        // fits if the page is made again elsewhere. A focus 5 steps deep in a page at 2 keeps the
        // last 3.
        m_rememberedFocus[place] = Node::Address(where.begin() + qsizetype(memory->address().size()), where.end());
    }
}

bool Scene::returnFocus()
{
    const auto returning = std::exchange(m_returning, std::nullopt);
    if (!returning || !isReachable(returning->first))
        return false;
    Node& page = *returning->first;
    Node* target = nullptr;
    // The entry exists: addFocusMemory makes it before it sets m_returning, and forget drops both.
    if (const auto remembered = m_rememberedFocus.find(m_focusMemories.at(&page));
        remembered != m_rememberedFocus.end()) {
        Node::Address address = page.address();
        const size_t depth = address.size();
        address.insert(address.end(), remembered->second.begin(), remembered->second.end());
        target = page.nodeAt(address, depth);
    }
    // What now stands at the remembered address may be hidden or something that cannot hold the
    // focus; the page's first readable element then takes its place.
    if (!target || !isReachable(target) || !(target->isTabStop() || isAccessibleElement(*target)))
        target = firstReadableElement(page, [](const Node&) { return true; });
    if (!target)
        return false;
    setFocus(target, m_focusByKeyboard);
    m_accessibleTree.announce(returning->second);
    return true;
}

void Scene::addLiveRegion(Node& node, bool spokenWhenItComes)
{
    m_liveRegions.push_back(&node);
    if (spokenWhenItComes)
        m_arrivingRegions.push_back(&node);
}

// Must run for a node before its memory goes, since the lists and pointers here do not own it.
void Scene::forget(const Node& node)
{
    ++m_revision;
    m_accessibleTree.forget(node);
    std::erase_if(m_focusScopes, [&](const FocusScope& scope) { return scope.node == &node; });
    std::erase(m_liveRegions, &node);
    std::erase(m_arrivingRegions, &node);
    m_focusMemories.erase(&node);
    if (m_returning && m_returning->first == &node)
        m_returning.reset();
    for (FocusReturn& way : m_focusReturns) {
        if (way.scope == &node)
            way.scope = nullptr;
    }
    if (m_lostFocus) {
        // A new node may get the same memory address and would otherwise pass for a former stop.
        m_lostFocus->stops.erase(&node);
        for (auto& [around, key] : m_lostFocus->around) {
            // Set to null and not erased, because movedFocus still needs the key beside it.
            if (around == &node)
                around = nullptr;
        }
        for (FocusReturn& way : m_lostFocus->returns) {
            if (way.scope == &node)
                way.scope = nullptr;
        }
    }
    // Once m_hovered is null, updateHover sees no change over an empty spot and would leave the
    // old cursor.
    if (m_hovered == &node)
        m_widget->unsetCursor();
    for (Node** reference : {&m_focus, &m_hovered, &m_pressed}) {
        if (*reference == &node)
            *reference = nullptr;
    }
}

} // namespace halvorin::kit
