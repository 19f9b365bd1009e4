#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"

namespace Quellmoor::Features::PerformanceMonitoring
{

// A running frame-rate meter: an exponential average of the unscaled frame time, weight 0.1 for the
// newest frame, starting at 0 (so early readings are too high). Frames of 0 s or less are skipped.
class FPSCounter : public engine::Component
{
    ENGINE_COMPONENT(FPSCounter, "Quellmoor.Features.PerformanceMonitoring.FPSCounter")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static constexpr float kWeight = 0.1f;

    // The live counter, or null.
    static FPSCounter* Instance() { return engine::Published<FPSCounter>(); }
    float FPS() const { return m_fps; }

    void Awake() override { m_publication = engine::Publish<FPSCounter>(this); }
    void Update() override;

private:
    float m_deltaTime = 0.0f;
    float m_fps = 0.0f;
    engine::ServiceToken m_publication;
};

class PerformanceReport
{
public:
    PerformanceReport(float i_average, bool i_bIsLowPerformanceDevice)
        : m_FPSAverage(i_average), m_bIsLowPerformanceDevice(i_bIsLowPerformanceDevice)
    {
    }
    float GetAverageFPS() const { return m_FPSAverage; }
    bool IsRunningOnALowPerformanceDevice() const { return m_bIsLowPerformanceDevice; }

    float m_FPSAverage;
    bool m_bIsLowPerformanceDevice;
};

// Runs one frame-rate test at a time: five samples of the counter, one second of real time apart; the
// device is slow when their average is below MinFPSTarget. A test that found no counter reports nothing.
class PerformanceManager : public engine::Component
{
    ENGINE_COMPONENT(PerformanceManager, "Quellmoor.Features.PerformanceMonitoring.PerformanceManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static constexpr int kSampleCount = 5;

    // Raised with the report after each test, on the main thread.
    static inline engine::Event<const PerformanceReport*> OnPerformanceCheckFinished;

    // The manager, or null once it is gone.
    static PerformanceManager* Get() { return engine::Published<PerformanceManager>(); }

    void Awake() override { m_publication = engine::Publish<PerformanceManager>(this); }
    // Starts a test unless one runs (the call is dropped then).
    void BeginPerformanceTest();
    bool IsRunning() const { return m_bCurrentlyRunningAPerformanceTest; }

    float MinFPSTarget = 0.0f;
    float DesiredFPSTarget = 0.0f;

private:
    static engine::Routine RoutineCheckPerformance(PerformanceManager* i_manager);

    bool m_bCurrentlyRunningAPerformanceTest = false;
    engine::ServiceToken m_publication;
};

} // namespace Quellmoor::Features::PerformanceMonitoring
