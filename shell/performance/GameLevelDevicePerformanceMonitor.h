#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Scene.h"
#include "shell/performance/PerformanceManager.h"

#include <optional>

namespace Quellmoor::Features::Level
{

// Starts a frame-rate test each time the core game is initialised on a device not yet judged slow,
// reports the average ("MeasureId_AVERAGE_FPS", "EventId_FPSHome", "EventId_FPSCore") and keeps the
// judgement in the player profile. On a device judged slow it removes itself.
class GameLevelDevicePerformanceMonitor : public engine::Component
{
    ENGINE_COMPONENT(GameLevelDevicePerformanceMonitor, "Quellmoor.Features.Level.GameLevelDevicePerformanceMonitor")

public:
    // The average as a whole number: truncated, clamped to the int range, 0 for NaN.
    static int AverageAsInt(float i_average);

    // Places a counter, a performance manager and a monitor in the scene (the app's core scene).
    static void PlaceIn(engine::Scene i_scene, float i_fMinFPSTarget);
    static constexpr float kMinFPSTarget = 24.0f;

    void Awake() override;
    void OnLevelLoaded() { OnLevelUpdate(); }
    void GameStarted();
    void OnPerformanceCheckFinished(const PerformanceMonitoring::PerformanceReport* i_results);

private:
    void OnLevelUpdate();

    bool m_bIsPerformingCheck = false;
    std::optional<engine::Subscription> m_reportSubscription;
    std::optional<engine::Subscription> m_levelLoadedSubscription;
    std::optional<engine::Subscription> m_gameStartedSubscription;
};

} // namespace Quellmoor::Features::Level
