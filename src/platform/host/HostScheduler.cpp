#include "platform/host/HostScheduler.h"

#include <QPointer>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

namespace halvorin {

HostScheduler::HostScheduler()
{
    // More threads than there are polls, so that a read that hangs never holds up another.
    m_pool.setMaxThreadCount(8);
    // The polls meet every 30 seconds, which is just when an idle thread would otherwise end.
    m_pool.setExpiryTimeout(int(std::chrono::milliseconds(10min).count()));
}

Subscription HostScheduler::every(Seconds interval, Seconds tolerance, Task task)
{
    // Very coarse timers fire on whole seconds, which makes them share their wake-ups.
    return startTimer(interval, tolerance >= 1s ? Qt::VeryCoarseTimer : Qt::PreciseTimer, true, std::move(task));
}

Subscription HostScheduler::after(Seconds delay, Task task)
{
    return startTimer(delay, Qt::PreciseTimer, false, std::move(task));
}

Subscription HostScheduler::startTimer(Seconds interval, Qt::TimerType type, bool repeats, Task task)
{
    auto* timer = new QTimer(&m_mainThread);
    timer->setTimerType(type);
    timer->setSingleShot(!repeats);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(task));
    timer->start(std::chrono::round<std::chrono::milliseconds>(interval));
    return Subscription([timer = QPointer(timer)] {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    });
}

void HostScheduler::post(Task task)
{
    QMetaObject::invokeMethod(&m_mainThread, std::move(task), Qt::QueuedConnection);
}

void HostScheduler::runInBackground(std::function<Task()> work)
{
    m_pool.start([this, work = std::move(work)] {
        // Qt's thread priorities do nothing under Linux's ordinary policy; a thread's niceness does.
        ::setpriority(PRIO_PROCESS, id_t(::gettid()), 5);
        post(work());
    });
}

} // namespace halvorin
