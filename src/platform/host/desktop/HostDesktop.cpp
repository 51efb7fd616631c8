/*
 * Creates the desktop services, handing the earlier ones to those that need them, and connects
 * them to the application's events. Activation goes on to the lifecycle's listeners, and leaving
 * the program flushes the notifications.
 */
#include "platform/host/desktop/HostDesktop.h"

#include <QClipboard>
#include <QGuiApplication>

namespace halvorin {

// The notification centre is captured by reference and must live as long as willExit can be sent.
HostDesktop::HostDesktop(const MacFolder& folder, const Platform& platform, DBusNotificationCenter& notifications)
    : m_executable{QCoreApplication::applicationFilePath()}
    , m_lifecycle(m_executable)
    , m_singleInstance(platform.files)
    , m_opener(folder, platform.log)
    , m_loginItemService(platform.files, m_opener, folder.autostartFolder(), m_executable)
    , m_trash(folder, m_executable)
    , m_dialogs(folder)
    , m_updates(platform, m_lifecycle, m_dialogs, m_executable)
    , m_flushAtExit(m_lifecycle.willExit.connect([&notifications] { notifications.flush(); }))
{
    const auto connection =
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                m_lifecycle.becameActive.notify();
        });
    // The connection has no receiver object that would end it, so the subscription must, or the
    // lambda could run with a destroyed this.
    m_activation = Subscription([connection] { QObject::disconnect(connection); });
}

Desktop HostDesktop::desktop()
{
    return {m_lifecycle, m_singleInstance, m_loginItemService, m_updates, m_trash, m_opener, m_pasteboard, m_dialogs,
        m_keyNames};
}

void HostDesktop::Clipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace halvorin
