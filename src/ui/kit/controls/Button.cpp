/*
 * Turns a label, a style and an action into a control for pointer, keyboard and screen reader, and
 * strokes the focus rings of buttons, text fields and readable blocks. Pointer events set two
 * flags and invalidate the node; its rebuild condenses them into a `ButtonState`, from which the
 * style builds the one child. A pointer release and the Space key both go through `press`, which
 * asks `pressAction` what there is to run. An action may destroy its button, so a node must not
 * touch its members after running one.
 */
#include "ui/kit/controls/Button.h"

#include "ui/kit/core/Popups.h"
#include "ui/kit/core/Scene.h"
#include "ui/kit/core/Tween.h"
#include "ui/kit/text/Text.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace halvorin {

using namespace kit;

namespace {

struct Pressable {
    View label;
    ButtonStyle style;
    Action action;
    std::vector<MenuItem> menu;
};

class ButtonNode : public ContainerOf<Pressable> {
    void rebuild() override
    {
        m_hover.moveTo(m_hovered, Animation::easeOut(0.12));
        const bool enabled = context().enabled;
        // `m_held` lasts until the release, so dragging off the button ends the pressed look and
        // dragging back restores it. A disabled button is never pressed, but still reports its
        // hover.
        const ButtonState state{m_hovered, m_hover.value(), m_held && m_hovered && enabled, enabled};
        ViewContext inner = context();
        inner.selectable = false;
        setChildren({single(properties().style.body(properties().label, state))}, inner);
    }

    void draw(QPainter& painter) override
    {
        Node::draw(painter);
        if (!scene().showsFocus(*this) || !context().enabled)
            return;
        const auto& [corners, outset, color] = properties().style.focusRing;
        // `outset` reaches to the outer edge of a stroke 2 wide, so the middle lies 1 less: an
        // outset of 3 gives 2, with ink from 1 to 3 outside the frame.
        paintFocusRing(painter, frame(), corners, std::max(outset - 1, ringClearOfText()), color, context().theme);
    }

    /// How far out of the frame the middle of a 2-point ring must lie to leave a point clear of the label's texts,
    /// which in a tight label reach its edges.
    double ringClearOfText()
    {
        QRectF texts;
        find([&](Node& node) {
            if (node.children().empty() && !node.text().isEmpty())
                texts |= node.frame();
            return false;
        });
        // Without texts there is nothing to keep clear of: -1 is just the middle for an outset of
        // 0, whose ring lies wholly inside the frame.
        if (texts.isEmpty())
            return -1;
        const QRectF& box = frame();
        const double room = std::min({texts.left() - box.left(), texts.top() - box.top(), box.right() - texts.right(),
            box.bottom() - texts.bottom()});
        // The ring's inner edge lies 1 inside its middle, so room + middle - 1 must be at least 1.
        // A room of 0.5 gives 1.5; a text that sticks out counts as no room and gives 2.
        return 2 - std::max(room, 0.0);
    }

    Action pressAction() override
    {
        if (!context().enabled)
            return {};
        if (!properties().menu.empty())
            return [this] {
                // Captures only `this`, so menu and frame are read when it runs, and it must not
                // outlive the node.
                showMenu(scene(), properties().menu, frame().bottomLeft() + QPointF(0, 4), accessibleName(*this));
            };
        return properties().action;
    }

    void press()
    {
        // The local copy keeps the callable alive even if running it removes this node and its
        // properties.
        if (const Action action = pressAction())
            action();
    }

    bool takesPointer() const override { return true; }
    void hoverChanged(bool hovered) override { change(m_hovered, hovered); }
    void pointerPressed(QPointF, bool) override { change(m_held, true); }

    void pointerReleased(QPointF) override
    {
        // Cleared before the press, as the node may be gone afterwards. A release outside the
        // button presses nothing.
        change(m_held, false);
        if (m_hovered)
            press();
    }

    bool isTabStop() const override { return true; }

    bool keyPressed(QKeyCombination keys) override
    {
        // Modifiers count in the comparison, so Shift+Space is not handled here.
        if (keys != Qt::Key_Space)
            return false;
        press();
        return true;
    }

    void describe(Semantics& semantics) const override
    {
        semantics.role = properties().menu.empty() ? QAccessible::Button : QAccessible::ButtonMenu;
    }

    void change(bool& flag, bool value)
    {
        flag = value;
        invalidate();
    }

    bool m_hovered = false;
    bool m_held = false;
    Tween m_hover{*this};
};

class FieldFocusRingNode : public NodeOf<Corners> {
    void draw(QPainter& painter) override
    {
        Node::draw(painter);
        // The field's own editor holds the keyboard while the field has the focus.
        const QWidget* editor = QApplication::focusWidget();
        Node* focus = scene().focus();
        // The scene's focus must lie in this content, and Qt's focus in this scene's widget, so an
        // editor in another window brings up no ring here.
        if (!focus || !editor || !scene().widget()->isAncestorOf(editor)
            || !find([focus](const Node& node) { return &node == focus; }))
            return;
        paintFocusRing(painter, frame(), properties(), 2, Brand::accent, context().theme);
    }
};

struct Readable {
    View content;
    Corners corners;
};

/// An element of its own, not a modifier of its content, so that the focus rests on what screen readers read.
class ReadableBlockNode : public ContainerOf<Readable> {
    void rebuild() override { setChildren({single(properties().content)}, context()); }
    bool isTabStop() const override { return true; }
    void describe(Semantics& semantics) const override
    {
        semantics.role = semantics.role.value_or(QAccessible::StaticText);
    }

    void draw(QPainter& painter) override
    {
        Node::draw(painter);
        if (scene().showsFocus(*this))
            paintFocusRing(painter, frame(), properties().corners, 2, Brand::accent, context().theme);
    }
};

} // namespace

void paintFocusRing(
    QPainter& painter, const QRectF& frame, Corners corners, double middle, Color color, const Theme& theme)
{
    // Frame and corners grow by the same amount, so the ring keeps its distance around the curves.
    // A middle of 2 turns a 100 by 28 frame into 104 by 32; a negative one shrinks it.
    painter.strokePath(corners.grown(middle).outline(frame.adjusted(-middle, -middle, middle, middle)),
        QPen(color.resolved(theme), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

View FieldFocusRing(const View& content, Corners corners)
{
    return modified<FieldFocusRingNode>(content, corners);
}

View ReadableBlock(const View& content, Corners corners)
{
    // Takes over the content's key, so that wrapping a view does not cost it its identity among
    // its siblings.
    return makeView<ReadableBlockNode>({content, corners}, {}, content.key());
}

View Button(const View& label, ButtonStyle style, Action action)
{
    return makeView<ButtonNode>({label, std::move(style), std::move(action)});
}

View Button(const QString& title, ButtonStyle style, Action action)
{
    return Button(Text(title), std::move(style), std::move(action));
}

View MenuButton(const View& label, ButtonStyle style, std::vector<MenuItem> items)
{
    // With no items, `pressAction` falls back to the empty action, and the button does nothing.
    return makeView<ButtonNode>({label, std::move(style), {}, std::move(items)});
}

} // namespace halvorin
