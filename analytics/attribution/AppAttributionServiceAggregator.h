#pragma once

#include "analytics/attribution/IAppAttributionService.h"
#include "core/services/ServiceAggregator.h"

#include <utility>
#include <vector>

namespace Brisko::Services::AppAttribution
{
// The registered attribution adapters by their own ids, in registration order; fans the life-cycle
// calls out to them.
class AppAttributionServiceAggregator
{
public:
    using ServiceList = std::vector<std::pair<ServicesFoundation::ServiceProviderID, IAppAttributionService*>>;

    AppAttributionServiceAggregator();

    // Files each hook's adapter under its own id (an equal id replaces the earlier one in place) and
    // initialises it at once with the hook's settings for "AppAttribution".
    void AddAndInitTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks);

    // The adapter filed under the id, or null; its own initialisation state plays no part.
    [[nodiscard]] IAppAttributionService*
    GetInitialised_AppAttributionService(const ServicesFoundation::ServiceProviderID& i_id) const
    {
        return m_appAttributionServicesByID.GetService(i_id);
    }
    [[nodiscard]] ServiceList GetAllAppAttributionServices() const
    {
        return m_appAttributionServicesByID.GetAllServices();
    }

    void AppAttributionService_Update();
    void AppAttributionService_OnAppSuspend();
    void AppAttributionService_OnAppResume();
    void AppAttributionService_Shutdown();

private:
    ServicesFoundation::ServiceAggregator<IAppAttributionService> m_appAttributionServicesByID;
};
} // namespace Brisko::Services::AppAttribution
