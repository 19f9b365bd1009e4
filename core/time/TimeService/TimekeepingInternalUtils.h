/*
 * Declares two adapters that let a bare clock be handed out as a service: one presents an
 * ITimeProvider as an ITimeService, the other presents an ITimeService as an IServiceProviderHook.
 * The result of the first can be passed to the second, and calls then travel back from hook to
 * service to clock. Each shares ownership of the object it wraps and keeps no other state.
 */
#pragma once

#include "core/services/ServiceProviderHook.h"
#include "core/time/ITimeService.h"
#include "core/time/TimeProviders.h"

#include <memory>

namespace Brisko::Services::Timekeeping::TimekeepingInternalUtils
{
// Turns a plain clock into a time source; always initialised.
class TimeServiceWrapperForUtilsTimeProvider : public Toolbox::TimeUtils::ITimeService
{
public:
    explicit TimeServiceWrapperForUtilsTimeProvider(std::shared_ptr<Toolbox::TimeUtils::ITimeProvider> i_provider)
        : m_basicTimeProvider(std::move(i_provider))
    {
    }

    ServicesFoundation::ServiceProviderID GetTimeServiceID() const override;
    int GetTimeServiceIntID() const override;
    // Nothing is left to set up, because the clock arrives through the constructor; the argument
    // is ignored.
    void TimeService_Init(const ServicesFoundation::ServiceObjectRef&) override {}
    // Does not mean the clock is usable: with a null clock this is still true while
    // TimeService_IsValid is false.
    bool TimeService_IsInitialised() const override { return true; }
    bool TimeService_IsValid() const override;
    engine::DateTime TimeService_GetUTCNow() const override;

private:
    std::shared_ptr<Toolbox::TimeUtils::ITimeProvider> m_basicTimeProvider;
};

// A hook made in code around one time source: it offers the service "Time" only.
class DefaultServiceProviderHookWrapperForTimeService : public ServicesFoundation::IServiceProviderHook
{
public:
    explicit DefaultServiceProviderHookWrapperForTimeService(
        std::shared_ptr<Toolbox::TimeUtils::ITimeService> i_service)
        : m_timeService(std::move(i_service))
    {
    }

    ServicesFoundation::ServiceProviderID
    GetProviderID(const ServicesFoundation::BriskoServiceID& i_serviceID) override;
    bool DoesProviderOfferThisService(const ServicesFoundation::BriskoServiceID& i_serviceID) override;
    ServicesFoundation::ServiceObjectRef
    GetProviderAdapterInstance(const ServicesFoundation::BriskoServiceID& i_serviceID) override;
    // Null for every service id, as the hook carries no settings.
    ServicesFoundation::ServiceObjectRef GetProviderAdapterSettings(const ServicesFoundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const ServicesFoundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<Toolbox::TimeUtils::ITimeService> m_timeService;
};
} // namespace Brisko::Services::Timekeeping::TimekeepingInternalUtils
