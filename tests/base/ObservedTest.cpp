/*
 * Checks who hears of a change and for how long: a subscription until it is cancelled, an Observer
 * for what its latest run read, and a guarded callback while its owner lives.
 */
#include "base/Observed.h"

#include "base/Lifetime.h"
#include "support/Testing.h"

namespace halvorin::testing {

TEST(Observed, AnEqualValueTellsNobody)
{
    Observed<int> count(1);
    int changes = 0;
    Subscription subscription = count.observe([&] { ++changes; });
    count.set(1);
    count.set(2);
    subscription.cancel();
    count.set(3);
    EXPECT_EQ(changes, 1);
}

TEST(Observer, FollowsExactlyWhatItsLastRunRead)
{
    Observed<bool> showsDetail(true);
    Observed<int> detail, readInside, readUntracked;
    int changes = 0;
    Observer observer([&] { ++changes; });
    Observer inner([] {});
    const auto draw = [&] {
        // What a nested run reads belongs to inner, and what untracked reads belongs to nobody, so
        // neither set below counts.
        inner.track([&] { return *readInside; });
        Observer::untracked([&] { return *readUntracked; });
        return *showsDetail ? *detail + *detail : 0;
    };

    observer.track(draw);
    readInside.set(1);
    readUntracked.set(1);
    detail.set(1);
    EXPECT_EQ(changes, 1);

    // This is the second change. The new run then reads only showsDetail, so detail.set(2) adds
    // none.
    showsDetail.set(false);
    observer.track(draw);
    detail.set(2);
    EXPECT_EQ(changes, 2);
}

TEST(Signal, AListenerMayCancelItselfAndOthersAndDestroyTheSignal)
{
    auto signal = std::make_unique<Signal<int>>();
    std::vector<int> heard;
    Subscription first, second;
    // The captures are used after the signal is gone, so the running callable must outlive both
    // its subscription and the signal.
    first = signal->connect([&](int value) {
        first.cancel();
        second.cancel();
        signal.reset();
        heard.push_back(value);
    });
    second = signal->connect([&](int) { heard.push_back(-1); });
    signal->notify(7);
    EXPECT_THAT(heard, ElementsAre(7));
}

TEST(Lifetime, AGuardedCallbackEndsWithItsOwner)
{
    auto lifetime = std::make_unique<Lifetime>();
    int sum = 0;
    const auto add = lifetime->guard([&](int value) { sum += value; });
    add(1);
    lifetime.reset();
    add(10);
    EXPECT_EQ(sum, 1);
}

} // namespace halvorin::testing
