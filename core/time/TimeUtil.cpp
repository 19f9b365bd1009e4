/*
 * Answers time queries from a supplied clock when it is present and valid, and otherwise from the
 * device clock. Unix-epoch work is passed on to Epoch, while local day starts and Windows file
 * times are worked out here. The class keeps no state, so each call checks the clock afresh.
 */
#include "core/time/TimeUtil.h"

#include "core/time/Epoch.h"
#include "core/time/Private/LocalTime.h"
#include "core/time/TimeProviders.h"
#include "engine/time/DeviceClock.h"

#include <algorithm>

namespace Brisko::Toolbox::TimeUtils
{
namespace
{
using engine::DateTime;
using engine::DateTimeKind;

// 1601-01-01 00:00:00 in ticks since 0001-01-01.
constexpr std::int64_t kFileTimeOriginTicks = 504'911'232'000'000'000;
} // namespace

DateTime TimeUtil::UTCTime(const ITimeProvider* i_provider, bool& o_bSuccess)
{
    o_bSuccess = i_provider != nullptr && i_provider->IsValid();
    return o_bSuccess ? i_provider->GetUTCNow() : DeviceUTCTime();
}

DateTime TimeUtil::DeviceUTCTime()
{
    return engine::DeviceClock::UtcNow();
}

DateTime TimeUtil::DeviceLocalTime()
{
    return engine::DeviceClock::LocalNow();
}

DateTime TimeUtil::LocalTime(const ITimeProvider* i_provider, bool& o_bSuccess)
{
    o_bSuccess = i_provider != nullptr && i_provider->IsValid();
    // Only the clock's UTC reading needs converting; the device fallback is local already.
    return o_bSuccess ? GetLocalTimeFromUTC(i_provider->GetUTCNow()) : DeviceLocalTime();
}

DateTime TimeUtil::GetLocalTimeFromUTC(DateTime i_utc)
{
    return engine::IDeviceClock::ToLocal(i_utc);
}

double TimeUtil::GetUnixTimestamp(const ITimeProvider* i_provider, bool& o_bSuccess)
{
    return Epoch::TimeSpanSinceEpoch(i_provider, o_bSuccess).TotalSeconds();
}

double TimeUtil::GetDeviceBasedUnixTimestamp()
{
    return Epoch::DeviceBasedTimeSpanSinceEpoch().TotalSeconds();
}

engine::TimeSpan TimeUtil::GetTimeSpanSinceUnixEpoch(const ITimeProvider* i_provider, bool& o_bSuccess)
{
    return Epoch::TimeSpanSinceEpoch(i_provider, o_bSuccess);
}

engine::TimeSpan TimeUtil::GetDeviceBasedTimeSpanSinceUnixEpoch()
{
    return Epoch::DeviceBasedTimeSpanSinceEpoch();
}

std::int64_t TimeUtil::DateTimeToUnixTimestamp(DateTime i_dateTime)
{
    return Epoch::DateTimeToUnixTimestamp(i_dateTime);
}

DateTime TimeUtil::UnixTimestampToDateTime(std::int64_t i_seconds)
{
    return Epoch::UnixTimestampToDateTime(i_seconds);
}

DateTime TimeUtil::GetDayStartInLocalTimezoneRepresentedAsUTC(const IReliableTimeProvider* i_provider,
                                                              int i_daysOffsetFromToday)
{
    // Falls back to the device clock without a success flag, so the caller cannot tell from the
    // result which clock was used.
    const DateTime utcNow =
        i_provider != nullptr && i_provider->IsValid() ? i_provider->GetUTCNow() : engine::DeviceClock::UtcNow();
    // Cutting to midnight must follow the conversion to local time, or the day would start at UTC
    // midnight. At 15:30 local on a Monday, offset 1 gives Tuesday 00:00 local.
    const DateTime localMidnight = GetLocalTimeFromUTC(utcNow).Date();
    // Offsets beyond the calendar's span clamp first, so the tick count cannot overflow; Add saturates.
    constexpr std::int64_t kMaxDays = DateTime::MaxTicks / engine::TimeSpan::TicksPerDay + 1;
    const std::int64_t days = std::clamp<std::int64_t>(i_daysOffsetFromToday, -kMaxDays, kMaxDays);
    const DateTime target = localMidnight.Add(engine::TimeSpan(days * engine::TimeSpan::TicksPerDay));
    // Converted last, so the days are counted on the local calendar and the target stays a local
    // midnight even if a day in between lasts 23 or 25 hours.
    return Private::LocalToUTC(target);
}

DateTime TimeUtil::GetTodayStartInLocalTimezoneRepresentedAsUTC(const IReliableTimeProvider* i_provider)
{
    return GetDayStartInLocalTimezoneRepresentedAsUTC(i_provider, 0);
}

DateTime TimeUtil::GetTomorrowStartInLocalTimezoneRepresentedAsUTC(const IReliableTimeProvider* i_provider)
{
    return GetDayStartInLocalTimezoneRepresentedAsUTC(i_provider, 1);
}

std::int64_t TimeUtil::ToMSDotNetFileTime(DateTime i_dateTime)
{
    if (i_dateTime == DateTime::MinValue())
    {
        return 0;
    }
    // Any kind other than Utc is treated as local time.
    const DateTime utc = i_dateTime.Kind() == DateTimeKind::Utc ? i_dateTime : Private::LocalToUTC(i_dateTime);
    const std::int64_t fileTime = utc.Ticks() - kFileTimeOriginTicks;
    return fileTime < 0 ? 0 : fileTime;
}

DateTime TimeUtil::FromMSDotNetFileTime(std::int64_t i_fileTime)
{
    // The limit is subtracted from MaxTicks rather than added to the input, because the addition
    // could overflow for huge values. Zero is refused too, so the 0 that ToMSDotNetFileTime gives
    // for the minimum date-time converts back to it; an input of 1 gives one tick after the 1601
    // origin.
    if (i_fileTime <= 0 || i_fileTime > DateTime::MaxTicks - kFileTimeOriginTicks)
    {
        return DateTime::MinValue();
    }
    return DateTime(i_fileTime + kFileTimeOriginTicks, DateTimeKind::Utc);
}
} // namespace Brisko::Toolbox::TimeUtils
