#include "Stage.h"
#include "insights/WeeklyReport.h"

namespace halvorin::bench {

namespace {

void refresh(benchmark::State& state)
{
    Stage stage;
    measure(state, [&] { stage.model().refresh(); });
}
BENCHMARK(refresh)->Apply(timed);

/// The last whole week.
void gatherWeek(benchmark::State& state)
{
    Stage stage;
    const AppModel& model = stage.model();
    const Fmt fmt = model.fmt();
    const Date week = fmt.calendar.startOfDay(fmt.weekStart(model.now()), -7);
    measure(state, [&] { benchmark::DoNotOptimize(model.buildWeeklyReport(week, model.now()).value()); });
}
BENCHMARK(gatherWeek)->Apply(timed);

/// An iteration is ten minutes, in which every poll runs, the slowest twice.
void idle(benchmark::State& state)
{
    constexpr int minutes = 10;
    Stage stage;
    for ([[maybe_unused]] auto iteration : state)
        stage.mac.time.advance(std::chrono::minutes(minutes));
    state.counters["seconds"] = minutes * 60;
}
BENCHMARK(idle)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace halvorin::bench
