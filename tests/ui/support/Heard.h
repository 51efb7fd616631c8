#pragma once

#include <QAccessible>
#include <QMetaEnum>
#include <QStringList>
#include <QtGui/private/qguiapplication_p.h>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace halvorin::testing {

/// Has Qt act as if a screen reader listened.
inline void setListening(bool listening)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listening);
}

/// What Qt's bridge would pass on to a screen reader, one line an event: "Focus Review", "checked Alerts".
class Heard {
public:
    Heard()
    {
        lines().clear();
        m_former = QAccessible::installUpdateHandler(&record);
        setListening(true);
    }

    ~Heard()
    {
        setListening(false);
        QAccessible::installUpdateHandler(m_former);
    }

    /// What was heard since the last call.
    QStringList take() { return std::exchange(lines(), {}); }

private:
    static QStringList& lines()
    {
        static QStringList heard;
        return heard;
    }

    static void record(QAccessibleEvent* event)
    {
        const QAccessibleInterface* element = event->accessibleInterface();
        const QString name = element ? element->text(QAccessible::Name) : QString();
        const auto kind = [&]() -> QString {
            if (event->type() != QAccessible::StateChanged)
                return QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type());
            const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
            return changed.checked  ? "checked"
                : changed.selected  ? "selected"
                : changed.disabled  ? "disabled"
                : changed.expanded  ? "expanded"
                : changed.collapsed ? "collapsed"
                                    : "state";
        };
        // Of the widgets, only what has the focus is a concern here.
        if (element && element->object() && event->type() != QAccessible::Focus)
            return;
        lines().append(kind() + ' ' + name);
    }

    QAccessible::UpdateHandler m_former;
};

} // namespace halvorin::testing
