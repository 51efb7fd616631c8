#pragma once

#include "platform/Desktop.h"
#include "platform/host/DBusNotificationCenter.h"
#include "platform/host/HostKeyNames.h"
#include "platform/host/HostLifecycle.h"
#include "platform/host/HostLoginItemService.h"
#include "platform/host/HostOpener.h"
#include "platform/host/HostSingleInstance.h"
#include "platform/host/HostTrash.h"
#include "platform/host/desktop/HostDialogs.h"
#include "platform/host/update/HostUpdateFramework.h"

namespace halvorin {

/// This machine's session as the desktop of the running program. It needs neither a display nor a bus. It is made after
/// the QApplication and the platform, and outlives everything that was given its `Desktop`:
///
///     DBusNotificationCenter notifications;
///     HostPlatform host(folder, notifications);
///     HostDesktop session(folder, host.platform(), notifications);
class HostDesktop {
public:
    HostDesktop(const MacFolder& folder, const Platform& platform, DBusNotificationCenter& notifications);

    Desktop desktop();

private:
    class Clipboard final : public Pasteboard {
    public:
        void setText(const QString& text) override;
    };

    Executable m_executable;
    HostLifecycle m_lifecycle;
    HostSingleInstance m_singleInstance;
    HostOpener m_opener;
    HostLoginItemService m_loginItemService;
    HostTrash m_trash;
    Clipboard m_pasteboard;
    HostKeyNames m_keyNames;
    HostDialogs m_dialogs;
    HostUpdateFramework m_updates;

    Subscription m_flushAtExit;
    Subscription m_activation;
};

} // namespace halvorin
