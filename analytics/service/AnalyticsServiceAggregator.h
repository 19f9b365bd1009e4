#pragma once

#include "analytics/service/IAnalyticsService.h"
#include "core/services/ServiceAggregator.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::Analytics
{
// The registered analytics adapters by their own ids, in registration order; fans calls out to them.
class AnalyticsServiceAggregator : public Toolbox::Logging::IBriskoLoggerUser
{
public:
    AnalyticsServiceAggregator();

    // Files each hook's adapter under its own id (an equal id replaces the earlier adapter in place) and
    // initialises it at once with the hook's settings for "Analytics".
    void AddAndInitTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks);

    // An event that is null or holds "None" in its send-to set counts as handled. Otherwise every
    // adapter it is for gets it; an adapter answering false gets one retry with a null event.
    bool Analytics_SendEvent(const std::string& i_name, AnalyticEvent* i_event);
    // Logs and forwards to every adapter; true when at least one answered true.
    bool Analytics_SendTransactionInfo(const AnalyticsTransactionEvents::TransactionEvent& i_event);
    void Analytics_Update();
    void Analytics_Upload();
    void Analytics_Shutdown();
    void Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value);

    [[nodiscard]] IAnalyticsService*
    GetInitialised_AnalyticsService(const ServicesFoundation::ServiceProviderID& i_id) const
    {
        return m_analyticServicesByID.GetService(i_id);
    }
    [[nodiscard]] bool HasServices() const { return m_analyticServicesByID.HasServices(); }

private:
    ServicesFoundation::ServiceAggregator<IAnalyticsService> m_analyticServicesByID;
};
} // namespace Brisko::Services::Analytics
