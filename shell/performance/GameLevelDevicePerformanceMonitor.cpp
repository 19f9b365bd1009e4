/*
 * Has the device's frame rate tested once the game is initialised and stores the verdict.
 * GameManager::OnGameInitialised triggers both the look at the stored verdict and the test itself.
 * PerformanceManager runs the test over several seconds and answers through
 * OnPerformanceCheckFinished, where the average goes to analytics and the verdict to the player
 * profile. m_bIsPerformingCheck spans that wait, so another initialisation in the meantime starts
 * no second test.
 */
#include "shell/performance/GameLevelDevicePerformanceMonitor.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game/core/CoreScene.h"
#include "game/core/GameManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Quellmoor::Features::Level
{
using PerformanceMonitoring::FPSCounter;
using PerformanceMonitoring::PerformanceManager;
using PerformanceMonitoring::PerformanceReport;

int GameLevelDevicePerformanceMonitor::AverageAsInt(float i_average)
{
    if (std::isnan(i_average))
    {
        return 0;
    }
    // Casting a value outside the int range is undefined, so it is clamped first. The limits are
    // compared as double because float cannot hold INT_MAX exactly and would round it up past the
    // range. An average of 59.9 gives 59.
    const double clamped =
        std::clamp(static_cast<double>(i_average), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    return static_cast<int>(clamped);
}

void GameLevelDevicePerformanceMonitor::PlaceIn(engine::Scene i_scene, float i_fMinFPSTarget)
{
    // The first root object becomes the parent; a scene without roots gives a null parent.
    const std::vector<engine::GameObject*> roots = i_scene.GetRootGameObjects();
    engine::GameObject* parent = roots.empty() ? nullptr : roots.front();
    auto& holder = engine::GameObject::Create("DevicePerformance", parent);
    holder.AddComponent<FPSCounter>();
    // The threshold has to be set here, since with the default of 0 no average would count as
    // slow.
    holder.AddComponent<PerformanceManager>().MinFPSTarget = i_fMinFPSTarget;
    holder.AddComponent<GameLevelDevicePerformanceMonitor>();
}

void GameLevelDevicePerformanceMonitor::Awake()
{
    m_reportSubscription = PerformanceManager::OnPerformanceCheckFinished.Subscribe(
        [this](const PerformanceReport* i_report) { OnPerformanceCheckFinished(i_report); });
    m_levelLoadedSubscription = GameManager::OnGameInitialised.Subscribe([this] { OnLevelLoaded(); });
    m_gameStartedSubscription = GameManager::OnGameInitialised.Subscribe([this] { GameStarted(); });
}

void GameLevelDevicePerformanceMonitor::OnLevelUpdate()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    // Relies on the verdict an earlier test left in the profile. Without a profile the device
    // counts as not yet judged and the monitor stays.
    if (profile != nullptr && profile->LowPerformanceDevice())
    {
        engine::Destroy(gameObject());
    }
}

void GameLevelDevicePerformanceMonitor::GameStarted()
{
    PerformanceManager* manager = PerformanceManager::Get();
    // Leaving before the flag is set means that a call without a manager does not block the
    // attempt at the next initialisation.
    if (m_bIsPerformingCheck || manager == nullptr)
    {
        return;
    }
    m_bIsPerformingCheck = true;
    manager->BeginPerformanceTest();
}

void GameLevelDevicePerformanceMonitor::OnPerformanceCheckFinished(const PerformanceReport* i_results)
{
    // OnLevelUpdate may already have marked this object for removal when a report arrives; such a
    // report changes neither analytics nor profile.
    if (i_results == nullptr || gameObject().IsDestroyPending())
    {
        return;
    }
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetIntegerParameter("MeasureId_AVERAGE_FPS", AverageAsInt(i_results->GetAverageFPS()));
    analytics.SendEvent("EventId_FPSHome");
    analytics.SendEvent("EventId_FPSCore");
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        // Both verdicts are written, so a good result also clears an earlier slow mark.
        profile->SetLowPerformanceDevice(i_results->IsRunningOnALowPerformanceDevice());
    }
    m_bIsPerformingCheck = false;
}

} // namespace Quellmoor::Features::Level
