// One frame of the core scene with all 40 tiles unlocked and 40 uncovered dishes producing gold, on a
// fresh data folder (the periodic saves are part of the cost). The goal is under 5 us a frame of CPU time, so
// that an hour of play at 60 frames a second (216,000 frames) simulates in about a second; "hour_at_60fps" is
// that hour in seconds.

#include "support/FullBoard.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr double kFramesPerHour = 60.0 * 60.0 * 60.0;

void CoreFrame(benchmark::State& io_state)
{
    bench::TemporaryDataFolder folder;
    engine::backend::HeadlessRunner runner;
    if (!folder.IsMade() || !bench::BuildFullBoard(runner))
    {
        io_state.SkipWithError("the core scene with a full board could not be built");
        return;
    }
    for (auto _ : io_state)
    {
        runner.Step();
    }
    runner.Quit();
    io_state.SetLabel("goal: under 5 us a frame, CPU");
    io_state.counters["hour_at_60fps"] = benchmark::Counter(
        1.0 / kFramesPerHour, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(CoreFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
