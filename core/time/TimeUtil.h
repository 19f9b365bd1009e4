#pragma once

#include "engine/time/DateTime.h"

#include <cstdint>

namespace Brisko::Toolbox::TimeUtils
{
class ITimeProvider;
class IReliableTimeProvider;

// Clock readings in UTC and device-local time, local day starts and Windows file times. Queries that take
// a clock answer the device clock with success false when the clock is absent or not valid.
class TimeUtil
{
public:
    static engine::DateTime UTCTime(const ITimeProvider* i_provider, bool& o_bSuccess);
    static engine::DateTime DeviceUTCTime();
    static engine::DateTime DeviceLocalTime();
    static engine::DateTime LocalTime(const ITimeProvider* i_provider, bool& o_bSuccess);
    static engine::DateTime GetLocalTimeFromUTC(engine::DateTime i_utc);

    static double GetUnixTimestamp(const ITimeProvider* i_provider, bool& o_bSuccess);
    static double GetDeviceBasedUnixTimestamp();
    static engine::TimeSpan GetTimeSpanSinceUnixEpoch(const ITimeProvider* i_provider, bool& o_bSuccess);
    static engine::TimeSpan GetDeviceBasedTimeSpanSinceUnixEpoch();
    static std::int64_t DateTimeToUnixTimestamp(engine::DateTime i_dateTime);
    static engine::DateTime UnixTimestampToDateTime(std::int64_t i_seconds);

    // Local midnight i_daysOffsetFromToday days from today (by the clock when valid, else the device),
    // as a UTC instant. A midnight that daylight-saving time skips gives the first instant after the gap.
    static engine::DateTime GetDayStartInLocalTimezoneRepresentedAsUTC(const IReliableTimeProvider* i_provider,
                                                                       int i_daysOffsetFromToday);
    static engine::DateTime GetTodayStartInLocalTimezoneRepresentedAsUTC(const IReliableTimeProvider* i_provider);
    static engine::DateTime GetTomorrowStartInLocalTimezoneRepresentedAsUTC(const IReliableTimeProvider* i_provider);

    // 100-ns intervals since 1601-01-01 UTC; 0 for the minimum date-time and for values before 1601.
    static std::int64_t ToMSDotNetFileTime(engine::DateTime i_dateTime);
    // The minimum date-time for 0 and for values out of range.
    static engine::DateTime FromMSDotNetFileTime(std::int64_t i_fileTime);
};
} // namespace Brisko::Toolbox::TimeUtils
