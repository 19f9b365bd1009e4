#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::Platform::PushNotifications
{
// A push-notification provider's adapter.
class IPushNotifService
{
public:
    virtual ~IPushNotifService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetPushNotifServiceID() = 0;
    // The hook's settings for the service; the adapter checks their type itself.
    virtual void PushNotifService_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool PushNotifService_IsInitialised() = 0;
    // Every frame once the providers are initialised.
    virtual void PushNotifService_Update() = 0;
    // When the manager is destroyed.
    virtual void PushNotifService_Shutdown() = 0;
};
} // namespace Brisko::Services::Platform::PushNotifications

namespace Brisko::Services::Platform
{
template <>
struct PlatformAdapterTraits<PushNotifications::IPushNotifService>
{
    static ServicesFoundation::ServiceProviderID Id(PushNotifications::IPushNotifService& i_adapter)
    {
        return i_adapter.GetPushNotifServiceID();
    }
    static void Init(PushNotifications::IPushNotifService& i_adapter,
                     const ServicesFoundation::ServiceObjectRef& i_settings)
    {
        i_adapter.PushNotifService_Init(i_settings);
    }
    static bool IsInitialised(PushNotifications::IPushNotifService& i_adapter)
    {
        return i_adapter.PushNotifService_IsInitialised();
    }
};
} // namespace Brisko::Services::Platform
