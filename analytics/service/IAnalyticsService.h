#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"

#include <string>

namespace Brisko::Services::Analytics
{
class AnalyticEvent;
namespace AnalyticsTransactionEvents
{
class TransactionEvent;
}

// An analytics provider adapter, registered with the analytics manager under its own id.
class IAnalyticsService
{
public:
    virtual ~IAnalyticsService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetAnalyticsServiceTypeID() const = 0;
    // Once, at registration, with the hook's settings for "Analytics" (may be null).
    virtual void Analytics_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    // Once per frame while the manager is initialised.
    virtual void Analytics_Update() = 0;
    [[nodiscard]] virtual std::string Analytics_GetUserID() = 0;
    // True when handled (sent or dropped by the adapter's own rule). False makes the manager call once
    // more with the same name and a null event, so a null event must be accepted.
    virtual bool Analytics_SendEvent(const std::string& i_name, AnalyticEvent* i_event) = 0;
    virtual bool Analytics_SendTransactionEvent(const AnalyticsTransactionEvents::TransactionEvent& i_event) = 0;
    virtual void Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value) = 0;
    virtual void Analytics_Shutdown() = 0;
    // Deliver what the adapter holds now.
    virtual void Analytics_Upload() = 0;
};
} // namespace Brisko::Services::Analytics
