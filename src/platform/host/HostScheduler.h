#pragma once

#include "platform/Scheduler.h"

#include <QObject>
#include <QThreadPool>

namespace halvorin {

/// Qt's event loop and a pool of threads. Its destructor waits for background work, so it must go before the services
/// which that work uses.
class HostScheduler final : public Scheduler {
public:
    HostScheduler();

    Subscription every(Seconds interval, Seconds tolerance, Task task) override;
    Subscription after(Seconds delay, Task task) override;
    void post(Task task) override;

private:
    void runInBackground(std::function<Task()> work) override;
    Subscription startTimer(Seconds interval, Qt::TimerType type, bool repeats, Task task);

    QObject m_mainThread;
    QThreadPool m_pool;
};

} // namespace halvorin
