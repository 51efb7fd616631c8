/*
 * Checks on real threads and timers that background work reports back to the calling thread and
 * that cancelled timers stay silent. The callbacks write to locals, which the tests read after
 * waitUntil has let them run.
 */
#include "platform/host/HostScheduler.h"

#include "support/TestMac.h"
#include "support/Testing.h"

#include <QThread>

namespace halvorin::testing {

TEST(HostScheduler, ReadsOffTheMainThreadAndAppliesOnIt)
{
    TestMac mac;
    HostScheduler scheduler;
    QThread* reader = nullptr;
    QThread* applier = nullptr;
    scheduler.inBackground([] { return QThread::currentThread(); },
        [&](QThread* thread) {
            reader = thread;
            applier = QThread::currentThread();
        });
    ASSERT_TRUE(mac.waitUntil([&] { return applier; }));
    EXPECT_NE(reader, QThread::currentThread());
    EXPECT_EQ(applier, QThread::currentThread());
}

TEST(HostScheduler, TimersRunUntilCancelledEvenByThemselves)
{
    TestMac mac;
    HostScheduler scheduler;
    int repeated = 0, once = 0, cancelled = 0, pace = 0;
    Subscription repeating;
    // Assigned after its declaration, so that the callback can cancel the very subscription that
    // runs it.
    repeating = scheduler.every(1ms, 0s, [&] {
        if (++repeated == 3)
            repeating.cancel();
    });
    const auto single = scheduler.after(1ms, [&] { ++once; });
    scheduler.after(1ms, [&] { ++cancelled; }).cancel();
    const auto pacemaker = scheduler.every(2ms, 0s, [&] { ++pace; });

    // Ten turns of 2 ms leave a 1 ms timer time for a fourth run if cancelling had failed.
    ASSERT_TRUE(mac.waitUntil([&] { return pace >= 10; }));
    EXPECT_EQ(std::tuple(repeated, once, cancelled), std::tuple(3, 1, 0));
}

} // namespace halvorin::testing
