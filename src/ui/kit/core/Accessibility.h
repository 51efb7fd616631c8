#pragma once

#include "ui/kit/core/Node.h"

#include <unordered_map>

/// Presents a scene to assistive technology. An element is a leaf, a control or a container, seen together with the
/// modifiers around it, that has a role, a label or a value.
namespace halvorin::kit {

/// Makes Qt ask us for the interface of every RootView from now on.
void installAccessibility();

QAccessible::Id registerAccessible(Node& node);
bool isAccessibleElement(const Node& node);
QString accessibleName(const Node& node);
/// What screen readers read of the node: its name and its value, or the texts of the elements inside it. AT-SPI
/// carries no textual value, and screen readers speak no description where they read a name, as in a review of the
/// window; so this is the name they are given.
QString spokenText(const Node& node);
/// Whether a user can reach the node now: it is drawn, on a window that is shown and not covered by a sheet. What is
/// only scrolled out of view counts as present.
bool isPresent(const Node& node);
/// The first present element at or below `node` that a screen reader should read: one with a name, not a
/// notification, and not a group.
Node* firstReadableElement(Node& node, const std::function<bool(const Node&)>& wanted);

/// A button that is one choice of several, which screen readers hear as a radio button, or the tab of a page. A
/// group of them is one Tab stop whose arrow keys choose.
bool isChoice(const Node& node);
/// Whether that choice is the chosen one.
bool isChosen(const Node& node);

void notifyAccessibleFocus(Node& node);
/// For a node whose `caret()` has moved.
void notifyCaretMoved(Node& node);

/// Tells screen readers what a redraw changed, as Qt's widgets tell them: elements that come and go, and names,
/// descriptions and states that change. An element that appears with the role Notification is spoken once. All of it
/// costs nothing while no assistive technology listens.
class AccessibleTree {
public:
    explicit AccessibleTree(Scene& scene);

    /// After each redraw.
    void update();
    /// After each redraw and the repair of the focus that follows it, with the live regions present, in reading
    /// order: speaks those whose text has changed, and those that have come while the focus was handed on or that are
    /// among `arriving`.
    void speakLiveRegions(
        const std::vector<Node*>& regions, const std::vector<const Node*>& arriving, bool focusHandedOn);
    /// Before `node` and all below it are destroyed, while they are still whole.
    void willRemove(Node& node);
    /// For a node that is being destroyed.
    void forget(const Node& node);
    /// When the window is hidden, together with all it shows.
    void reset();
    /// Has screen readers speak `text` now, without moving the focus. Orca 43 hears a notification that appears,
    /// where Qt 6.4's bridge passes on no change of a name or of the expanded state in a form that it takes.
    void announce(const QString& text);

private:
    struct Record {
        const Node* parent = nullptr;
        QString name;
        QString description;
        QAccessible::State state;
        bool notification = false;
    };

    void remove(const Node& node);

    Scene& m_scene;
    /// The latest announcements, kept a while for screen readers that ask after them.
    std::vector<QAccessible::Id> m_announcements;
    bool m_primed = false;
    std::unordered_map<const Node*, Record> m_records;
    /// What each live region read as after the last redraw, while the window is open.
    std::optional<std::unordered_map<const Node*, QString>> m_liveTexts;
};

} // namespace halvorin::kit
