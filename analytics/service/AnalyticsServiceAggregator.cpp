/*
 * Relays analytics calls to the adapters held in one collection keyed by adapter id. A call
 * reaches just the adapters filed by then, and nothing is kept here for those added later. Events
 * are filtered by id and a refusal triggers a retry, transactions combine the answers into one
 * result, and the other calls are passed on with no answer to collect.
 */
#include "analytics/service/AnalyticsServiceAggregator.h"

#include "analytics/service/AnalyticEvent.h"
#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::Services::Analytics
{
using ServicesFoundation::BriskoServiceIDConstants;
using Toolbox::Logging::BriskoLogger;

// The id is asked of the adapter itself, so the key does not depend on the hook that brought it.
AnalyticsServiceAggregator::AnalyticsServiceAggregator()
    : m_analyticServicesByID(BriskoServiceIDConstants::ANALYTICS,
                             [](IAnalyticsService& i_service) { return i_service.GetAnalyticsServiceTypeID(); })
{
}

void AnalyticsServiceAggregator::AddAndInitTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
{
    m_analyticServicesByID.AddAndInitTheseProviders(
        i_hooks,
        [](IAnalyticsService& i_service, const ServicesFoundation::ServiceObjectRef& i_settings)
        {
            // An adapter's start may already send: it sees the adapters filed so far.
            i_service.Analytics_Init(i_settings);
        });
}

bool AnalyticsServiceAggregator::Analytics_SendEvent(const std::string& i_name, AnalyticEvent* i_event)
{
    // The null test comes first because the second test calls through the pointer.
    if (i_event == nullptr || i_event->ShouldNotBeSent())
    {
        return true;
    }
    m_analyticServicesByID.ForEachServiceWithID(
        [&](const ServicesFoundation::ServiceProviderID& i_id, IAnalyticsService& i_service)
        {
            // The id test runs first, so an adapter the event is not for gets neither the event
            // nor the null retry.
            if (i_event->ShouldBeSentToService(i_id) && !i_service.Analytics_SendEvent(i_name, i_event))
            {
                // The answer to the retry is dropped. With two adapters answering false and true,
                // three calls are made.
                i_service.Analytics_SendEvent(i_name, nullptr);
            }
        });
    return true;
}

bool AnalyticsServiceAggregator::Analytics_SendTransactionInfo(
    const AnalyticsTransactionEvents::TransactionEvent& i_event)
{
    bool bAnySent = false;
    m_analyticServicesByID.ForEachService(
        [&](IAnalyticsService& i_service)
        {
            BriskoLogger::Log(this, "About to send Transaction info.");
            // The call stands left of the "or" so that an earlier true cannot skip it: after
            // answers true and false, both adapters were called and the result is true.
            bAnySent = i_service.Analytics_SendTransactionEvent(i_event) || bAnySent;
        });
    return bAnySent;
}

void AnalyticsServiceAggregator::Analytics_Update()
{
    m_analyticServicesByID.ForEachService([](IAnalyticsService& i_service) { i_service.Analytics_Update(); });
}

void AnalyticsServiceAggregator::Analytics_Upload()
{
    m_analyticServicesByID.ForEachService([](IAnalyticsService& i_service) { i_service.Analytics_Upload(); });
}

void AnalyticsServiceAggregator::Analytics_Shutdown()
{
    m_analyticServicesByID.ForEachService([](IAnalyticsService& i_service) { i_service.Analytics_Shutdown(); });
}

void AnalyticsServiceAggregator::Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    m_analyticServicesByID.ForEachService([&](IAnalyticsService& i_service)
                                          { i_service.Analytics_SetUserProperty(i_name, i_value); });
}
} // namespace Brisko::Services::Analytics
