#pragma once

#include "ads/app/QuellmoorAdManager.h"
#include "analytics/attribution/QuellmoorAppAttributionManager.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/service/SessionManager.h"
#include "core/connectivity/QuellmoorConnectivityManager.h"
#include "core/time/TimeService/QuellmoorTimeManager.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "shell/app/BuildInfo.h"
#include "shell/app/HalvexManager.h"
#include "shell/global/IGlobalSubSystem.h"
#include "shell/save/SaveGameSystem.h"
#include "shell/scenes/QuellmoorSceneManager.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Brisko::Services::Rules
{
class PopupLog;
class RuleLog;
} // namespace Brisko::Services::Rules
namespace Quellmoor::Services::Rules
{
class QuellmoorRuleManager;
class QuellmoorStatManager;
} // namespace Quellmoor::Services::Rules
namespace Quellmoor::Features::AutoPerformanceSetup
{
class DeviceCapabilityManagerBase;
class VideoSettingsManager;
} // namespace Quellmoor::Features::AutoPerformanceSetup
namespace Quellmoor::Features::DeviceConfigInformation
{
class DeviceConfigData;
}
namespace Quellmoor::Toolbox::SpriteProviderUtils
{
class SpriteProviderManager;
}

namespace Quellmoor::Global
{
// The application's root object in the splash scene: creates on its own scene object the managers every
// later scene reaches, registers and drives the global subsystems and ticks the ticked ones each frame.
// One per run: a second one asserts and destroys itself.
class GlobalManager : public engine::Component
{
    ENGINE_COMPONENT(GlobalManager, "Quellmoor.Global.GlobalManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::FirstWins;

    GlobalManager();
    GlobalManager(const GlobalManager&) = delete;
    GlobalManager& operator=(const GlobalManager&) = delete;
    ~GlobalManager() override;

    static GlobalManager* Instance();
    static GlobalManager* Get() { return Instance(); }

    // Once; creates the managers, then Init, the build information and PostInit.
    void Init();
    bool IsInitialised() const { return m_bIsActive; }
    // PreShutdown on every registered subsystem, then Shutdown on every one; nothing while inactive.
    void Shutdown();

    QuellmoorSceneManager* GetSceneManager() const { return m_sceneManager.Get(); }
    Quellmoor::Features::SessionManagement::SessionManager* GetSessionManager() const { return m_sessionManager.Get(); }
    Quellmoor::Services::Ads::QuellmoorAdManager* GetAdManager() const { return m_adManager.Get(); }
    Quellmoor::Services::Analytics::QuellmoorAnalyticsManager* GetAnalyticsManager() const
    {
        return m_analyticsManager.Get();
    }
    Quellmoor::Services::AppAttribution::QuellmoorAppAttributionManager* GetAppAttributionManager() const
    {
        return m_appAttributionManager.Get();
    }
    Quellmoor::Services::Connectivity::QuellmoorConnectivityManager* GetConnectivityManager() const
    {
        return m_connectivityManager.Get();
    }
    Quellmoor::Services::Timekeeping::QuellmoorTimeManager* GetTimeManager() const { return m_timeManager.Get(); }
    HalvexManager* GetHalvexManager() const { return m_halvexManager.Get(); }
    Quellmoor::Features::SaveSystem::SaveGameSystem* GetSaveGameSystem() const { return m_saveGameSystem.Get(); }
    Quellmoor::Services::Rules::QuellmoorRuleManager* GetRuleManager() const { return m_ruleManager.get(); }
    Quellmoor::Services::Rules::QuellmoorStatManager* GetStatManager() const { return m_statManager.get(); }
    Quellmoor::Toolbox::SpriteProviderUtils::SpriteProviderManager* GetSpriteProviderManager() const
    {
        return m_spriteProviderManager.get();
    }
    // The four below are never set in this app: they answer nothing.
    engine::Component* GetSafeAreaManager() const { return nullptr; }
    Quellmoor::Features::AutoPerformanceSetup::DeviceCapabilityManagerBase* GetDeviceCapabilityManager() const
    {
        return nullptr;
    }
    Quellmoor::Features::AutoPerformanceSetup::VideoSettingsManager* GetVideoSettingsManager() const { return nullptr; }
    Quellmoor::Features::DeviceConfigInformation::DeviceConfigData* GetDeviceConfigData() const { return nullptr; }
    const BuildInfo* GetBuildInfo() const { return m_buildInfo.get(); }
    void InitBuildInfo();

    // The older-form "sess_start" event: state "restarted" or "started", and the last session's time when the
    // app save record has been played before. Only the task-graph boot would call it.
    void SendSessionStartAnalyticEvent(bool i_bRestart);

    const std::vector<IGlobalSubSystem*>& GetActiveSubSystems() const { return m_activeSubSystems; }
    const std::vector<IGlobalSubSystem*>& GetUpdatedSubSystems() const { return m_updatedSubSystems; }

    // Set on the scene.
    bool InitialiseImmediatelyOnScriptStart = true;
    engine::ObjectRef<QuellmoorSceneManager> m_sceneManager;
    engine::ObjectRef<Quellmoor::Features::SessionManagement::SessionManager> m_sessionManager;
    engine::ObjectRef<Quellmoor::Services::Ads::QuellmoorAdManager> m_adManager;
    engine::ObjectRef<Quellmoor::Services::Analytics::QuellmoorAnalyticsManager> m_analyticsManager;
    engine::ObjectRef<Quellmoor::Services::AppAttribution::QuellmoorAppAttributionManager> m_appAttributionManager;
    engine::ObjectRef<Quellmoor::Services::Connectivity::QuellmoorConnectivityManager> m_connectivityManager;
    engine::ObjectRef<Quellmoor::Services::Timekeeping::QuellmoorTimeManager> m_timeManager;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;

private:
    // A scene component: the given one, else the root object's own, else a new one on it.
    template <class T>
    T* FindAttachedOrCreate(T* i_current, bool i_bTick);
    // A plain object: the given one, else a new one, kept by the root object.
    template <class T>
    T* FindAttachedOrCreate(std::unique_ptr<T>& io_current, std::string_view i_typeName, bool i_bTick);
    template <class T>
    void RegisterIfSubSystem(T* i_instance, bool i_bTick);

    engine::ServiceToken m_publication;
    engine::ObjectRef<HalvexManager> m_halvexManager;
    engine::ObjectRef<Quellmoor::Features::SaveSystem::SaveGameSystem> m_saveGameSystem;
    std::unique_ptr<Quellmoor::Services::Rules::QuellmoorRuleManager> m_ruleManager;
    std::unique_ptr<Quellmoor::Services::Rules::QuellmoorStatManager> m_statManager;
    std::unique_ptr<Brisko::Services::Rules::PopupLog> m_popupLog;
    std::unique_ptr<Brisko::Services::Rules::RuleLog> m_ruleLog;
    std::unique_ptr<Quellmoor::Toolbox::SpriteProviderUtils::SpriteProviderManager> m_spriteProviderManager;
    std::unique_ptr<BuildInfo> m_buildInfo;
    bool m_bIsActive = false;
    std::vector<IGlobalSubSystem*> m_activeSubSystems;
    std::vector<IGlobalSubSystem*> m_updatedSubSystems;
};
} // namespace Quellmoor::Global
