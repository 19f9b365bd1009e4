#pragma once

#include "engine/time/DateTime.h"

#include <cstdint>

namespace Brisko::Toolbox::TimeUtils
{
class ITimeProvider;

// Unix-time conversions. Queries that take a clock answer the device clock with success false when the
// clock is absent or not valid.
class Epoch
{
public:
    static engine::DateTime GetEpochStartInUTC();

    // Whole seconds, truncated toward zero.
    static std::int64_t SecondsSinceEpoch(const ITimeProvider* i_provider, bool& o_bSuccess);
    static std::int64_t DeviceBasedSecondsSinceEpoch();
    static engine::TimeSpan TimeSpanSinceEpoch(const ITimeProvider* i_provider, bool& o_bSuccess);
    static engine::TimeSpan DeviceBasedTimeSpanSinceEpoch();
    // Absolute differences in seconds.
    static std::int64_t SecondsSinceUnixTimestampT(const ITimeProvider* i_provider, std::int64_t i_t1,
                                                   bool& o_bSuccess);
    static std::int64_t DeviceBasedSecondsSinceUnixTimestampT(std::int64_t i_t1);
    static std::int64_t SecondsElapsedBetweenUnixT1AndT2(std::int64_t i_t1, std::int64_t i_t2);

    // The epoch plus the seconds, kind UTC.
    static engine::DateTime UnixTimestampToDateTime(double i_seconds);
    static engine::DateTime UnixTimestampToDateTime(std::int64_t i_seconds);
    // Local and unspecified values count as device local time; seconds rounded half to even.
    static std::int64_t DateTimeToUnixTimestamp(engine::DateTime i_dateTime);
};
} // namespace Brisko::Toolbox::TimeUtils
