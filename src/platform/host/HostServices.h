#pragma once

#include "platform/Platform.h"
#include "platform/host/HostChildProcesses.h"
#include "platform/host/HostEd25519.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostHttps.h"
#include "platform/host/HostMainBundle.h"
#include "platform/host/HostUserDefaults.h"
#include "platform/host/HostWorkspace.h"
#include "platform/host/ProcProcessTable.h"
#include "platform/host/SystemFacts.h"

namespace halvorin {

/// The services that stand on a Mac folder: all of a platform but its time and its notifications.
struct HostServices {
    HostServices(const MacFolder& folder, Log& log, const Executable& executable);

    Platform platform(Clock& clock, Scheduler& scheduler, NotificationCenter& notifications);

    Log& log;
    HostFiles files;
    HostUserDefaults defaults;
    HostMainBundle mainBundle;
    SystemFile system;
    SystemFacts facts;
    ProcProcessTable ownProcesses;
    ProcessTable& processTable;
    HostWorkspace workspace;
    HostChildProcesses childProcesses;
    HostHttps https;
    HostEd25519 ed25519;
};

} // namespace halvorin
