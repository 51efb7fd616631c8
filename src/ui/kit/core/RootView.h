#pragma once

#include "base/Observed.h"
#include "ui/kit/core/View.h"

#include <QWidget>

namespace halvorin {

namespace kit {
class Scene;
}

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
    ///
    /// With HALVORIN_CHECK_REPAINTS set, each redraw also paints the whole window before and after, and ends the
    /// program when a pixel changed outside the part that it paints again. That costs two paintings per redraw, and
    /// is for tests.
    void redrawIfNeeded();
    kit::Scene& scene() const { return *m_scene; }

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
    /// The whole window as the scene paints it now.
    QImage rendered() const;
    void requireNothingChangedOutside(const QImage& before, const QRegion& area) const;
    void showTooltipAt(QPoint point);
    QString tooltipAt(QPointF point) const;
    void hideTooltip();

    Sizing m_sizing;
    std::unique_ptr<QWidget> m_tooltip;
    QString m_tooltipText;
    std::unique_ptr<kit::Scene> m_scene;
};

} // namespace halvorin
