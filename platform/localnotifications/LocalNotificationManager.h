/*
 * Joins a static front for sending and cancelling with an instance that owns the providers, the
 * configuration file and the buffered clicks. Game code can call the static operations without
 * holding a manager, while set-up and look-ups by configuration id need the instance. Init has to
 * finish before sends have an effect or configured notifications can be built. The virtual methods
 * let a derived manager change the click handling, the receiver names and the provider list.
 */
#pragma once

#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/time/DateTime.h"
#include "platform/localnotifications/LocalNotificationServiceAggregator.h"
#include "platform/localnotifications/LocalNotificationsConfigFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::LocalNotifications
{
// Schedules and cancels the device's own notifications through the primary provider, builds
// them from the configuration file's entries and hands out the configuration ids of clicked
// notifications. The static operations act on the published manager and do nothing without one.
class LocalNotificationManager : public engine::Component
{
    ENGINE_COMPONENT(LocalNotificationManager, "Brisko.Services.LocalNotifications.LocalNotificationManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static constexpr const char* KDefaultChannelID = "DEFAULT";
    static constexpr const char* KDefaultChannelGroupID = "DEFAULT";

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList LocalNotificationsServiceProviders;
    // Used when a notification's big icon name is blank. Init trims this name and the two below,
    // so a value assigned later is used untrimmed.
    std::string DefaultLargeIconResName;
    std::string DefaultSmallIconResName;
    // Goes into notifications built from separate arguments, and also replaces a blank sound name
    // in ready-made ones.
    std::string DefaultNotifSoundResName;
    // Makes Start call Init without settings and then register the user. Leave it off when a
    // configuration file is needed, because a later Init with settings would be ignored.
    bool InitialiseImmediatelyOnScriptStart = false;
    // Switches the manager's own log lines on, including the scheduling line written before each
    // send.
    bool ShowDebugMessages = false;

    static LocalNotificationManager* Get();

    // The delay's whole seconds, clamped to 32 bits.
    static void SendNotification(int32_t i_id, engine::TimeSpan i_delay, const std::string& i_title,
                                 const std::string& i_message);
    // The delay is passed on in 64 bits without clamping, unlike in the time span overload.
    static void SendNotification(int32_t i_id, int64_t i_delayInSec, const std::string& i_title,
                                 const std::string& i_message, Colour32 i_bgColour, bool i_bSound, bool i_bVibration,
                                 bool i_bLights, const std::string& i_bigIcon, const std::string& i_smallIcon,
                                 const std::string& i_channelID, const std::string& i_channelGroupID,
                                 NotificationExecuteMode i_eExecuteMode);
    // The caller's notification is left untouched; blank names are filled in on a copy.
    static void SendNotification(const LocalNotification& i_notification);
    static void SendRepeatingNotification(int32_t i_id, int64_t i_delayInSec, int64_t i_repeatInSec,
                                          const std::string& i_title, const std::string& i_message, Colour32 i_bgColour,
                                          bool i_bSound, bool i_bVibration, bool i_bLights,
                                          const std::string& i_bigIcon, const std::string& i_smallIcon,
                                          const std::string& i_channelID, const std::string& i_channelGroupID);
    static void SendRepeatingNotification(const RepeatingLocalNotification& i_notification);
    static void CancelNotification(int32_t i_id);
    static void CancelAllNotifications();
    static bool DoesUserAllowLocalNotifications();
    static void RegisterUserForLocalNotifications();

    // Same as the other overload with null settings, so no configuration file is loaded.
    virtual void Init(bool i_bReload);
    // Once; with settings, the configuration file is loaded from their asset source.
    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings, bool i_bReload);
    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] ILocalNotificationService* GetPrimaryProvider() const;
    // False before Init, otherwise the aggregator's answer for this id.
    bool SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_id);

    // None without a file, for an unknown id, or for an entry lacking its General or Message element.
    std::optional<LocalNotification> BuildLocalNotificationFromConfig(const std::string& i_configID,
                                                                      bool i_bIncludeDefaultAction);
    // The entry's ids are resolved in this manager's file, so the entry should come from the same
    // file.
    std::optional<LocalNotification> BuildLocalNotificationFromConfig(const LocalNotificationConfig* i_config,
                                                                      bool i_bIncludeDefaultAction);
    // Not const, because the first look-up builds the file's indexes.
    const LocalNotificationConfig* GetLocalNotificationConfig(const std::string& i_configID);
    const std::vector<LocalNotifActionEntry>* GetActionsListForLocalNotifConfig(const std::string& i_configID);
    bool IsThisNotificationEnabled(const std::string& i_configID);
    std::vector<std::string> GetAllLocalNotifConfigIDs();

    [[nodiscard]] virtual std::string GetID() const { return "LocalNotificationManager"; }
    [[nodiscard]] virtual std::string GetLocalNotificationManagerSceneObjectName() const;
    [[nodiscard]] virtual std::string GetLocalNotificationReceiverSceneObjectName() const
    {
        return GetLocalNotificationManagerSceneObjectName();
    }
    // The text has to match the name of the click method below, as it is handed out as the
    // function to call. Renaming one without the other breaks the default action.
    [[nodiscard]] virtual std::string GetLocalNotiticationReceiverHandleFuncName() const
    {
        return "OnLocalNotificationClicked";
    }
    [[nodiscard]] virtual std::string GetDefaultNotifActionTitleString(const std::string&) const { return "OK"; }
    // Before Init the id is kept and handed out on the first frame after Init.
    virtual void OnLocalNotificationClicked(const std::string& i_configID);
    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Null means that no click was ever buffered; an empty list means that the buffer was cleared.
    [[nodiscard]] const std::vector<std::string>* GetListOfNotificationClicksToHandle() const
    {
        return m_clickedNotifIDsToHandle ? &*m_clickedNotifIDsToHandle : nullptr;
    }
    void AddNotificationClickToHandle(const std::string& i_configID);
    void ClearListOfNotificationClicksToHandle();
    void InternalLog(const std::string& i_message) const;

private:
    // Fills in the default icon and sound names; false when nothing can be sent.
    bool PrepareForSending(LocalNotification& io_notification) const;
    // Writes nothing unless ShowDebugMessages is on.
    void LogScheduling(const char* i_operation, const LocalNotification& i_notification) const;
    // Does its work once, on the first Update after Init.
    void HandlePendingClickedNotificationProcessing();

    // Holds the result of publishing in Awake, which is what lets Get find this manager.
    engine::ServiceToken m_publication;
    // Pointers returned by the configuration look-ups lead into this object, so replacing it would
    // leave them dangling.
    std::optional<LocalNotificationsConfigFile> m_configFileStructure;
    // Null until Init. Update relies on the initialised flag instead of testing this pointer.
    std::unique_ptr<LocalNotificationServiceAggregator> m_localNotifServiceAggregator;
    std::optional<std::vector<std::string>> m_clickedNotifIDsToHandle;
    // Becomes true after the first hand-out of clicks and is not reset.
    bool m_bProcessedClickedNotifications = false;
    // Set at the very end of Init and never cleared, so a manager is initialised once in its
    // lifetime.
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::LocalNotifications
