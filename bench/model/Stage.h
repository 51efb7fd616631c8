#pragma once

#include "app/support/TestHalvorin.h"

#include <benchmark/benchmark.h>

namespace halvorin::bench {

/// The real model and windows on the Mac folder that HALVORIN_ROOT names, under driven time that starts now.
/// Running changes the folder, so give it a copy.
class Stage : public testing::TestHalvorin {
public:
    Stage();

    /// Serves the main queue and Qt's events until what was asked for is drawn.
    void settle();
};

/// Times `work` once in each iteration, and runs `between` after it, off the clock. The counters "first" and "median"
/// are in milliseconds. For a benchmark that uses manual time.
void measure(
    benchmark::State& state, const std::function<void()>& work, const std::function<void()>& between = [] {});

/// How every benchmark that calls `measure` is run.
void timed(benchmark::internal::Benchmark* benchmark);

} // namespace halvorin::bench
