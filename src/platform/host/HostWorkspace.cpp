/*
 * Takes a fresh snapshot from SystemFile for each question about processes, the screen lock or the
 * version, and asks the application index for paths. SystemFile reports a change to announce with
 * the states before and after, and their differences become signals. The appearance is stored
 * instead: it is set at construction and again on each change.
 */
#include "platform/host/HostWorkspace.h"

#include <QSysInfo>

namespace halvorin {

HostWorkspace::HostWorkspace(const SystemFile& system, const Files& files)
    : m_system(system)
    , m_applications(files)
    , m_changes(system.changed.connect(std::bind_front(&HostWorkspace::announce, this)))
{
    // The subscription reports later changes only, so the present values are taken here.
    updateAppearance();
}

std::optional<QString> HostWorkspace::applicationPath(const QString& bundleID) const
{
    return m_applications.path(bundleID);
}

std::vector<std::optional<QString>> HostWorkspace::applicationPaths(const QStringList& bundleIDs) const
{
    return m_applications.paths(bundleIDs);
}

std::vector<RunningApplication> HostWorkspace::runningApplications() const
{
    return m_system.state()->applications;
}

std::optional<RunningApplication> HostWorkspace::runningApplication(ProcessID pid) const
{
    return m_system.state()->application(pid);
}

bool HostWorkspace::isScreenLocked() const
{
    return m_system.state()->screenLocked;
}

MacText HostWorkspace::osVersion() const
{
    const QString described = m_system.state()->osVersion;
    return MacText(described.isEmpty() ? QSysInfo::prettyProductName() : described);
}

void HostWorkspace::announce(const SystemState& before, const SystemState& after)
{
    // One change can hold several events. Nothing happens on a sleeping machine, so waking is first and sleep last.
    if (before.asleep && !after.asleep)
        didWake.notify();
    if (before.screenLocked != after.screenLocked)
        screenLockChanged.notify(after.screenLocked);
    // Nothing is sent when no application is in front afterwards.
    if (after.frontmost && after.frontmost != before.frontmost)
        applicationActivated.notify(*after.frontmost);
    // Set before willSleep, so its listeners already see the new appearance.
    updateAppearance();
    if (!before.asleep && after.asleep)
        willSleep.notify();
}

void HostWorkspace::updateAppearance()
{
    // One snapshot for all three values, so they belong to the same state.
    const auto state = m_system.state();
    appearance.dark.set(state->darkAppearance);
    appearance.increaseContrast.set(state->increaseContrast);
    appearance.reduceMotion.set(state->reduceMotion);
}

} // namespace halvorin
