/*
 * Starts the app on a prepared Mac folder and gives the benchmarks their shared way to wait for
 * drawing and to take times.
 */
#include "Stage.h"

#include "ui/Views.h"

namespace halvorin::bench {

namespace {

QString macFolder()
{
    if (!qEnvironmentVariableIsSet("HALVORIN_ROOT"))
        throw std::runtime_error("HALVORIN_ROOT must name a folder made by halvorin-bench-mac");
    return qEnvironmentVariable("HALVORIN_ROOT");
}

} // namespace

Stage::Stage()
    : TestHalvorin(macFolder())
{
    // The clock is set before start(), so that the app wakes up at the present.
    mac.time.setCalendar(Calendar(QTimeZone::systemTimeZone()));
    mac.time.setNow(Date::fromMilliseconds(QDateTime::currentMSecsSinceEpoch()));
    views = makeViews();
    start();
}

void Stage::settle()
{
    // A redraw asks for a paint, and may start a task that asks for the next redraw.
    for (int turn = 0; turn < 4; ++turn) {
        mac.time.drain();
        QCoreApplication::processEvents();
        // Outside a running event loop, processEvents() leaves objects given to deleteLater()
        // alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void measure(benchmark::State& state, const std::function<void()>& work, const std::function<void()>& between)
{
    std::vector<double> milliseconds;
    for ([[maybe_unused]] auto iteration : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const Seconds taken = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(taken.count());
        milliseconds.push_back(taken / 1ms);
        between();
    }
    // Read before the sort, which loses the order. At least one iteration must have run. Of 15
    // times, the median is index 7.
    state.counters["first"] = milliseconds.front();
    std::ranges::sort(milliseconds);
    state.counters["median"] = milliseconds[milliseconds.size() / 2];
}

void timed(benchmark::internal::Benchmark* benchmark)
{
    // Manual time makes the library use what `measure` reports, which leaves out `between`.
    benchmark->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
}

} // namespace halvorin::bench
