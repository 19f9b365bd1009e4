#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "platform/localnotifications/LocalNotification.h"
#include "platform/services/PlatformServiceAggregator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::LocalNotifications
{
// An adapter for the device's own notifications.
class ILocalNotificationService
{
public:
    virtual ~ILocalNotificationService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetLocalNotifServiceID() = 0;
    // The hook's settings for the service; the adapter checks their type itself.
    virtual void LocalNotifService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool LocalNotifService_IsInitialised() = 0;
    // Every frame, with the unscaled frame time.
    virtual void LocalNotifService_Update(float i_seconds) = 0;
    virtual void LocalNotifService_Shutdown() = 0;
    virtual void SendLocalNotification(const LocalNotification& i_notification) = 0;
    virtual void SendRepeatingLocalNotification(const RepeatingLocalNotification& i_notification) = 0;
    virtual void CancelLocalNotification(int32_t i_notificationID) = 0;
    virtual void CancelAllLocalNotifications() = 0;
    // The configuration ids of the notifications the user clicked; none when the adapter has no list.
    [[nodiscard]] virtual std::optional<std::vector<std::string>> GetIDsForClickedLocalNotifications() = 0;
    [[nodiscard]] virtual bool DoesUserAllowLocalNotifications() = 0;
    virtual void RegisterUserForLocalNotifications() = 0;
};
} // namespace Brisko::Services::LocalNotifications

namespace Brisko::Services::Platform
{
template <>
struct PlatformAdapterTraits<LocalNotifications::ILocalNotificationService>
{
    static ServicesFoundation::ServiceProviderID Id(LocalNotifications::ILocalNotificationService& i_adapter)
    {
        return i_adapter.GetLocalNotifServiceID();
    }
    static void Init(LocalNotifications::ILocalNotificationService& i_adapter,
                     const ServicesFoundation::ServiceObjectRef& i_settings)
    {
        i_adapter.LocalNotifService_Init(i_settings);
    }
    static bool IsInitialised(LocalNotifications::ILocalNotificationService& i_adapter)
    {
        return i_adapter.LocalNotifService_IsInitialised();
    }
};
} // namespace Brisko::Services::Platform
