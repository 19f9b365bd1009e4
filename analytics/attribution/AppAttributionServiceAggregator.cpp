/*
 * Adapts the generic service aggregator to attribution adapters. The constructor tells it how to
 * get an adapter's id and the add call tells it how to initialise one; after that, each life-cycle
 * call is passed to the filed adapters in turn.
 */
#include "analytics/attribution/AppAttributionServiceAggregator.h"

namespace Brisko::Services::AppAttribution
{
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceObjectRef;

// The lambda supplies the filing key: the id comes from the adapter itself, not from its hook.
AppAttributionServiceAggregator::AppAttributionServiceAggregator()
    : m_appAttributionServicesByID(BriskoServiceIDConstants::APP_ATTRIBUTION, [](IAppAttributionService& i_service)
                                   { return i_service.GetAppAttributionServiceTypeID(); })
{
}

void AppAttributionServiceAggregator::AddAndInitTheseProviders(
    const ServicesFoundation::ServiceProviderHookList* i_hooks)
{
    // The generic aggregator pairs each adapter with its settings, and this lambda names the
    // attribution call that receives them.
    m_appAttributionServicesByID.AddAndInitTheseProviders(
        i_hooks, [](IAppAttributionService& i_service, const ServiceObjectRef& i_settings)
        { i_service.AppAttribution_Init(i_settings); });
}

void AppAttributionServiceAggregator::AppAttributionService_Update()
{
    m_appAttributionServicesByID.ForEachService([](IAppAttributionService& i_s) { i_s.AppAttribution_Update(); });
}

void AppAttributionServiceAggregator::AppAttributionService_OnAppSuspend()
{
    m_appAttributionServicesByID.ForEachService([](IAppAttributionService& i_s) { i_s.AppAttribution_OnAppSuspend(); });
}

void AppAttributionServiceAggregator::AppAttributionService_OnAppResume()
{
    m_appAttributionServicesByID.ForEachService([](IAppAttributionService& i_s) { i_s.AppAttribution_OnAppResume(); });
}

void AppAttributionServiceAggregator::AppAttributionService_Shutdown()
{
    // Only passes the call on; nothing here removes the adapters from the aggregator.
    m_appAttributionServicesByID.ForEachService([](IAppAttributionService& i_s) { i_s.AppAttribution_Shutdown(); });
}
} // namespace Brisko::Services::AppAttribution
