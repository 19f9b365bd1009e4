/*
 * Carries push permission from start-up to quit. Init loads the saved policy or creates one for
 * the scene's mode, session and scene events are forwarded to that policy, and
 * InitSpecifiedPushNotifServices starts the providers. Three things here trigger that start: the
 * immediate mode at the end of Init, an Allow from the popup, and Update finding that the device
 * reports the permission. One flag, m_bInitialised, gates the events, updates and automatic saves;
 * the other records that the start was made and turns Update from polling the device to driving
 * the providers.
 */
#include "platform/pushnotifications/PushNotificationsManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Services.h"
#include "platform/pushnotifications/DefaultPushNotificationsManagerSaverAndLoader.h"
#include "platform/pushnotifications/DeviceOsPushNotifPermissionQuery.h"

namespace Brisko::Services::Platform::PushNotifications
{
using ServicesFoundation::BriskoServiceIDConstants;
using Toolbox::DeviceStorage::DeviceStorageManager;
using Toolbox::DeviceStorage::EStorageOperationType;
using EMode = EPushNotificationPermissionRequestType;

// The default saver is handed over as a factory, so constructing the manager does not build one.
PushNotificationsManager::PushNotificationsManager()
    : m_storage(kManagerID, [] { return std::make_shared<DefaultPushNotificationsManagerSaverAndLoader>(); })
{
}

PushNotificationsManager* PushNotificationsManager::Get()
{
    return engine::Published<PushNotificationsManager>();
}

void PushNotificationsManager::Awake()
{
    m_publication = engine::Publish<PushNotificationsManager>(this);
}

void PushNotificationsManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        BriskoServiceIDConstants::PUSH_NOTIFICATIONS, io_hooks);
}

const PlatformManagerStorage::SaverPtr& PushNotificationsManager::CreateSaverAndLoader()
{
    return m_storage.CreateSaverAndLoader(UseDefaultSaverAndLoader);
}

void PushNotificationsManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>&, bool i_bReload)
{
    // Returning before anything is reset keeps an earlier initialisation intact when reads are
    // banned, even if a reload was asked for.
    if (DeviceStorageManager::AreReadsBanned() || (m_bInitialised && !i_bReload))
    {
        return;
    }
    // The saver has to be in place before LoadDataFromLocalFile below, which reads through it.
    CreateSaverAndLoader();
    m_permissionRequestMethod = nullptr;
    m_bHasAtLeastOneInitialisedPushNotifService = false;
    m_bInitialised = false;

    // Preprocessing may alter the hook list in place, so it comes before registration. The
    // provider start later uses the same altered list.
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&PushNotificationServiceProviders);
    m_pushNotifServiceAggregator = std::make_unique<PushNotifServiceAggregator>();
    m_pushNotifServiceAggregator->RegisterTheseProviders(&PushNotificationServiceProviders);

    LoadDataFromLocalFile();
    // The scene's mode wins over the saved one. If the record says ON_SESSION_START and the scene
    // says PROGRAMMER_TRIGGERED, a fresh method replaces it, and its request time and count start
    // again at 0; with equal modes the saved record is kept.
    if (!m_permissionRequestMethod || m_permissionRequestMethod->GetModeId() != PermissionRequestType)
    {
        m_permissionRequestMethod = CreatePermissionRequestType(PermissionRequestType);
    }
    // CreatePermissionRequestType is virtual and may return a method of another mode, so the field
    // follows the method actually in use.
    if (m_permissionRequestMethod)
    {
        PermissionRequestType = m_permissionRequestMethod->GetModeId();
    }

    // Must be set before the start below: InitSpecifiedPushNotifServices calls Init while this
    // flag is down, so in immediate mode the two would call each other without end.
    m_bInitialised = true;
    if (m_permissionRequestMethod && m_permissionRequestMethod->GetModeId() == EMode::IMMEDIATE)
    {
        InitSpecifiedPushNotifServices();
    }
}

bool PushNotificationsManager::InitSpecifiedPushNotifServices()
{
    // Lets a caller start the providers before Init has run. The flag is tested again because Init
    // does nothing while storage reads are banned. In immediate mode the nested Init already makes
    // the start, so this outer call returns false at the next check.
    if (!m_bInitialised)
    {
        Init(CreateDefaultInitSettings(), false);
        if (!m_bInitialised)
        {
            return false;
        }
    }
    if (m_bHasAtLeastOneInitialisedPushNotifService)
    {
        return false;
    }
    // Raised before the providers are called, so a call coming back in from one of them is
    // refused. It says that the start was begun, not that a provider succeeded.
    m_bHasAtLeastOneInitialisedPushNotifService = true;
    if (!m_pushNotifServiceAggregator)
    {
        return false;
    }
    m_pushNotifServiceAggregator->InitThesePushNotifServices(&PushNotificationServiceProviders);
    return true;
}

bool PushNotificationsManager::IsClearToAskUserForPushNotificationPermission() const
{
    return m_bInitialised && !m_bHasAtLeastOneInitialisedPushNotifService && m_permissionRequestMethod &&
           m_permissionRequestMethod->IsClearToAskUserForPermission();
}

bool PushNotificationsManager::DoesUserAllowUsToUsePushNotifications()
{
    return DeviceOsPushNotifPermissionQuery::IsApplicationRegisteredForPushNotifications();
}

void PushNotificationsManager::GameSpecificAllowPushNotifPopup_ReturnedWithOutcome(bool i_bAllow, bool, bool)
{
    if (i_bAllow)
    {
        InitSpecifiedPushNotifServices();
    }
}

PermissionRequestMethodPtr PushNotificationsManager::CreatePermissionRequestType(EMode i_eMode)
{
    switch (i_eMode)
    {
    case EMode::IMMEDIATE:
        return std::make_shared<PushNotifPermissionRequestMethod_Immediate>();
    case EMode::ON_SESSION_START:
        return std::make_shared<PushNotifPermissionRequestMethod_OnSessionStart>();
    case EMode::DEFERRED_MODE__DAYONE_DAYFOUR_DAYEIGHT:
        return std::make_shared<PushNotifPermissionRequestMethod_DeferredMode_DayOneDayFourDayEight>();
    case EMode::PROGRAMMER_TRIGGERED:
        return std::make_shared<PushNotifPermissionRequestMethod_ProgrammerTriggered>();
    }
    // Reached for a number cast to the enum that matches no case. Init still completes with no
    // method, which is why the event handlers test the pointer and the clear-to-ask check answers
    // false.
    Toolbox::Logging::BriskoLogger::LogError(kManagerID, "Invalid Permission Request Type passed.");
    return nullptr;
}

void PushNotificationsManager::OnSessionStarted()
{
    if (m_bInitialised && m_permissionRequestMethod)
    {
        m_permissionRequestMethod->OnSessionStarted();
    }
}

void PushNotificationsManager::OnMainSceneLoaded()
{
    if (m_bInitialised && m_permissionRequestMethod)
    {
        m_permissionRequestMethod->OnMainSceneWasLoaded();
    }
}

void PushNotificationsManager::OnSceneFinishedLoading(const engine::Scene& i_scene)
{
    if (m_bInitialised && m_permissionRequestMethod)
    {
        m_permissionRequestMethod->OnSceneWasLoaded(i_scene);
    }
}

// Asks the device on each update until the start is made, so a permission granted outside the
// popup, such as in the system settings, is picked up without a press.
void PushNotificationsManager::Update()
{
    if (!m_bInitialised)
    {
        return;
    }
    if (m_bHasAtLeastOneInitialisedPushNotifService)
    {
        if (m_pushNotifServiceAggregator)
        {
            m_pushNotifServiceAggregator->PushNotifService_Update();
        }
    }
    else if (DoesUserAllowUsToUsePushNotifications())
    {
        InitSpecifiedPushNotifServices();
    }
}

void PushNotificationsManager::OnEnable()
{
    m_sceneLoaded = engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene i_scene, engine::LoadSceneMode)
                                                                  { OnSceneFinishedLoading(i_scene); });
}

void PushNotificationsManager::OnDisable()
{
    // The handler captures this, so it must not outlive the enabled state. Scenes loaded while the
    // component is disabled are not passed to the method, even later.
    m_sceneLoaded.Reset();
}

// Only shuts the adapters down; saving the record is left to pause and quit.
void PushNotificationsManager::OnDestroy()
{
    if (m_bInitialised && m_pushNotifServiceAggregator)
    {
        m_pushNotifServiceAggregator->PushNotifService_Shutdown();
    }
}

void PushNotificationsManager::OnApplicationPause(bool i_bPaused)
{
    // A mobile app is often killed in the background without a quit.
    if (i_bPaused && m_bInitialised)
    {
        SaveDataToLocalFile();
    }
}

void PushNotificationsManager::OnApplicationQuit()
{
    if (m_bInitialised)
    {
        SaveDataToLocalFile();
    }
}

bool PushNotificationsManager::LoadDataFromLocalFile()
{
    if (DeviceStorageManager::AreReadsBanned())
    {
        return false;
    }
    bool bSuccess = false;
    // Replaces the current method whatever the outcome, with null as the fallback, so a call
    // outside Init discards unsaved changes to the record.
    m_permissionRequestMethod = m_storage.Load<PermissionRequestMethodPtr>(
        DefaultPushNotificationsManagerSaverAndLoader::kObjectID, nullptr, bSuccess);
    if (!m_storage.HasValidSaverAndLoader())
    {
        return false;
    }
    // The read is reported even when no record was loaded; only the return value tells the two
    // apart.
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
    return bSuccess;
}

bool PushNotificationsManager::SaveDataToLocalFile()
{
    if (DeviceStorageManager::AreWritesBanned())
    {
        return false;
    }
    // Tested before the null method below, so a missing saver is reported even when there is no
    // record to write.
    if (!m_storage.HasValidSaverAndLoader())
    {
        // Writes the panic lines.
        return m_storage.Save(DefaultPushNotificationsManagerSaverAndLoader::kObjectID, m_permissionRequestMethod);
    }
    if (!m_permissionRequestMethod)
    {
        return true;
    }
    const bool bSaved =
        m_storage.Save(DefaultPushNotificationsManagerSaverAndLoader::kObjectID, m_permissionRequestMethod);
    // Reported after a failed save too, since storage was still used.
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Write);
    return bSaved;
}
} // namespace Brisko::Services::Platform::PushNotifications
