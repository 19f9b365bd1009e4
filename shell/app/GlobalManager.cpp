/*
 * Builds the app's managers around one scene object and drives those that are global subsystems
 * through a common life cycle. Awake publishes the instance; Start or an outside caller then runs
 * Init, which creates the managers one by one, registers the subsystems among them, and calls Init
 * and later PostInit across the whole list. Two lists of raw pointers carry the work, one for the
 * life cycle and one for the frame ticks. The objects behind them belong to the scene object or to
 * this class's unique_ptr members.
 */
#include "shell/app/GlobalManager.h"

#include "ads/app/QuellmoorAdManager.h"
#include "ads/livetuning/PopupLog.h"
#include "ads/livetuning/QuellmoorRuleManager.h"
#include "ads/livetuning/QuellmoorStatManager.h"
#include "ads/livetuning/RuleLog.h"
#include "analytics/attribution/QuellmoorAppAttributionManager.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/service/SessionManager.h"
#include "analytics/telemetry/Analytics.h"
#include "core/connectivity/QuellmoorConnectivityManager.h"
#include "core/time/TimeService/QuellmoorTimeManager.h"
#include "core/time/TimeUtil.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Services.h"
#include "engine/time/Time.h"
#include "shell/app/HalvexManager.h"
#include "shell/save/SaveGameSystem.h"
#include "shell/scenes/QuellmoorSceneManager.h"
#include "shell/sprites/SpriteProviderManager.h"

#include <string>

namespace Quellmoor::Global
{
namespace
{
constexpr const char* kTag = "GlobalManager";
using Brisko::Toolbox::Logging::BriskoLogger;
} // namespace

GlobalManager::GlobalManager() = default;
GlobalManager::~GlobalManager() = default;

GlobalManager* GlobalManager::Instance()
{
    return engine::Published<GlobalManager>();
}

void GlobalManager::Awake()
{
    // The first instance wins the registration, so a later one gets a token that is not published.
    // That token is how Awake and Start recognise a duplicate.
    m_publication = engine::Publish<GlobalManager>(this);
    if (!m_publication.IsPublished())
    {
        // A second root object would build a second set of managers beside the live ones.
        BriskoLogger::Assert(false, kTag, "Creating multiple instances of GlobalManager!");
        engine::Destroy(this);
    }
}

void GlobalManager::Start()
{
    // The publication is tested again so that a rejected duplicate builds no managers if it still
    // gets its Start. With the scene flag off, Init waits for another caller, such as the boot
    // sequence.
    if (m_publication.IsPublished() && InitialiseImmediatelyOnScriptStart)
    {
        Init();
    }
}

template <class T>
void GlobalManager::RegisterIfSubSystem(T* i_instance, bool i_bTick)
{
    // Decided at compile time. A type that is not an IGlobalSubSystem, such as BuildInfo, passes
    // through with an empty body: it is created and returned but enters neither list, and its tick
    // flag has no effect.
    if constexpr (std::is_base_of_v<IGlobalSubSystem, T>)
    {
        if (i_instance == nullptr)
        {
            return;
        }
        m_activeSubSystems.push_back(i_instance);
        if (i_bTick)
        {
            m_updatedSubSystems.push_back(i_instance);
        }
        // PreInit runs at once, while managers further down the list in Init do not exist yet.
        // Work that needs another manager belongs in Init or PostInit.
        i_instance->PreInit();
    }
}

template <class T>
T* GlobalManager::FindAttachedOrCreate(T* i_current, bool i_bTick)
{
    T* instance = i_current;
    if (instance == nullptr)
    {
        instance = gameObject().GetComponent<T>();
    }
    if (instance == nullptr)
    {
        BriskoLogger::Log(kTag, "Creating behaviour subsystem of type " + std::string(T::StaticTypeName()));
        instance = &gameObject().AddComponent<T>();
    }
    RegisterIfSubSystem(instance, i_bTick);
    return instance;
}

template <class T>
T* GlobalManager::FindAttachedOrCreate(std::unique_ptr<T>& io_current, std::string_view i_typeName, bool i_bTick)
{
    if (io_current == nullptr)
    {
        // The type name serves only this log line.
        BriskoLogger::Log(kTag, "Creating generic subsystem of type " + std::string(i_typeName));
        io_current = std::make_unique<T>();
    }
    RegisterIfSubSystem(io_current.get(), i_bTick);
    return io_current.get();
}

void GlobalManager::Init()
{
    if (m_bIsActive)
    {
        return;
    }
    // For the subsystems among these, the order of the lines is the order of PreInit, Init,
    // PostInit, Tick and both shut-down phases, so moving a line changes all of them.
    m_timeManager = FindAttachedOrCreate(m_timeManager.Get(), true);
    m_connectivityManager = FindAttachedOrCreate(m_connectivityManager.Get(), true);
    FindAttachedOrCreate(m_popupLog, "PopupLog", false);
    FindAttachedOrCreate(m_ruleLog, "RuleLog", false);
    // Also handed to the base class, so that code which knows only the base type reaches this
    // object. The unique_ptr member stays the owner.
    Brisko::Services::Rules::StatManager::SetInstance(
        FindAttachedOrCreate(m_statManager, "QuellmoorStatManager", false));
    Brisko::Services::Rules::RuleManager::SetInstance(
        FindAttachedOrCreate(m_ruleManager, "QuellmoorRuleManager", false));
    // Made before the call, so the helper finds it present, logs no creation and just registers it
    // if it is a subsystem. The build information below goes the same way.
    m_spriteProviderManager = std::make_unique<Quellmoor::Toolbox::SpriteProviderUtils::SpriteProviderManager>();
    FindAttachedOrCreate(m_spriteProviderManager, "SpriteProviderManager", false);
    m_halvexManager = FindAttachedOrCreate(m_halvexManager.Get(), true);
    m_saveGameSystem = FindAttachedOrCreate(m_saveGameSystem.Get(), true);
    m_adManager = FindAttachedOrCreate(m_adManager.Get(), true);
    m_analyticsManager = FindAttachedOrCreate(m_analyticsManager.Get(), true);
    m_buildInfo = std::make_unique<BuildInfo>();
    FindAttachedOrCreate(m_buildInfo, "BuildInfo", false);
    m_appAttributionManager = FindAttachedOrCreate(m_appAttributionManager.Get(), false);
    m_sceneManager = FindAttachedOrCreate(m_sceneManager.Get(), true);
    m_sessionManager = FindAttachedOrCreate(m_sessionManager.Get(), true);

    // A separate pass, so that by the first Init all managers exist and the subsystems have had
    // their PreInit.
    for (IGlobalSubSystem* subSystem : m_activeSubSystems)
    {
        subSystem->Init();
    }
    // Placed between the two passes so that PostInit can already read the version values.
    InitBuildInfo();
    for (IGlobalSubSystem* subSystem : m_activeSubSystems)
    {
        subSystem->PostInit();
    }
    // Set last: IsInitialised, which the boot sequence waits for, turns true only after the final
    // PostInit.
    m_bIsActive = true;
}

void GlobalManager::InitBuildInfo()
{
    if (m_buildInfo != nullptr)
    {
        m_buildInfo->InitBuildInfo();
    }
}

void GlobalManager::Shutdown()
{
    if (!m_bIsActive)
    {
        return;
    }
    // Two passes in registration order: no subsystem shuts down before each one has had its
    // PreShutdown and could still reach the others.
    for (IGlobalSubSystem* subSystem : m_activeSubSystems)
    {
        subSystem->PreShutdown();
    }
    for (IGlobalSubSystem* subSystem : m_activeSubSystems)
    {
        subSystem->Shutdown();
    }
    m_bIsActive = false;
}

void GlobalManager::SendSessionStartAnalyticEvent(bool i_bRestart)
{
    std::shared_ptr<Brisko::Services::Telemetry::TelemetryEvent> event =
        Brisko::Services::Telemetry::Analytics::MakeEvent("sess_start");
    if (!event)
    {
        return;
    }
    event->Add("state", i_bRestart ? "restarted" : "started");
    const Quellmoor::Features::SaveSystem::SaveGameSystem* saves = m_saveGameSystem.Get();
    const Quellmoor::Features::SaveSystem::SaveGameData* data = saves != nullptr ? saves->GetSaveData() : nullptr;
    // Equal dates mean the record has been played in one session only, so there is no earlier
    // session to report and the field is left out.
    if (data != nullptr && data->GetFirstPlayedDate() != data->GetLastPlayedDate())
    {
        event->Add("last_session_timestamp",
                   Brisko::Toolbox::TimeUtils::TimeUtil::DateTimeToUnixTimestamp(data->GetLastPlayedDate()));
    }
    event->Send();
}

void GlobalManager::Update()
{
    const float delta = engine::Time::deltaTime();
    // Before Init the list is empty, so early frames do nothing.
    for (IGlobalSubSystem* subSystem : m_updatedSubSystems)
    {
        subSystem->Tick(delta);
    }
}

void GlobalManager::OnApplicationPause(bool i_bPaused)
{
    if (auto* time = m_timeManager.Get())
    {
        time->DoOnApplicationPause(i_bPaused);
    }
}

void GlobalManager::OnApplicationQuit()
{
    // The subsystems' shut-down writes what they hold (the app save file); without it nothing would.
    Shutdown();
}
} // namespace Quellmoor::Global
