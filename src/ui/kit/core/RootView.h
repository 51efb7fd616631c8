#pragma once

#include "base/Observed.h"
#include "ui/kit/core/View.h"

#include <QImage>
#include <QWidget>

namespace halvorin {

namespace kit {
class Scene;
}

class RootView;

/// Told of every redraw of a window on screen, so that a test can hold what the redraw paints again against what it
/// changed. No window of Halvorin's has one.
class RepaintObserver {
public:
    virtual ~RepaintObserver() = default;
    /// Before a redraw, which may then find nothing to do.
    virtual void willRedraw(const RootView& view) = 0;
    /// After a redraw that did something, with the part of the window that it has painted again: all of it when the
    /// window changed its size or density.
    virtual void redrawn(const RootView& view, const QRegion& repainted) = 0;
};

/// The widget that shows a view function. It runs `body` again, once per turn of the event loop, whenever an Observed
/// value that `body` read has changed, and keeps focus, typing, scroll positions and State across the redraw. While
/// it is hidden it does nothing.
///
/// `body` first runs when the widget is shown or measured, so a subclass may hand over a function of its members:
///
///     class AIAppsWindow : public RootView {
///     public:
///         AIAppsWindow(AppModel& model, Surroundings surroundings)
///             : RootView(surroundings, [this] { return body(); }) ...
class RootView : public QWidget {
public:
    enum class Sizing {
        /// The view is offered the widget's size.
        fillWidget,
        /// The widget has the view's ideal size, and follows it.
        fitView,
    };

    RootView(const Surroundings& surroundings, std::function<View()> body, Sizing sizing = Sizing::fillWidget);
    ~RootView() override;

    /// Does at once what is due on the next turn of the event loop, and has what changed painted again.
    void redrawIfNeeded();
    kit::Scene& scene() const { return *m_scene; }
    /// The whole window as the scene paints it now.
    QImage rendered() const;

    void setRepaintObserver(std::unique_ptr<RepaintObserver> observer);
    RepaintObserver* repaintObserver() const { return m_repaintObserver.get(); }

    QSize sizeHint() const override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void runPendingActions();
    void showTooltipAt(QPoint point);
    QString tooltipAt(QPointF point) const;
    void hideTooltip();

    Sizing m_sizing;
    std::unique_ptr<QWidget> m_tooltip;
    QString m_tooltipText;
    std::unique_ptr<kit::Scene> m_scene;
    std::unique_ptr<RepaintObserver> m_repaintObserver;
};

} // namespace halvorin
