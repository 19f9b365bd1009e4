#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "engine/time/DateTime.h"

namespace Brisko::Toolbox::TimeUtils
{
// A time-source adapter of the Time service, handed out by provider hooks like any adapter.
class ITimeService : public Brisko::Services::ServicesFoundation::ServiceObject
{
public:
    virtual Brisko::Services::ServicesFoundation::ServiceProviderID GetTimeServiceID() const = 0;
    virtual int GetTimeServiceIntID() const = 0;
    // The config object is what the source's hook supplies as adapter settings (may be null).
    virtual void TimeService_Init(const Brisko::Services::ServicesFoundation::ServiceObjectRef& i_config) = 0;
    virtual bool TimeService_IsInitialised() const = 0;
    virtual bool TimeService_IsValid() const = 0;
    virtual engine::DateTime TimeService_GetUTCNow() const = 0;
};
} // namespace Brisko::Toolbox::TimeUtils
