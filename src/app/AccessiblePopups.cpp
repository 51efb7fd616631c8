/*
 * Puts open popups among the children of the application's accessible object, after the ones Qt
 * lists itself. Indexes below the ordinary count go to Qt's implementation and later ones to the
 * popups, so the count, the lookup by index and the reverse lookup must keep the same order.
 */
#include "app/AccessiblePopups.h"

#include <QAccessibleApplication>
#include <QApplication>
#include <QWidget>

namespace halvorin {

namespace {

class ApplicationWithPopups final : public QAccessibleApplication {
public:
    int childCount() const override { return ordinaryCount() + int(popups().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < ordinaryCount())
            return QAccessibleApplication::child(index);
        const QList<QWidget*> open = popups();
        // With two ordinary windows and one open popup, index 2 gives open[0] and index 3 gives
        // null.
        return index - ordinaryCount() < open.size()
            ? QAccessible::queryAccessibleInterface(open[index - ordinaryCount()])
            : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const qsizetype popup = child ? popups().indexOf(child->object()) : -1;
        return popup < 0 ? QAccessibleApplication::indexOfChild(child) : ordinaryCount() + int(popup);
    }

private:
    int ordinaryCount() const { return QAccessibleApplication::childCount(); }

    /// Those that are windows of their own, such as the tray. A popup opened over a window, such as a menu, is found
    /// inside that window.
    static QList<QWidget*> popups()
    {
        QList<QWidget*> open = QApplication::topLevelWidgets();
        // A closed popup can stay among the top-level widgets while hidden, so visibility is
        // checked at each call.
        open.removeIf([](const QWidget* window) {
            return window->windowType() != Qt::Popup || !window->isVisible() || window->parentWidget();
        });
        return open;
    }
};

} // namespace

void makePopupsAccessible()
{
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        // Null for other objects lets Qt go on to its other factories.
        return object == qApp ? new ApplicationWithPopups : nullptr;
    });
}

} // namespace halvorin
