#include "analytics/service/AnalyticsServiceAggregator.h"

#include "analytics/service/AnalyticEvent.h"
#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::Services::Analytics
{
using ServicesFoundation::BriskoServiceIDConstants;
using Toolbox::Logging::BriskoLogger;

AnalyticsServiceAggregator::AnalyticsServiceAggregator()
    : m_analyticServicesByID(BriskoServiceIDConstants::ANALYTICS,
                             [](IAnalyticsService& i_service) { return i_service.GetAnalyticsServiceTypeID(); })
{
}

void AnalyticsServiceAggregator::AddAndInitTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
{
    m_analyticServicesByID.AddAndInitTheseProviders(
        i_hooks,
        [this](IAnalyticsService& i_service, const ServicesFoundation::ServiceObjectRef& i_settings)
        {
            // An adapter's start may already send: it sees the adapters filed so far.
            m_adapters.reset();
            i_service.Analytics_Init(i_settings);
        });
    m_adapters.reset();
}

std::shared_ptr<AnalyticsServiceAggregator::AdapterList> AnalyticsServiceAggregator::Adapters()
{
    if (!m_adapters)
    {
        m_adapters = std::make_shared<AdapterList>();
        for (const auto& [id, ref] : m_analyticServicesByID.GetAdapterMap())
        {
            m_adapters->push_back(Adapter{id, ref});
        }
    }
    return m_adapters;
}

template <typename F>
void AnalyticsServiceAggregator::ForEachAdapter(F&& i_call)
{
    const std::shared_ptr<AdapterList> adapters = Adapters();
    for (Adapter& adapter : *adapters)
    {
        // Asked at each call: an adapter that is an engine object reads null once destroyed.
        const void* object = adapter.m_ref.Identity();
        if (object == nullptr)
        {
            continue;
        }
        if (object != adapter.m_castFrom)
        {
            adapter.m_service = adapter.m_ref.As<IAnalyticsService>();
            adapter.m_castFrom = object;
        }
        if (adapter.m_service != nullptr)
        {
            i_call(adapter.m_id, *adapter.m_service);
        }
    }
}

bool AnalyticsServiceAggregator::Analytics_SendEvent(const std::string& i_name, AnalyticEvent* i_event)
{
    if (i_event == nullptr || i_event->ShouldNotBeSent())
    {
        return true;
    }
    ForEachAdapter(
        [&](const ServicesFoundation::ServiceProviderID& i_id, IAnalyticsService& i_service)
        {
            if (i_event->ShouldBeSentToService(i_id) && !i_service.Analytics_SendEvent(i_name, i_event))
            {
                i_service.Analytics_SendEvent(i_name, nullptr);
            }
        });
    return true;
}

bool AnalyticsServiceAggregator::Analytics_SendTransactionInfo(
    const AnalyticsTransactionEvents::TransactionEvent& i_event)
{
    bool bAnySent = false;
    ForEachAdapter(
        [&](const ServicesFoundation::ServiceProviderID&, IAnalyticsService& i_service)
        {
            BriskoLogger::Log(this, "About to send Transaction info.");
            bAnySent = i_service.Analytics_SendTransactionEvent(i_event) || bAnySent;
        });
    return bAnySent;
}

void AnalyticsServiceAggregator::Analytics_Update()
{
    ForEachAdapter([](const ServicesFoundation::ServiceProviderID&, IAnalyticsService& i_service)
                   { i_service.Analytics_Update(); });
}

void AnalyticsServiceAggregator::Analytics_Upload()
{
    ForEachAdapter([](const ServicesFoundation::ServiceProviderID&, IAnalyticsService& i_service)
                   { i_service.Analytics_Upload(); });
}

void AnalyticsServiceAggregator::Analytics_Shutdown()
{
    ForEachAdapter([](const ServicesFoundation::ServiceProviderID&, IAnalyticsService& i_service)
                   { i_service.Analytics_Shutdown(); });
}

void AnalyticsServiceAggregator::Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    ForEachAdapter([&](const ServicesFoundation::ServiceProviderID&, IAnalyticsService& i_service)
                   { i_service.Analytics_SetUserProperty(i_name, i_value); });
}
} // namespace Brisko::Services::Analytics
