#pragma once

#include <any>

#include "core/services/ServiceIdentifiers.h"
#include "engine/time/DateTime.h"

namespace Brisko::Toolbox::TimeUtils
{
    // A time-source adapter of the Time service.
    class ITimeService
    {
    public:
        virtual ~ITimeService() = default;

        virtual Brisko::Services::ServicesFoundation::ServiceProviderID GetTimeServiceID() const = 0;
        virtual int GetTimeServiceIntID() const = 0;
        // The config object is whatever the source's hook supplies; an empty value when none.
        virtual void TimeService_Init(const std::any& i_config) = 0;
        virtual bool TimeService_IsInitialised() const = 0;
        virtual bool TimeService_IsValid() const = 0;
        virtual engine::DateTime TimeService_GetUTCNow() const = 0;
    };
}
