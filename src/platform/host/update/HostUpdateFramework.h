#pragma once

#include "platform/Dialogs.h"
#include "platform/Lifecycle.h"
#include "platform/Platform.h"
#include "platform/UpdateFramework.h"
#include "platform/host/Executable.h"

namespace halvorin {

/// Updates the bundle around the executable from the feed that its Info.plist names. `Release` describes the feed.
class HostUpdateFramework final : public UpdateFramework {
public:
    HostUpdateFramework(const Platform& platform, Lifecycle& lifecycle, Dialogs& dialogs, Executable executable);

    std::unique_ptr<UpdateController> makeController(Delegate delegate) override;

private:
    class Controller;

    Platform m_platform;
    Lifecycle& m_lifecycle;
    Dialogs& m_dialogs;
    Executable m_executable;
};

} // namespace halvorin
