// Whether memory stays flat. The counters are the kilobytes gained since warming up: "heap" in use, of that by
// "sqlite", and "resident".

#include "Stage.h"
#include "app/MenuBarExtra.h"

#include <QTest>

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>

namespace halvorin::bench {

namespace {

double heapKilobytes()
{
    const auto heap = ::mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1024;
}

double residentKilobytes()
{
    long pages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> pages >> residentPages;
    return double(residentPages * ::sysconf(_SC_PAGESIZE)) / 1024;
}

void measureGrowth(benchmark::State& state, int warmUps, const std::function<void()>& step)
{
    for (int count = 0; count < warmUps; ++count)
        step();
    const double heap = heapKilobytes();
    const qint64 sqlite = sqlite3_memory_used();
    const double resident = residentKilobytes();
    for ([[maybe_unused]] auto iteration : state)
        step();
    state.counters["heap"] = heapKilobytes() - heap;
    state.counters["sqlite"] = double(sqlite3_memory_used() - sqlite) / 1024;
    state.counters["resident"] = residentKilobytes() - resident;
}

/// A grant and a launch item come and go, and each hour another app uses a sensor. The polls of a whole day take too
/// long, so the Mac is awake for two minutes of each hour.
void liveADay(Stage& stage, int day)
{
    const QString newcomer = "com.example.newcomer" + QString::number(day);
    stage.privacy.grant(newcomer, TCCService::accessibility);
    const QString launchItem = stage.mac.addLaunchItem(newcomer, {"/usr/local/bin/newcomer"});

    const auto running = stage.platform().workspace.runningApplications();
    for (size_t hour = 0; hour < 24; ++hour) {
        const RunningApplication& app = running[(size_t(day) + hour) % running.size()];
        stage.mac.time.sleep(58min);
        stage.useSensors({{allCases<Sensor>[hour % 3], app.bundleID, app.name}});
        stage.mac.time.advance(1min);
        stage.useSensors({});
        if (hour == 12) {
            stage.privacy.forget(newcomer, TCCService::accessibility);
            stage.files.remove(launchItem);
        }
        stage.mac.time.advance(1min);
    }
    // These lists stand for the notification service, whose memory is not ours.
    stage.mac.notifications.posted.clear();
    stage.mac.notifications.delivered.clear();
    stage.mac.notifications.withdrawn.clear();
}

void growthOverDays(benchmark::State& state)
{
    Stage stage;
    measureGrowth(state, 7, [&, day = 0]() mutable { liveADay(stage, day++); });
}
BENCHMARK(growthOverDays)->Iterations(30)->Unit(benchmark::kMillisecond);

void showAndClose(Stage& stage, QWidget& window)
{
    if (!QTest::qWaitForWindowExposed(&window, 20'000))
        throw std::runtime_error("A window did not show");
    stage.settle();
    window.close();
    stage.settle();
}

constexpr int openingsToWarmUp = 10;

void growthOverOpenings(benchmark::State& state, WindowManager::Kind kind)
{
    Stage stage;
    WindowManager& windows = stage.model().windows();
    measureGrowth(state, openingsToWarmUp, [&] {
        windows.open(kind);
        showAndClose(stage, *windows.window(kind));
    });
}

void growthOverTrayOpenings(benchmark::State& state)
{
    Stage stage;
    MenuBarExtra extra(stage.model(), stage.views);
    measureGrowth(state, openingsToWarmUp, [&] {
        extra.toggleTray();
        showAndClose(stage, *extra.trayWindow());
    });
}

void hundredTimes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Iterations(100)->Unit(benchmark::kMillisecond);
}

BENCHMARK(growthOverTrayOpenings)->Name("growthOverOpenings/tray")->Apply(hundredTimes);
BENCHMARK_CAPTURE(growthOverOpenings, report, WindowManager::Kind::report)->Apply(hundredTimes);
BENCHMARK_CAPTURE(growthOverOpenings, AI apps, WindowManager::Kind::aiApps)->Apply(hundredTimes);
BENCHMARK_CAPTURE(growthOverOpenings, settings, WindowManager::Kind::settings)->Apply(hundredTimes);
BENCHMARK_CAPTURE(growthOverOpenings, setup, WindowManager::Kind::onboarding)->Apply(hundredTimes);

} // namespace

} // namespace halvorin::bench
