#include "app/AccessiblePopups.h"

#include <QAccessibleApplication>
#include <QApplication>
#include <QWidget>

namespace halvorin {

namespace {

class ApplicationWithPopup final : public QAccessibleApplication {
public:
    int childCount() const override { return ordinaryCount() + (popup() ? 1 : 0); }

    QAccessibleInterface* child(int index) const override
    {
        return index == ordinaryCount() ? popup() : QAccessibleApplication::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child == popup() ? ordinaryCount() : QAccessibleApplication::indexOfChild(child);
    }

private:
    int ordinaryCount() const { return QAccessibleApplication::childCount(); }

    static QAccessibleInterface* popup()
    {
        return QAccessible::queryAccessibleInterface(QApplication::activePopupWidget());
    }
};

} // namespace

void makePopupsAccessible()
{
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        return object == qApp ? new ApplicationWithPopup : nullptr;
    });
}

} // namespace halvorin
