#pragma once

#include "engine/time/DateTime.h"

#include <string>

namespace Brisko::Toolbox::TimeUtils
{
// A clock: an id, an int id, whether it can answer now, and its UTC now.
class ITimeProvider
{
public:
    virtual ~ITimeProvider() = default;

    virtual std::string GetID() const = 0;
    virtual int GetIntID() const = 0;
    virtual bool IsValid() const = 0;
    virtual engine::DateTime GetUTCNow() const = 0;
};

// Marks a clock that may be trusted because it follows network time; the operations are those of
// ITimeProvider.
class IReliableTimeProvider : public ITimeProvider
{
};

struct TimeProviderIntIDConstants
{
    static constexpr int DEVICE_BASED_TIMEPROVIDER = 1;
    static constexpr int NTP_BASED_TIMEPROVIDER = 2;
};

// The device's UTC clock; always valid.
class DeviceTimeProvider : public ITimeProvider
{
public:
    std::string GetID() const override { return "DeviceTimeProvider"; }
    int GetIntID() const override { return TimeProviderIntIDConstants::DEVICE_BASED_TIMEPROVIDER; }
    bool IsValid() const override { return true; }
    engine::DateTime GetUTCNow() const override;
};
} // namespace Brisko::Toolbox::TimeUtils
