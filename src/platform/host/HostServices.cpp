/*
 * Builds the services on one Mac folder and hands them out as a Platform. Members are made in the
 * order of their declaration, not of the list below, so `files`, `system` and `facts` must stay
 * declared before the services that are given them.
 */
#include "platform/host/HostServices.h"

namespace halvorin {

HostServices::HostServices(const MacFolder& folder, Log& log, const Executable& executable)
    : log(log)
    , files(folder)
    , defaults(files, log, folder.preferencesFolder())
    , mainBundle(folder, executable)
    , system(folder, files)
    , facts(system, files)
    , processTable(folder.isSet() ? static_cast<ProcessTable&>(facts) : ownProcesses)
    , workspace(system, files)
    , childProcesses(files)
{
}

Platform HostServices::platform(Clock& clock, Scheduler& scheduler, NotificationCenter& notifications)
{
    // One `facts` object fills three of these roles, and with a Mac folder it is the process table
    // too.
    return {
        .clock = clock,
        .scheduler = scheduler,
        .log = log,
        .files = files,
        .defaults = defaults,
        .mainBundle = mainBundle,
        .processTable = processTable,
        .eventTaps = facts,
        .codeSignatures = facts,
        .usageDates = facts,
        .workspace = workspace,
        .appearance = workspace.appearance,
        .childProcesses = childProcesses,
        .https = https,
        .ed25519 = ed25519,
        .notifications = notifications,
    };
}

} // namespace halvorin
