#pragma once

#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceManagerLifecycle.h"
#include "core/services/ServiceProviderHook.h"
#include "core/storage/DeviceStorageTypes.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/pushnotifications/IInGamePushNotifPermissionPopupListener.h"
#include "platform/pushnotifications/PushNotifPermissionRequestMethod.h"
#include "platform/pushnotifications/PushNotifServiceAggregator.h"
#include "platform/services/PlatformManagerStorage.h"

#include <memory>
#include <string>

namespace Brisko::Services::Platform::PushNotifications
{
class InGamePushNotifPermissionPopup;

// Decides when the app may ask the player for push-notification permission, following the
// scene's policy, keeps the policy's record in a file of its own, and initialises the push
// providers once the player allows it or the device reports the permission. Does not start
// itself: a caller runs Init.
class PushNotificationsManager : public engine::Component,
                                 public IInGamePushNotifPermissionPopupListener,
                                 public Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(PushNotificationsManager, "Brisko.Services.Platform.PushNotifications.PushNotificationsManager")

public:
    static constexpr const char* kManagerID = "PushNotificationsManager";

    PushNotificationsManager();

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList PushNotificationServiceProviders;
    EPushNotificationPermissionRequestType PermissionRequestType = EPushNotificationPermissionRequestType::IMMEDIATE;
    bool UseDefaultSaverAndLoader = true;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static PushNotificationsManager* Get();

    // Allow initialises the providers; later and cancel do nothing.
    void GameSpecificAllowPushNotifPopup_ReturnedWithOutcome(bool i_bAllow, bool i_bLater, bool i_bCancel) override;

    // Once, or again with i_bReload; nothing while storage reads are banned. The settings are
    // not used.
    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings, bool i_bReload);

    [[nodiscard]] std::string GetID() const override { return kManagerID; }
    [[nodiscard]] virtual bool IsInitialised() const { return m_bInitialised; }
    // The manager holds no popup.
    virtual InGamePushNotifPermissionPopup* GetAllowPushNotificationsPopup() { return nullptr; }
    virtual void OnSessionStarted();
    virtual void OnMainSceneLoaded();
    virtual void OnSceneFinishedLoading(const engine::Scene& i_scene);
    virtual std::shared_ptr<ServicesFoundation::IServiceInitSettings> CreateDefaultInitSettings() { return nullptr; }
    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);
    // A new method of the mode; null (and an error line) for a value outside the modes.
    virtual PermissionRequestMethodPtr CreatePermissionRequestType(EPushNotificationPermissionRequestType i_eMode);
    virtual const PlatformManagerStorage::SaverPtr& CreateSaverAndLoader();
    [[nodiscard]] bool HasValidSaverAndLoader() const { return m_storage.HasValidSaverAndLoader(); }
    // The assert and error line of a manager without a valid saver.
    void PanicDueToInvalidSaverAndLoader() const
    {
        ServicesFoundation::ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
    }

    // Initialised, providers not yet initialised, and the method is clear to ask.
    [[nodiscard]] bool IsClearToAskUserForPushNotificationPermission() const;
    [[nodiscard]] const PermissionRequestMethodPtr& GetCurrentPermissionRequestMethod() const
    {
        return m_permissionRequestMethod;
    }
    void SetCurrentPermissionRequestMethod(PermissionRequestMethodPtr i_method)
    {
        m_permissionRequestMethod = std::move(i_method);
    }
    // The device's answer; false until the platform reports the permission.
    [[nodiscard]] static bool DoesUserAllowUsToUsePushNotifications();
    // Initialises the providers once per Init; true when this call did.
    bool InitSpecifiedPushNotifServices();
    [[nodiscard]] bool HasAtLeastOneInitialisedPushNotifService() const
    {
        return m_bHasAtLeastOneInitialisedPushNotifService;
    }

    // A saver supplied by the game; it takes precedence over the default.
    void SetSaverAndLoader(PlatformManagerStorage::SaverPtr i_saver)
    {
        m_storage.SetSaverAndLoader(std::move(i_saver));
    }
    bool LoadDataFromLocalFile();
    // The record's save: true when it was written or there is none to write.
    bool SaveDataToLocalFile();

    [[nodiscard]] const PushNotifServiceAggregator* GetAggregator() const { return m_pushNotifServiceAggregator.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;

private:
    engine::ServiceToken m_publication;
    engine::Subscription m_sceneLoaded;
    std::unique_ptr<PushNotifServiceAggregator> m_pushNotifServiceAggregator;
    PermissionRequestMethodPtr m_permissionRequestMethod;
    bool m_bHasAtLeastOneInitialisedPushNotifService = false;
    PlatformManagerStorage m_storage;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Platform::PushNotifications
