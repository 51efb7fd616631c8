#pragma once

#include "base/Observed.h"
#include "ui/kit/core/Accessibility.h"
#include "ui/kit/core/Node.h"
#include "ui/kit/style/AppIcons.h"

#include <QRegion>

#include <unordered_map>

class QWidget;

namespace halvorin::kit {

/// A tree of nodes kept in step with a view function, with its keyboard focus and its pointer.
class Scene {
public:
    /// `widget` gets a LayoutRequest event whenever a redraw is due. A scene without one is for paper.
    Scene(const Surroundings& surroundings, std::function<View()> body, QWidget* widget);
    ~Scene();

    /// Destroys the views' nodes while the widget is still whole.
    void clear();

    const Surroundings& surroundings() const { return m_surroundings; }
    QWidget* widget() const { return m_widget; }
    Node& top() const { return *m_top; }
    QRectF snapped(const QRectF& rect) const;
    double snapped(double length) const;

    void requestRedraw();
    /// Brings the nodes up to date and lays them out. False when there was nothing to do.
    bool redraw(const Proposal& proposal);
    /// What has to be painted again since the last call, in the window's coordinates: a few areas, which may be
    /// none, or everything, as after the window changed its size or density.
    std::optional<QRegion> takeDamage();
    /// For a node whose drawing changed.
    void damage(const QRectF& area);
    /// Changes whenever the tree may have.
    quint64 revision() const { return m_revision; }
    /// Draws what reaches into `area`, in the window's coordinates, or everything.
    void paint(QPainter& painter, std::optional<QRectF> area = std::nullopt);
    /// While the scene paints, what it paints; nodes that lie wholly outside it are not drawn.
    const QRectF& paintedArea() const { return m_paintedArea; }

    bool isOnScreen() const { return m_onScreen; }
    /// Whether the user is in another of the application's windows than this scene's, or a menu of it.
    bool userIsElsewhere() const;
    void setOnScreen(bool onScreen);
    /// While a sheet covers the window, nothing under it can be reached.
    bool isCovered() const { return m_covers > 0; }
    void setCovered(bool covered);
    /// For what a view wants done, which must wait until the tree stands still.
    void afterRedraw(Action action);
    std::vector<Action> takeActionsAfterRedraw();

    Node* focus() const { return m_focus; }
    /// Whether keys come to this scene: it is the menu that is open, or its widget has the focus and no menu is open
    /// over it.
    bool hasKeyboard() const;
    /// The focus shows only after the keyboard has moved it.
    bool showsFocus(const Node& node) const;
    void setFocus(Node* node, bool byKeyboard);
    /// A window starts where a view in it declares, else on its first text, such as its title, when that comes
    /// before its first control. Its root, which screen readers see as the window, never has the focus itself.
    void setFocusAtStart();
    void moveFocus(bool forward);
    /// False when nothing had a use for the keys.
    bool keyPressed(QKeyCombination keys);

    /// Nothing when the pointer has left the window.
    void pointerMoved(std::optional<QPointF> point);
    bool pointerPressed(QPointF point, bool doubleClick);
    void pointerReleased(QPointF point);
    /// Ends a press whose release will never come, without acting on it.
    void cancelPress();

    /// For a node that is about to put new children in place of the ones it has.
    void willChangeChildren(Node& parent);
    /// Has screen readers speak `text` without moving the focus; nothing while none listens.
    void announce(const QString& text) { m_accessibleTree.announce(text); }
    /// For a node whose parent is about to destroy it, together with all below it.
    void willRemove(Node& node);
    /// For a view that declared where the focus goes when it appears.
    void addFocusScope(Node& node);
    /// For a view that remembers where the focus was inside it while it showed `place`, each time it is rebuilt.
    /// With `returning`, it has just come back to that place, and takes the focus there in this redraw.
    void addFocusMemory(Node& node, const QString& place, bool returning, const QString& name);
    /// For a view whose text screen readers speak when it changes, and also when it comes if `spokenWhenItComes`.
    void addLiveRegion(Node& node, bool spokenWhenItComes);
    /// For a node that is being destroyed.
    void forget(const Node& node);

private:
    void updateHover();
    /// True when a focused control that went or was disabled has handed the focus on.
    bool repairFocus();
    bool offerToFocus(QKeyCombination keys);
    /// Arrow keys step through the choices of a group, and choose as they go.
    bool moveChoice(QKeyCombination keys);
    static std::vector<Node*> choicesAmong(const std::vector<Node*>& stops);
    static std::vector<Node*> choiceGroup(Node& choice, const std::vector<Node*>& choices);
    Node* mainScrollView() const;

    Surroundings m_surroundings;
    /// Whether the fonts are this scene's own, rather than those of the window that opened it.
    bool m_ownFonts;
    QWidget* m_widget;
    std::optional<AppIcons> m_icons;
    Observer m_themeObserver;
    View m_view;
    double m_pixelRatio = 1;
    Proposal m_proposal;
    QRectF m_paintedArea;
    /// None stands for the whole window.
    std::optional<std::vector<QRect>> m_damage;
    bool m_needsRedraw = true;
    bool m_redrawing = false;
    bool m_onScreen = false;
    quint64 m_revision = 0;
    int m_covers = 0;
    std::vector<Action> m_afterRedraw;

    Node* m_focus = nullptr;
    bool m_focusByKeyboard = false;
    /// The views that declared where the focus goes when they appear, and whether they could be reached when last
    /// seen.
    struct FocusScope {
        Node* node = nullptr;
        bool present = false;
    };
    std::vector<FocusScope> m_focusScopes;
    /// The views that remember the focus, by the place they show, and where it was inside each place, below them.
    std::unordered_map<const Node*, QString> m_focusMemories;
    std::unordered_map<QString, Node::Address> m_rememberedFocus;
    /// The view that came back to a place in this redraw, and the name it is heard by.
    std::optional<std::pair<Node*, QString>> m_returning;
    void rememberFocus(const Node& focus);
    /// True when a view has taken the focus back.
    bool returnFocus();
    std::vector<Node*> m_liveRegions;
    /// Those of them that are spoken also when they come.
    std::vector<const Node*> m_arrivingRegions;
    /// A view that took the focus when it appeared, and where the control that had it then stood.
    struct FocusReturn {
        const Node* scope = nullptr;
        Node::Address opener;
    };
    std::vector<FocusReturn> m_focusReturns;
    /// What a focused control that a redraw destroyed or hid leaves behind to find its successor by.
    struct LostFocus {
        Node::Address address;
        /// The views around it, innermost first, with their keys; those destroyed since are null.
        std::vector<std::pair<Node*, QString>> around;
        /// The ways back of the views it was inside, innermost first.
        std::vector<FocusReturn> returns;
        /// The controls in Tab order as they were, by their place.
        std::unordered_map<const Node*, size_t> stops;
        size_t place = 0;
    };
    std::optional<LostFocus> m_lostFocus;
    bool giveFocusToNewScope();
    /// A group of choices keeps the focus on its chosen one, also when it was chosen by other means than the keys.
    void focusTheChosenChoice();
    std::vector<Node*> reachableStops() const;
    LostFocus lostFocusAt(Node& focus) const;
    Node* focusReturn(const LostFocus& lost);
    Node* movedFocus(const LostFocus& lost) const;
    Node* nextInTabOrder(const LostFocus& lost) const;
    std::optional<QPointF> m_pointer;
    Node* m_hovered = nullptr;
    Node* m_pressed = nullptr;

    AccessibleTree m_accessibleTree{*this};
    std::unique_ptr<Node> m_top;
};

} // namespace halvorin::kit
