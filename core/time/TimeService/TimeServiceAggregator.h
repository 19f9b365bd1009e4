#pragma once

#include "core/services/ServiceProviderHook.h"
#include "core/time/ITimeService.h"
#include "core/toolbox/datastructures/OrderedMap.h"

#include <memory>
#include <vector>

namespace Brisko::Services::Timekeeping
{
// The time sources registered with the Time service: each filed under its own provider id and int id
// (a later registration with an equal key wins), with the hook that brought it.
class TimeServiceAggregator
{
public:
    using TimeServiceList = std::vector<std::shared_ptr<Toolbox::TimeUtils::ITimeService>>;
    using ConfigList = std::vector<ServicesFoundation::ServiceObjectRef>;

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks);
    void InitAllUninitialisedTimeServices();
    // Null lists stand for absent ones.
    void InitTheseTimeServices(const TimeServiceList* i_services, const ConfigList* i_configs);
    Toolbox::TimeUtils::ITimeService* GetTimeService(int i_intID) const;

private:
    Toolbox::DataStructures::OrderedMap<ServicesFoundation::ServiceProviderID,
                                        ServicesFoundation::ServiceProviderHookRef>
        m_providerHooksByID;
    Toolbox::DataStructures::OrderedMap<ServicesFoundation::ServiceProviderID, ServicesFoundation::ServiceObjectRef>
        m_timeServicesByID;
    Toolbox::DataStructures::OrderedMap<int, ServicesFoundation::ServiceObjectRef> m_timeServicesByIntID;
};
} // namespace Brisko::Services::Timekeeping
