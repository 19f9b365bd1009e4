/*
 * Wraps the generic platform aggregator for notification adapters, so that the manager works with
 * notification calls only. Providers are registered first and initialised second, with the same
 * hook list; after that the primary can be read or replaced.
 */
#pragma once

#include "platform/localnotifications/ILocalNotificationService.h"
#include "platform/services/PlatformServiceAggregator.h"

namespace Brisko::Services::LocalNotifications
{
// The notification adapters the manager's hooks supply; single requests go to the primary, the
// first adapter its initialisation walk initialised.
class LocalNotificationServiceAggregator
{
public:
    LocalNotificationServiceAggregator();

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.RegisterTheseProviders(i_hooks);
    }
    void InitTheseLocalNotifServices(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.InitTheseProviders(i_hooks, true);
    }
    // Selects the primary by adapter object, where the overload below does so by provider id. The
    // result tells whether the change was made.
    bool SetPrimaryService(const ServicesFoundation::ServiceObjectRef& i_adapter)
    {
        return m_services.SetPrimary(i_adapter);
    }
    bool SetPrimaryService(const ServicesFoundation::ServiceProviderID& i_id) { return m_services.SetPrimary(i_id); }
    // May be null, and the manager tests for that before sending.
    [[nodiscard]] ILocalNotificationService* GetPrimaryService() const { return m_services.GetPrimary(); }

    void LocalNotifService_Update(float i_seconds) const;
    void LocalNotifService_Shutdown() const;

private:
    Platform::PlatformServiceAggregator<ILocalNotificationService> m_services;
};
} // namespace Brisko::Services::LocalNotifications
