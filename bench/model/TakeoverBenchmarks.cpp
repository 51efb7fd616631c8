// What taking over an older version's history costs, by the number of its events.

#include "Stage.h"
#include "store/OlderHistories.h"

namespace halvorin::bench {

namespace {

constexpr auto beside = "/Users/me/Library/Application Support/Halvorin/halvorin-v5.sqlite";
constexpr auto text = "Connected tool shell";

/// The version before kept a history of its own beside this one, in which one app has many events.
void writeOlderHistory(Stage& stage, qint64 events)
{
    auto writer = std::make_shared<DatabaseWriter>(stage.mac.files.ownNativePath(beside));
    writer->migrate(std::span(AppDatabase::migrations).first(5));
    AppDatabase(writer).write([&](Connection& db) {
        db.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                   "INSERT INTO appEvents (bundleID, at, text, warn) "
                   "SELECT 'com.example.busy', strftime('%Y-%m-%d %H:%M:%f', ?, '-' || i || ' seconds'), ?, 0 FROM n",
            events, stage.mac.time.now() - 1h, text);
    });
}

void takeOver(benchmark::State& state)
{
    Stage stage;
    writeOlderHistory(stage, state.range(0));
    const Calendar calendar = stage.mac.time.calendar();
    const Date oldestKept = calendar.startOfWeek(stage.mac.time.now() - std::chrono::days(30));
    const auto forget = [&] {
        stage.history().write([&](Connection& db) {
            db.execute("DELETE FROM appEvents WHERE text = ?", text);
            db.execute("DELETE FROM meta WHERE key LIKE 'merg%'");
        });
    };
    measure(
        state,
        [&] {
            OlderHistories takeover(stage.history(), stage.mac.files, oldestKept, calendar);
            while (takeover.step(oldestKept)) {
            }
        },
        forget);
    // So that the benchmarks after it find the Mac as it was.
    for (const char* suffix : {"", "-wal", "-shm"})
        stage.mac.files.remove(QString(beside) + suffix);
}
BENCHMARK(takeOver)->Arg(50'000)->Arg(200'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace halvorin::bench
