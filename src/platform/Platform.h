#pragma once

#include "platform/Appearance.h"
#include "platform/ChildProcesses.h"
#include "platform/Clock.h"
#include "platform/CodeSignatures.h"
#include "platform/Ed25519.h"
#include "platform/EventTapList.h"
#include "platform/Files.h"
#include "platform/Https.h"
#include "platform/Log.h"
#include "platform/MainBundle.h"
#include "platform/NotificationCenter.h"
#include "platform/ProcessTable.h"
#include "platform/Scheduler.h"
#include "platform/UsageDates.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace halvorin {

/// All that watching needs from the system. It owns nothing and is copied freely; the services outlive their users.
/// Only long-lived objects take the whole of it: an operation takes the service that it needs.
struct Platform {
    Clock& clock;
    Scheduler& scheduler;
    Log& log;
    Files& files;
    UserDefaults& defaults;
    MainBundle& mainBundle;

    ProcessTable& processTable;
    EventTapList& eventTaps;
    CodeSignatures& codeSignatures;
    UsageDates& usageDates;
    Workspace& workspace;
    Appearance& appearance;

    ChildProcesses& childProcesses;
    Https& https;
    Ed25519& ed25519;
    NotificationCenter& notifications;
};

} // namespace halvorin
