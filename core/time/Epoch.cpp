/*
 * Converts between date-times and Unix seconds and measures the distance between timestamps. Time
 * since the epoch comes from the provider when it is present and valid, otherwise from the device
 * clock. o_bSuccess tells which source was used, so a false result still comes with a usable
 * number. The distance methods go through AbsoluteDifference, which makes the order of their two
 * times irrelevant.
 */
#include "core/time/Epoch.h"

#include "core/time/Private/LocalTime.h"
#include "core/time/TimeProviders.h"
#include "engine/time/DeviceClock.h"

#include <cmath>
#include <limits>

namespace Brisko::Toolbox::TimeUtils
{
namespace
{
// Saturates at the largest value: the distance between far-apart timestamps does not fit.
std::int64_t AbsoluteDifference(std::int64_t i_a, std::int64_t i_b)
{
    // Unsigned subtraction wraps to the true distance even across signs: 5 and -3 give 8. Signed
    // subtraction could overflow for values far apart.
    const std::uint64_t difference = i_a > i_b ? static_cast<std::uint64_t>(i_a) - static_cast<std::uint64_t>(i_b)
                                               : static_cast<std::uint64_t>(i_b) - static_cast<std::uint64_t>(i_a);
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(difference > kMax ? kMax : difference);
}

std::int64_t WholeSeconds(engine::TimeSpan i_span)
{
    // Integer division drops the fraction toward zero: 1.9 s gives 1 and -1.9 s gives -1.
    return i_span.Ticks() / engine::TimeSpan::TicksPerSecond;
}

bool IsUsable(const ITimeProvider* i_provider)
{
    return i_provider != nullptr && i_provider->IsValid();
}
} // namespace

engine::DateTime Epoch::GetEpochStartInUTC()
{
    return engine::DateTime::UnixEpoch();
}

std::int64_t Epoch::SecondsSinceEpoch(const ITimeProvider* i_provider, bool& o_bSuccess)
{
    o_bSuccess = IsUsable(i_provider);
    return o_bSuccess ? WholeSeconds(i_provider->GetUTCNow() - GetEpochStartInUTC()) : DeviceBasedSecondsSinceEpoch();
}

std::int64_t Epoch::DeviceBasedSecondsSinceEpoch()
{
    return WholeSeconds(DeviceBasedTimeSpanSinceEpoch());
}

engine::TimeSpan Epoch::TimeSpanSinceEpoch(const ITimeProvider* i_provider, bool& o_bSuccess)
{
    o_bSuccess = IsUsable(i_provider);
    return o_bSuccess ? i_provider->GetUTCNow() - GetEpochStartInUTC() : DeviceBasedTimeSpanSinceEpoch();
}

engine::TimeSpan Epoch::DeviceBasedTimeSpanSinceEpoch()
{
    return engine::DeviceClock::UtcNow() - GetEpochStartInUTC();
}

std::int64_t Epoch::SecondsSinceUnixTimestampT(const ITimeProvider* i_provider, std::int64_t i_t1, bool& o_bSuccess)
{
    const std::int64_t now = SecondsSinceEpoch(i_provider, o_bSuccess);
    // The sign is lost: a timestamp 10 s ahead and one 10 s behind both give 10.
    return AbsoluteDifference(now, i_t1);
}

std::int64_t Epoch::DeviceBasedSecondsSinceUnixTimestampT(std::int64_t i_t1)
{
    return AbsoluteDifference(DeviceBasedSecondsSinceEpoch(), i_t1);
}

std::int64_t Epoch::SecondsElapsedBetweenUnixT1AndT2(std::int64_t i_t1, std::int64_t i_t2)
{
    return AbsoluteDifference(i_t1, i_t2);
}

engine::DateTime Epoch::UnixTimestampToDateTime(double i_seconds)
{
    return GetEpochStartInUTC().AddSeconds(i_seconds); // whole milliseconds; saturates when out of range
}

engine::DateTime Epoch::UnixTimestampToDateTime(std::int64_t i_seconds)
{
    // Clamp before multiplying so that far-out values saturate instead of overflowing.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / engine::TimeSpan::TicksPerSecond;
    const std::int64_t seconds = i_seconds > kLimit ? kLimit : (i_seconds < -kLimit ? -kLimit : i_seconds);
    return GetEpochStartInUTC().Add(engine::TimeSpan(seconds * engine::TimeSpan::TicksPerSecond));
}

std::int64_t Epoch::DateTimeToUnixTimestamp(engine::DateTime i_dateTime)
{
    // Only the Utc kind is taken as it stands; every other kind is converted as local time.
    const engine::DateTime utc =
        i_dateTime.Kind() == engine::DateTimeKind::Utc ? i_dateTime : Private::LocalToUTC(i_dateTime);
    const double seconds = (utc - GetEpochStartInUTC()).TotalSeconds();
    // Rounds where WholeSeconds truncates: 1.7 s becomes 2, while 2.5 s also becomes 2 and 3.5 s
    // becomes 4.
    return static_cast<std::int64_t>(std::nearbyint(seconds)); // default rounding mode: halves to even
}
} // namespace Brisko::Toolbox::TimeUtils
