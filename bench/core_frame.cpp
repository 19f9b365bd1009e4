// One frame of the core scene as the app opens it, with all 40 tiles unlocked and 40 uncovered dishes producing
// gold, on a fresh data folder (the periodic saves, durable as a player's, are part of the cost). The goal, under
// 5 us of CPU a frame, is printed beside the figure; "hour_at_60fps" is an hour of such frames in
// seconds.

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
