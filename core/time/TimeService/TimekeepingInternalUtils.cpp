/*
 * Adapts a clock to the time service interface and a time service to the provider hook interface.
 * When stacked, a request for the provider id passes from the hook to its time service and on to
 * the clock. Either inner pointer may be null; the methods that would use it then answer with
 * fixed fallbacks.
 */
#include "core/time/TimeService/TimekeepingInternalUtils.h"

namespace Brisko::Services::Timekeeping::TimekeepingInternalUtils
{
using ServicesFoundation::BriskoServiceID;
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceObjectRef;
using ServicesFoundation::ServiceProviderID;

ServiceProviderID TimeServiceWrapperForUtilsTimeProvider::GetTimeServiceID() const
{
    return ServiceProviderID(m_basicTimeProvider != nullptr ? m_basicTimeProvider->GetID() : std::string());
}

int TimeServiceWrapperForUtilsTimeProvider::GetTimeServiceIntID() const
{
    return m_basicTimeProvider != nullptr ? m_basicTimeProvider->GetIntID() : 0;
}

bool TimeServiceWrapperForUtilsTimeProvider::TimeService_IsValid() const
{
    return m_basicTimeProvider != nullptr && m_basicTimeProvider->IsValid();
}

// A clock that is present is read even when it reports itself not valid, so check
// TimeService_IsValid before relying on the result.
engine::DateTime TimeServiceWrapperForUtilsTimeProvider::TimeService_GetUTCNow() const
{
    return m_basicTimeProvider != nullptr ? m_basicTimeProvider->GetUTCNow() : engine::DateTime::MinValue();
}

ServiceProviderID DefaultServiceProviderHookWrapperForTimeService::GetProviderID(const BriskoServiceID&)
{
    return m_timeService != nullptr ? m_timeService->GetTimeServiceID() : ServiceProviderID("");
}

// Looks at the id only: TIME is offered even with a null m_timeService, in which case
// GetProviderAdapterInstance returns null.
bool DefaultServiceProviderHookWrapperForTimeService::DoesProviderOfferThisService(const BriskoServiceID& i_serviceID)
{
    return i_serviceID == BriskoServiceIDConstants::TIME;
}

ServiceObjectRef
DefaultServiceProviderHookWrapperForTimeService::GetProviderAdapterInstance(const BriskoServiceID& i_serviceID)
{
    if (i_serviceID == BriskoServiceIDConstants::TIME && m_timeService != nullptr)
    {
        return ServiceObjectRef(m_timeService);
    }
    return nullptr;
}
} // namespace Brisko::Services::Timekeeping::TimekeepingInternalUtils
