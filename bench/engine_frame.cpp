// One engine frame with 1,000 active objects, each with one updating component. Reports the frame time per
// component update and the heap allocations per frame (counted by the replaced global operator new).

#include "engine/backend/HeadlessRunner.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "support/BestOfRuns.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<std::size_t> g_allocations{0};

} // namespace

// The replacements below pair malloc with free; GCC cannot see through the replaced operators
// at -O3 and reports the pairing as mismatched.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t i_size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(i_size == 0 ? 1 : i_size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t i_size)
{
    return ::operator new(i_size);
}

void operator delete(void* i_memory) noexcept
{
    std::free(i_memory);
}

void operator delete[](void* i_memory) noexcept
{
    std::free(i_memory);
}

void operator delete(void* i_memory, std::size_t) noexcept
{
    std::free(i_memory);
}

void operator delete[](void* i_memory, std::size_t) noexcept
{
    std::free(i_memory);
}

#pragma GCC diagnostic pop

namespace
{

class Spinner : public engine::Component
{
    ENGINE_COMPONENT(Spinner, "Bench.Spinner")

public:
    float m_fAngle = 0.0f;

protected:
    void Update() override { m_fAngle += engine::Time::deltaTime() * 90.0f; }
};

constexpr int kObjects = 1000;

void EngineFrame(benchmark::State& io_state)
{
    engine::backend::HeadlessRunner runner;
    for (int i = 0; i < kObjects; ++i)
    {
        engine::GameObject::Create("spinner").AddComponent<Spinner>();
    }
    runner.StepFrames(3); // Start pass and first growth of the frame's buffers

    const std::size_t before = g_allocations.load();
    for (auto _ : io_state)
    {
        runner.Step();
    }
    const std::size_t allocations = g_allocations.load() - before;

    const auto updates = static_cast<double>(io_state.iterations()) * kObjects;
    io_state.counters["per_component_update"] =
        benchmark::Counter(updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    io_state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(io_state.iterations());
    io_state.SetLabel("goal: per_component_update under 5 ns, no allocation per frame");
}

} // namespace

BENCHMARK(EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(bench::kRuns)
    ->ComputeStatistics("least", bench::Least);

BENCHMARK_MAIN();
