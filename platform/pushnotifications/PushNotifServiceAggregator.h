/*
 * Passes the push manager's calls on to the provider adapters held in one
 * PlatformServiceAggregator. The manager registers its hook list first and later hands over the
 * same list to initialise the providers, which may be much later if the player has yet to agree.
 * Update and shutdown then go through the adapters in turn.
 */
#pragma once

#include "platform/pushnotifications/IPushNotifService.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::Platform::PushNotifications
{
// The push adapters the manager's hooks supply; no primary: every operation goes to all.
class PushNotifServiceAggregator
{
public:
    PushNotifServiceAggregator() : m_services(ServicesFoundation::BriskoServiceIDConstants::PUSH_NOTIFICATIONS) {}

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.RegisterTheseProviders(i_hooks);
    }
    void InitThesePushNotifServices(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.InitTheseProviders(i_hooks, false);
    }
    // Const covers the aggregator's own state only: the adapters are handed out as non-const
    // references, so the call may change them.
    void PushNotifService_Update() const
    {
        m_services.ForEachAdapter([](IPushNotifService& i_adapter) { i_adapter.PushNotifService_Update(); });
    }
    void PushNotifService_Shutdown() const
    {
        m_services.ForEachAdapter([](IPushNotifService& i_adapter) { i_adapter.PushNotifService_Shutdown(); });
    }

    [[nodiscard]] const PlatformServiceAggregator<IPushNotifService>& GetServices() const { return m_services; }

private:
    PlatformServiceAggregator<IPushNotifService> m_services;
};
} // namespace Brisko::Services::Platform::PushNotifications
