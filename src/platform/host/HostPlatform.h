#pragma once

#include "platform/host/HostClock.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostScheduler.h"
#include "platform/host/HostServices.h"

#include <QCoreApplication>

namespace halvorin {

/// This machine as the platform of the running program. It is made after the application object, and outlives
/// everything that was given its `Platform`.
class HostPlatform {
public:
    /// `notifications` must outlive it.
    HostPlatform(const MacFolder& folder, NotificationCenter& notifications)
        : m_notifications(notifications)
        , m_services(folder, m_log, {QCoreApplication::applicationFilePath()})
    {
    }

    Platform platform() { return m_services.platform(m_clock, m_scheduler, m_notifications); }

private:
    NotificationCenter& m_notifications;
    HostLog m_log;
    HostClock m_clock;
    HostServices m_services;
    /// Last, so that it goes first: it waits for the background work that uses the others.
    HostScheduler m_scheduler;
};

} // namespace halvorin
