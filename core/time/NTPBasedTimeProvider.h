#pragma once

#include "core/time/TimeProviders.h"

namespace Brisko::Toolbox::TimeUtils
{
// The reliable clock that follows NTPTime: network time while it is valid, else the device clock.
// Stateless; any number may exist.
class NTPBasedTimeProvider : public IReliableTimeProvider
{
public:
    std::string GetID() const override { return "NTPBasedTimeProvider"; }
    int GetIntID() const override { return TimeProviderIntIDConstants::NTP_BASED_TIMEPROVIDER; }
    bool IsValid() const override;
    engine::DateTime GetUTCNow() const override;
};
} // namespace Brisko::Toolbox::TimeUtils
