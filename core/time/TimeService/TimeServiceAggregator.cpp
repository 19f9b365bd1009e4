/*
 * Files time sources under two kinds of id and initialises those that are not yet initialised.
 * Registration asks a hook for its adapter, keeps it only if it is a time service, and stores it
 * by provider id, which initialisation uses, and by int id, which GetTimeService uses. Ready-made
 * services are wrapped in hooks first, so they take the same path.
 */
#include "core/time/TimeService/TimeServiceAggregator.h"

#include "core/time/TimeService/TimekeepingInternalUtils.h"
#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::Services::Timekeeping
{
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceObjectRef;
using ServicesFoundation::ServiceProviderHookList;
using ServicesFoundation::ServiceProviderHookRef;
using Toolbox::Logging::BriskoLogger;
using Toolbox::TimeUtils::ITimeService;

namespace
{
constexpr const char* kTag = "TimeServiceAggregator";
}

void TimeServiceAggregator::RegisterTheseProviders(const ServiceProviderHookList* i_hooks)
{
    if (i_hooks == nullptr)
    {
        return;
    }
    // A copy: creating an adapter may edit the manager's list.
    const ServiceProviderHookList hooks = *i_hooks;
    for (const ServiceProviderHookRef& hook : hooks)
    {
        if (!hook)
        {
            continue;
        }
        ServiceObjectRef adapter = hook->GetProviderAdapterInstance(BriskoServiceIDConstants::TIME);
        ITimeService* service = adapter.As<ITimeService>();
        if (service == nullptr)
        {
            continue;
        }
        const auto id = service->GetTimeServiceID();
        m_providerHooksByID.Set(id, hook);
        m_timeServicesByID.Set(id, adapter);
        // The two ids are independent. If two services with different provider ids both use int id
        // 7, both stay filed by provider id and can be initialised, but a lookup of 7 finds the
        // later one.
        m_timeServicesByIntID.Set(service->GetTimeServiceIntID(), adapter);
    }
}

void TimeServiceAggregator::InitAllUninitialisedTimeServices()
{
    // A copy, so the loop stays valid if a service registers further sources while it is being
    // initialised.
    const auto entries = m_timeServicesByID.Entries();
    for (const auto& [id, adapter] : entries)
    {
        ITimeService* service = adapter.As<ITimeService>();
        const ServiceProviderHookRef* hook = m_providerHooksByID.Find(id);
        // Initialised services are passed over, so a second call does not initialise them again.
        // The hook is required because it supplies the settings.
        if (service != nullptr && !service->TimeService_IsInitialised() && hook != nullptr && *hook)
        {
            service->TimeService_Init((*hook)->GetProviderAdapterSettings(BriskoServiceIDConstants::TIME));
        }
    }
}

void TimeServiceAggregator::InitTheseTimeServices(const TimeServiceList* i_services, const ConfigList* i_configs)
{
    if (i_services == nullptr)
    {
        return;
    }
    if (i_configs == nullptr)
    {
        BriskoLogger::Assert(false, kTag, "Failed to perform InitTheseTimeServices because configObjList was null!");
        return;
    }
    // Settings are matched to services by position, so unequal lengths are refused before anything
    // is registered.
    if (i_services->size() != i_configs->size())
    {
        BriskoLogger::Assert(false, kTag,
                             "Failed to perform InitTheseTimeServices because inputted serviceList and configObjList "
                             "are of different sizes.");
        return;
    }
    ServiceProviderHookList newHooks;
    for (const auto& service : *i_services)
    {
        // Unlike in RegisterTheseProviders, a source filed earlier wins here: a service whose
        // provider id is already known is not registered.
        if (service != nullptr && m_providerHooksByID.Find(service->GetTimeServiceID()) == nullptr)
        {
            newHooks.emplace_back(
                std::make_shared<TimekeepingInternalUtils::DefaultServiceProviderHookWrapperForTimeService>(service));
        }
    }
    RegisterTheseProviders(&newHooks);
    for (std::size_t i = 0; i < i_services->size(); ++i)
    {
        // Null entries are skipped in place rather than removed, so the index still pairs a
        // service with its own settings.
        if ((*i_services)[i] == nullptr)
        {
            continue;
        }
        // The registered source may be another object with the same id that an earlier hook brought in.
        const ServiceObjectRef* registered = m_timeServicesByID.Find((*i_services)[i]->GetTimeServiceID());
        ITimeService* service = registered != nullptr ? registered->As<ITimeService>() : nullptr;
        if (service != nullptr && !service->TimeService_IsInitialised())
        {
            service->TimeService_Init((*i_configs)[i]);
        }
    }
}

ITimeService* TimeServiceAggregator::GetTimeService(int i_intID) const
{
    const ServiceObjectRef* found = m_timeServicesByIntID.Find(i_intID);
    // The plain pointer gives the caller no ownership, and it is null when nothing is filed under
    // the number.
    return found != nullptr ? found->As<ITimeService>() : nullptr;
}
} // namespace Brisko::Services::Timekeeping
