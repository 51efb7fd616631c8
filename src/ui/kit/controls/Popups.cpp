/*
 * Opens menus and tooltips as windows of their own, owned by the window of the scene that asks for
 * them. Both take their place from `present`, which needs the content's size first and then keeps
 * the popup within the screen. A menu deletes itself once closed and hands the chosen action to
 * the owner's scene, whereas a tooltip belongs to the caller of `showTooltip`.
 */
#include "ui/kit/core/Popups.h"

#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/controls/Symbol.h"
#include "ui/kit/core/RootView.h"
#include "ui/kit/core/Scene.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/text/Text.h"

#include <QGuiApplication>
#include <QScreen>

namespace halvorin::kit {

namespace {

View onPanel(const View& content)
{
    return content.background(Brand::cardFill).border(Brand::strongLine);
}

/// Shows `popup` `gap` below the point, or above it when there is no room below.
void present(RootView& popup, Qt::WindowType type, QWidget& owner, QPointF point, int gap)
{
    // Changing the parent hides a widget, so this comes before `show`.
    popup.setParent(&owner, type);
    const QPoint anchor = owner.mapToGlobal(point.toPoint());
    // No screen is found for a point that lies outside them all, such as one on a part of the
    // window dragged off the edge.
    const QScreen* screenThere = QGuiApplication::screenAt(anchor);
    const QScreen& screen = *(screenThere ? screenThere : owner.screen());
    QRect rect(anchor + QPoint(0, gap), popup.sizeHint());
    // With a gap of 18, an anchor at 1000 and a popup 60 high, the bottom would be 1077. If the
    // room ends at 1040, the popup moves up to end at 991, half the gap above the point.
    if (rect.bottom() > screen.availableGeometry().bottom())
        rect.moveBottom(anchor.y() - gap / 2);
    moveWithinScreen(popup, rect, screen);
    popup.show();
}

// The body reads `m_items`, which is set only after the base class is constructed, so it must not
// be built before then.
class Menu : public RootView {
public:
    Menu(Scene& owner, std::vector<MenuItem> items)
        : RootView(
            owner.surroundings(), [this] { return body(); }, Sizing::fitView)
        , m_owner(owner)
        , m_items(std::move(items))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        // Without this, the press that closes the menu would also reach what lies under it, and
        // pressing the menu's own button could open it again.
        setAttribute(Qt::WA_NoMouseReplay);
    }

private:
    View body()
    {
        return onPanel(VStack(0, {forEach(m_items, std::bind_front(&Menu::row, this))}).padding(4))
            .onShortcut(Qt::Key_Down, [this] { focusNextChild(); })
            .onShortcut(Qt::Key_Up, [this] { focusPreviousChild(); });
    }

    View row(const MenuItem& item)
    {
        // One checked item makes room for a mark in every row. The others draw theirs in a clear
        // colour, which keeps the titles in line.
        const bool hasMarks = std::ranges::any_of(m_items, &MenuItem::checked);
        const View mark = Symbol("checkmark").size(11).bold().color(item.checked ? Brand::accent : Brand::clear);
        const View label = HStack(6, {when(hasMarks, mark), Text(item.title).lineLimit(1), Spacer(16)});
        // `close` only schedules the deletion, so `m_owner` can still be read after it. The action
        // is copied, as it may run when the menu is gone; it is empty for an item that does
        // nothing, such as a Picker's current option.
        const auto choose = [this, action = item.action] {
            // Closing gives the owner its focus back, which screen readers hear before what the action did.
            close();
            if (action)
                m_owner.afterRedraw(action);
        };
        // Screen readers say whether a radio button is chosen, chosen or not, and of a menu item only when it is.
        const View button = Button(label, MenuRowStyle{}, choose);
        return hasMarks ? button.accessibilityRole(QAccessible::RadioButton).accessibilityChecked(item.checked)
                        : button.accessibilityRole(QAccessible::MenuItem);
    }

    Scene& m_owner;
    std::vector<MenuItem> m_items;
};

} // namespace

void showMenu(Scene& scene, std::vector<MenuItem> items, QPointF point, const QString& name)
{
    scene.pointerMoved(std::nullopt);
    auto* menu = new Menu(scene, std::move(items));
    menu->setAccessibleName(name);
    present(*menu, Qt::Popup, *scene.widget(), point, 0);
    // The keyboard and screen readers start on the item that is chosen, or else on the first.
    Node& top = menu->scene().top();
    const auto isChosen = [](Node& node) { return node.isTabStop() && node.accessible()->state().checked; };
    Node* start = top.find(isChosen);
    // Focus is set once the menu is shown, and only a tab stop can take it.
    menu->scene().setFocus(start ? start : top.find(&Node::isTabStop), false);
}

bool isMenu(const QWidget& widget)
{
    return widget.isWindow() && widget.windowType() == Qt::Popup && dynamic_cast<const Menu*>(&widget);
}

// The caller takes the tooltip down by destroying it, and must do so before the scene's widget
// goes, which as its parent would delete it too.
std::unique_ptr<QWidget> showTooltip(Scene& scene, const QString& text, QPointF point)
{
    const auto body = [text] { return onPanel(Text(text).size(11.5).lineLimit(24).maxWidth(360).padding(8, 5)); };
    auto tooltip = std::make_unique<RootView>(scene.surroundings(), body, RootView::Sizing::fitView);
    present(*tooltip, Qt::ToolTip, *scene.widget(), point, 18);
    return tooltip;
}

void moveWithinScreen(QWidget& window, QRect rect, const QScreen& screen)
{
    const QRect room = screen.availableGeometry();
    // The right and bottom edges are fitted first and the left and top last, so a window larger
    // than the screen keeps its top left corner in view. It is moved but not resized.
    rect.moveBottomRight({std::min(rect.right(), room.right()), std::min(rect.bottom(), room.bottom())});
    window.move(std::max(rect.left(), room.left()), std::max(rect.top(), room.top()));
}

} // namespace halvorin::kit
