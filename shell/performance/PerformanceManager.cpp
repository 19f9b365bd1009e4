/*
 * Smooths frame times into a frame rate and averages that rate over a timed test. FPSCounter
 * refreshes its reading on each update, while the manager's coroutine samples whichever counter is
 * published at that moment and then raises the report.
 */
#include "shell/performance/PerformanceManager.h"

#include "engine/time/Time.h"

namespace Quellmoor::Features::PerformanceMonitoring
{

void FPSCounter::Update()
{
    const float delta = engine::Time::unscaledDeltaTime();
    // The negated test also skips a NaN, which would otherwise stay in m_deltaTime for good.
    if (!(delta > 0.0f))
    {
        return;
    }
    // Starting from 0, a first frame of 0.02 s gives 0.002 and a reading of 500, which sinks
    // towards 50 as such frames continue.
    m_deltaTime += (delta - m_deltaTime) * kWeight;
    m_fps = 1.0f / m_deltaTime;
}

void PerformanceManager::BeginPerformanceTest()
{
    if (m_bCurrentlyRunningAPerformanceTest)
    {
        return;
    }
    m_bCurrentlyRunningAPerformanceTest = true;
    StartCoroutine(RoutineCheckPerformance(this));
}

engine::Routine PerformanceManager::RoutineCheckPerformance(PerformanceManager* i_manager)
{
    co_await engine::WaitForEndOfFrame();
    float sum = 0.0f;
    int samples = 0;
    for (int i = 0; i < kSampleCount; ++i)
    {
        if (const FPSCounter* counter = FPSCounter::Instance())
        {
            sum += counter->FPS();
            // Counts only reads that found a counter, so a missing one does not pull the average
            // down.
            ++samples;
        }
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
    // The routine dies with its component, so the manager is alive here.
    i_manager->m_bCurrentlyRunningAPerformanceTest = false;
    if (samples > 0)
    {
        const float average = sum / static_cast<float>(samples);
        const PerformanceReport report(average, average < i_manager->MinFPSTarget);
        // The report is a local of this block, so a handler must copy what it needs rather than
        // keep the pointer.
        OnPerformanceCheckFinished.Raise(&report);
    }
}

} // namespace Quellmoor::Features::PerformanceMonitoring
