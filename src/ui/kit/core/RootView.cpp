#include "ui/kit/core/RootView.h"

#include "ui/kit/core/Accessibility.h"
#include "ui/kit/core/Popups.h"
#include "ui/kit/core/Scene.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace halvorin {

using namespace kit;

namespace {

/// Return and Enter are one key to us.
QKeyCombination keysOf(const QKeyEvent& event)
{
    const auto key = event.key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(event.key());
    return QKeyCombination(event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier), key);
}

} // namespace

RootView::RootView(const Surroundings& surroundings, std::function<View()> body, Sizing sizing)
    : m_sizing(sizing)
    , m_scene(std::make_unique<Scene>(surroundings, std::move(body), this))
{
    installAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
}

RootView::~RootView()
{
    hideTooltip();
    m_scene->clear();
}

void RootView::redrawIfNeeded()
{
    const bool fitsView = m_sizing == Sizing::fitView;
    RepaintObserver* const observer = isVisible() && !size().isEmpty() ? m_repaintObserver.get() : nullptr;
    if (observer)
        observer->willRedraw(*this);
    if (!m_scene->redraw(fitsView ? Proposal() : Proposal::exactly(size())))
        return;
    if (fitsView) {
        const QSizeF ideal = m_scene->top().measure({}).size;
        setFixedSize(int(std::ceil(ideal.width())), int(std::ceil(ideal.height())));
    }
    const std::optional<QRegion> damage = m_scene->takeDamage();
    const QRegion area = damage ? *damage & rect() : QRegion(rect());
    if (observer)
        observer->redrawn(*this, area);
    if (!damage)
        update();
    else if (!area.isEmpty())
        update(area);
}

QImage RootView::rendered() const
{
    const double ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.fillRect(rect(), Brand::windowBackground.resolved(m_scene->top().context().theme));
    m_scene->paint(painter);
    return image;
}

void RootView::setRepaintObserver(std::unique_ptr<RepaintObserver> observer)
{
    m_repaintObserver = std::move(observer);
}

QSize RootView::sizeHint() const
{
    if (m_sizing == Sizing::fillWidget)
        return QWidget::sizeHint();
    const_cast<RootView*>(this)->redrawIfNeeded();
    return minimumSize();
}

void RootView::setVisible(bool visible)
{
    if (visible && m_sizing == Sizing::fitView)
        redrawIfNeeded();
    QWidget::setVisible(visible);
}

void RootView::runPendingActions()
{
    const QPointer<RootView> alive(this);
    for (const Action& action : m_scene->takeActionsAfterRedraw()) {
        if (alive)
            action();
    }
}

bool RootView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        if (isVisible())
            redrawIfNeeded();
        else
            updateGeometry();
        runPendingActions();
        return true;
    case QEvent::Show:
        redrawIfNeeded();
        m_scene->setOnScreen(true);
        // A menu gets the keys without taking the focus from the control that opened it, which then has it back
        // without Qt telling screen readers of its widget, the window's root, on the way.
        if (!window()->focusWidget() && !isMenu(*this))
            setFocus();
        break;
    case QEvent::Hide:
        hideTooltip();
        m_scene->setOnScreen(false);
        break;
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
        if (isVisible())
            redrawIfNeeded();
        break;
    case QEvent::Leave:
        hideTooltip();
        m_scene->pointerMoved(std::nullopt);
        break;
    case QEvent::ToolTip: showTooltipAt(static_cast<QHelpEvent*>(event)->pos()); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::WindowDeactivate: hideTooltip(); [[fallthrough]];
    case QEvent::MouseButtonRelease:
        // Input must never reach a control that a pending redraw takes away.
        if (isVisible())
            redrawIfNeeded();
        break;
    default: break;
    }
    return QWidget::event(event);
}

void RootView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor background = Brand::windowBackground.resolved(m_scene->top().context().theme);
    // Each part on its own, so that what lies between them is not drawn: a redraw paints again only what it changed,
    // and a field that draws itself, as when its caret moves, only its own place.
    for (const QRect& area : event->region()) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.fillRect(area, background);
        m_scene->paint(painter, area);
        painter.restore();
    }
}

void RootView::mousePressEvent(QMouseEvent* event)
{
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (event->button() != Qt::LeftButton || !m_scene->pointerPressed(event->position(), doubleClick))
        QWidget::mousePressEvent(event);
}

void RootView::mouseMoveEvent(QMouseEvent* event)
{
    // The window manager keeps the release that ends a drag of the window.
    if (!event->buttons().testFlag(Qt::LeftButton))
        m_scene->cancelPress();
    m_scene->pointerMoved(event->position());
    if (m_tooltip && tooltipAt(event->position()) != m_tooltipText)
        hideTooltip();
}

void RootView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_scene->pointerReleased(event->position());
}

void RootView::wheelEvent(QWheelEvent* event)
{
    const auto scrolls = [](Node& node) { return node.canScroll() && node.context().enabled; };
    Node* scrollView = m_scene->top().findAt(event->position(), scrolls);
    if (!scrollView)
        return event->ignore();
    const double notches = event->angleDelta().y() / double(QWheelEvent::DefaultDeltasPerStep);
    scrollView->scrollBy(
        event->pixelDelta().isNull() ? -notches * 20 * QApplication::wheelScrollLines() : -event->pixelDelta().y());
}

void RootView::contextMenuEvent(QContextMenuEvent* event)
{
    const Node* focus = event->reason() == QContextMenuEvent::Keyboard ? m_scene->focus() : nullptr;
    const QPointF point = focus ? focus->frame().center() : QPointF(event->pos());
    const auto hasMenu = [](Node& node) { return node.context().enabled && !node.contextMenu().empty(); };
    if (Node* owner = m_scene->top().findAt(point, hasMenu))
        showMenu(*m_scene, owner->contextMenu(), point);
}

void RootView::keyPressEvent(QKeyEvent* event)
{
    if (m_scene->keyPressed(keysOf(*event)))
        return;
    // The desktop's other key for a menu, which laptops without a Menu key have.
    if (keysOf(*event) == (Qt::SHIFT | Qt::Key_F10)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), mapToGlobal(QPoint()));
        return contextMenuEvent(&menu);
    }
    QWidget::keyPressEvent(event);
}

void RootView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The window itself is never what has the focus: it starts on its first text or control.
    if (!m_scene->focus()) {
        redrawIfNeeded();
        m_scene->setFocusAtStart();
    }
    // After Qt has told of the widget, so that screen readers land on the control within it.
    m_scene->afterRedraw([this] {
        if (Node* focus = m_scene->focus(); focus && m_scene->hasKeyboard())
            notifyAccessibleFocus(*focus);
    });
}

bool RootView::focusNextPrevChild(bool next)
{
    redrawIfNeeded();
    m_scene->moveFocus(next);
    return true;
}

QString RootView::tooltipAt(QPointF point) const
{
    const Node* owner = m_scene->top().findAt(point, [](Node& node) { return !node.tooltip().isEmpty(); });
    return owner ? owner->tooltip() : QString();
}

void RootView::showTooltipAt(QPoint point)
{
    const QString text = tooltipAt(point);
    if (text == m_tooltipText)
        return;
    hideTooltip();
    m_tooltipText = text;
    if (!text.isEmpty())
        m_tooltip = showTooltip(*m_scene, text, point);
}

void RootView::hideTooltip()
{
    m_tooltip.reset();
    m_tooltipText.clear();
}

} // namespace halvorin
