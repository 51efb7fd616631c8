/*
 * Adds behaviour to a view by wrapping it in nodes that draw nothing themselves. Some answer when
 * asked for a tooltip, a menu, a shortcut or semantics; others register with the scene or queue
 * work there as they are rebuilt. The View methods at the end choose the node and pack its
 * properties. Work queued with afterRedraw() holds weak pointers, so it does nothing once its node
 * has gone.
 */
#include "ui/kit/core/Scene.h"

namespace halvorin {

using namespace kit;

namespace {

class TooltipNode : public NodeOf<QString> {
    bool drawsItself() const override { return false; }
    QString tooltip() const override { return properties(); }
};

class ContextMenuNode : public NodeOf<std::vector<MenuItem>> {
    bool drawsItself() const override { return false; }
    std::vector<MenuItem> contextMenu() override { return properties(); }
};

class ButtonShortcutNode : public NodeOf<QKeyCombination> {
    bool drawsItself() const override { return false; }
    Action shortcut(QKeyCombination keys) override
    {
        Action press;
        // The predicate stores what it tests: the node that satisfies it leaves its action in
        // `press`. With other keys, or no pressable node inside, the result is empty.
        if (keys == properties())
            find([&](Node& node) { return bool(press = node.pressAction()); });
        return press;
    }
};

struct KeyBinding {
    QKeyCombination keys;
    Action action;
};

class ShortcutNode : public NodeOf<KeyBinding> {
    bool drawsItself() const override { return false; }
    Action shortcut(QKeyCombination keys) override { return keys == properties().keys ? properties().action : nullptr; }
};

class DefaultFocusNode : public NodeOf<NoProperties> {
    bool drawsItself() const override { return false; }
    void rebuild() override
    {
        // Registers on the first rebuild only, since the node stays the same through later ones
        // and the scene must not get it twice.
        if (!std::exchange(m_known, true))
            scene().addFocusScope(*this);
        Node::rebuild();
    }

    bool m_known = false;
};

struct FocusMemory {
    QString place;
    bool returning = false;
    QString name;
};

class FocusMemoryNode : public NodeOf<FocusMemory> {
    bool drawsItself() const override { return false; }
    void rebuild() override
    {
        // m_place starts without a value, which equals no string, so the first build counts as an
        // arrival. After that, going from "a" to "b" is one and staying at "a" is not, and
        // `returning` counts only on arrival.
        const bool arrives = std::exchange(m_place, properties().place) != properties().place;
        scene().addFocusMemory(*this, properties().place, arrives && properties().returning, properties().name);
        Node::rebuild();
    }

    std::optional<QString> m_place;
};

// Unlike the shortcut nodes, which hand an action back to the caller, this one runs it at once and
// returns true to say that the keys were used.
class KeyNode : public NodeOf<KeyBinding> {
    bool drawsItself() const override { return false; }
    bool keyPressed(QKeyCombination keys) override
    {
        if (keys != properties().keys)
            return false;
        // Calls a copy, because the action may lead to a rebuild that replaces the properties, and
        // with them the function that is still running.
        Action(properties().action)();
        return true;
    }
};

/// Whether it is spoken when it comes.
class LiveNode : public NodeOf<bool> {
    bool drawsItself() const override { return false; }
    void rebuild() override
    {
        // The flag is read on the first rebuild only; a later change of it does not reach the
        // scene.
        if (!std::exchange(m_known, true))
            scene().addLiveRegion(*this, properties());
        Node::rebuild();
    }

    bool m_known = false;
};

struct Task {
    QString id;
    std::function<Subscription()> start;
};

class TaskNode : public NodeOf<Task> {
    bool drawsItself() const override { return false; }
    void rebuild() override
    {
        // The id alone decides: a new `start` under the same id leaves the running task as it is.
        // Before the first rebuild m_id has no value, so the first task starts whatever its id.
        if (std::exchange(m_id, properties().id) != properties().id)
            restart();
        Node::rebuild();
    }

    void windowVisibilityChanged(bool) override { restart(); }

    void restart()
    {
        // The task may cause its own restart or removal, so it holds on to nothing but the place for its result.
        m_running = std::make_shared<Subscription>();
        // Off screen this amounts to a stop: the former subscription has been let go above, and
        // windowVisibilityChanged() comes here again when the window shows.
        if (!scene().isOnScreen())
            return;
        // Two restarts before the queue runs leave two entries, but the first finds its place
        // replaced and skips its start, so the task starts once.
        scene().afterRedraw([running = std::weak_ptr(m_running), start = properties().start] {
            if (const auto place = running.lock())
                *place = start();
        });
    }

    std::optional<QString> m_id;
    std::shared_ptr<Subscription> m_running;
};

class SemanticsNode : public NodeOf<std::function<void(Semantics&)>> {
    bool drawsItself() const override { return false; }
    void describe(Semantics& semantics) const override { properties()(semantics); }
};

class StatusNode : public NodeOf<QString> {
    bool drawsItself() const override { return false; }
    void rebuild() override
    {
        // What changed while the window was away, or while the user was in another window, as when what they did
        // there shows here too, is what they find here, not news: it is said where they are.
        const auto former = std::exchange(m_message, properties());
        const bool away = std::exchange(*m_wasAway, false);
        // The first message is not spoken, nor one that stays the same; going from "2 left" to "1
        // left" is. A change held back here is already stored in m_message, so it is not spoken
        // later either.
        if (former && *former != properties() && !away && !scene().userIsElsewhere())
            scene().announce(properties());
        Node::rebuild();
    }

    void windowVisibilityChanged(bool visible) override
    {
        if (!visible) {
            *m_wasAway = true;
            return;
        }
        // Once the window shows what it now holds, a change is news again, also when it showed nothing new.
        scene().afterRedraw([away = std::weak_ptr(m_wasAway)] {
            if (const auto wasAway = away.lock())
                *wasAway = false;
        });
    }

    std::optional<QString> m_message;
    std::shared_ptr<bool> m_wasAway = std::make_shared<bool>(false);
};

// Overwrites one field each time the semantics are described, whatever it held, whereas the
// combined and group modifiers below keep a role that is already set.
template <typename Member, typename Value>
View described(const View& view, Member Semantics::*member, Value value)
{
    return modified<SemanticsNode>(view, [member, value](Semantics& semantics) { semantics.*member = value; });
}

} // namespace

View View::tooltip(QString text) const
{
    return modified<TooltipNode>(*this, std::move(text));
}

View View::contextMenu(std::vector<MenuItem> items) const
{
    return modified<ContextMenuNode>(*this, std::move(items));
}

// Borrows the press action of a control inside this view, so it does nothing when there is none;
// onShortcut() brings its own action.
View View::shortcut(QKeyCombination keys) const
{
    return modified<ButtonShortcutNode>(*this, keys);
}

View View::onShortcut(QKeyCombination keys, Action action) const
{
    return modified<ShortcutNode>(*this, {keys, std::move(action)});
}

View View::defaultFocus() const
{
    return modified<DefaultFocusNode>(*this, {});
}

View View::remembersFocus(QString place, bool returning, QString name) const
{
    return modified<FocusMemoryNode>(*this, {std::move(place), returning, std::move(name)});
}

View View::onKey(QKeyCombination keys, Action action) const
{
    return modified<KeyNode>(*this, {keys, std::move(action)});
}

// The id is the same in every rebuild, so rebuilding does not repeat the action, but it runs again
// each time the window comes back on screen.
View View::onAppear(Action action) const
{
    return task({}, [action = std::move(action)] {
        action();
        return Subscription();
    });
}

View View::task(QString id, std::function<Subscription()> start) const
{
    return modified<TaskNode>(*this, {std::move(id), std::move(start)});
}

View View::accessibilityLabel(QString label) const
{
    return described(*this, &Semantics::label, std::move(label));
}

View View::accessibilityValue(QString value) const
{
    return described(*this, &Semantics::value, std::move(value));
}

View View::accessibilityHint(QString hint) const
{
    return described(*this, &Semantics::hint, std::move(hint));
}

View View::accessibilityRole(QAccessible::Role role) const
{
    return described(*this, &Semantics::role, role);
}

View View::accessibilitySelected(bool selected) const
{
    return described(*this, &Semantics::selected, std::optional(selected));
}

View View::accessibilityChecked(bool checked) const
{
    return described(*this, &Semantics::checked, std::optional(checked));
}

View View::accessibilityExpanded(bool expanded) const
{
    return described(*this, &Semantics::expanded, std::optional(expanded));
}

View View::accessibilityCombined() const
{
    return modified<SemanticsNode>(
        *this, [](Semantics& semantics) { semantics.role = semantics.role.value_or(QAccessible::StaticText); });
}

// The label and the group flag are set in any case; Grouping is only the fallback for a missing
// role.
View View::accessibilityGroup(QString label) const
{
    return modified<SemanticsNode>(*this, [label = std::move(label)](Semantics& semantics) {
        semantics.role = semantics.role.value_or(QAccessible::Grouping);
        semantics.label = label;
        semantics.group = true;
    });
}

View View::accessibilityStatus(QString message) const
{
    return modified<StatusNode>(*this, std::move(message));
}

View View::accessibilityLive(bool spokenWhenItComes) const
{
    return modified<LiveNode>(*this, spokenWhenItComes);
}

} // namespace halvorin
