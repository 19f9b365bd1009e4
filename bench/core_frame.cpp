// One frame of the core scene as the app opens it, with all 40 tiles unlocked and 40 uncovered dishes producing
// gold, on a fresh data folder (the periodic saves, durable as a player's, are part of the cost). The goal, under
// 5 us of CPU a frame, is printed beside the figure; "hour_at_60fps" is an hour of such frames in
// seconds. The CPU figure is the benchmark thread's: "other_threads_us" is what the process's other threads (the
// save writer's file work above all) spent per frame beside it.

#include "support/BestOfRuns.h"
#include "support/FullBoard.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace
{

constexpr double kFramesPerHour = 60.0 * 60.0 * 60.0;

double CpuSeconds(clockid_t i_clock)
{
    timespec now{};
    clock_gettime(i_clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds of the whole process less those of the calling thread.
double OtherThreadsCpuSeconds()
{
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void CoreFrame(benchmark::State& io_state)
{
    bench::TemporaryDataFolder folder;
    engine::backend::HeadlessRunner runner;
    if (!folder.IsMade() || !bench::BuildFullBoard(runner))
    {
        io_state.SkipWithError("the core scene with a full board could not be built");
        return;
    }
    const double otherBefore = OtherThreadsCpuSeconds();
    for (auto _ : io_state)
    {
        runner.Step();
    }
    const double otherSeconds = OtherThreadsCpuSeconds() - otherBefore;
    runner.Quit();
    io_state.SetLabel("goal: under 5 us a frame, CPU");
    io_state.counters["hour_at_60fps"] = benchmark::Counter(
        1.0 / kFramesPerHour, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    io_state.counters["other_threads_us"] = benchmark::Counter(otherSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(CoreFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::kRuns)
    ->ComputeStatistics("least", bench::Least);

BENCHMARK_MAIN();
