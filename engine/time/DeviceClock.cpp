/*
 * Converts DateTime values between UTC and local time and answers what time it is now. Both
 * conversions go through ConvertSeconds, which splits a value into whole seconds since 1970 and
 * leftover ticks, hands the seconds to a lambda around the C library, and joins the result with
 * the untouched ticks. The static DeviceClock calls look up the clock on each call, so a change of
 * the current engine takes effect at once. With no engine they share one system clock.
 */
#include "engine/time/DeviceClock.h"

#include "engine/object/Engine.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine
{

namespace
{

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

// Whole seconds since 1970 and the tick remainder (always 0 <= remainder < one second).
void Split(DateTime i_value, std::int64_t& o_seconds, std::int64_t& o_remainder)
{
    const std::int64_t ticks = i_value.Ticks() - DateTime::UnixEpochTicks;
    o_seconds = ticks / kTicksPerSecond;
    o_remainder = ticks % kTicksPerSecond;
    // Division truncates toward zero, so a time before 1970 can leave a negative remainder. One
    // tick before the epoch gives 0 seconds and -1 ticks; borrowing a second turns that into -1
    // seconds and kTicksPerSecond - 1 ticks.
    if (o_remainder < 0)
    {
        o_remainder += kTicksPerSecond;
        --o_seconds;
    }
}

DateTime Join(std::int64_t i_seconds, std::int64_t i_remainder, DateTimeKind i_kind)
{
    return DateTime(DateTime::UnixEpochTicks + i_seconds * kTicksPerSecond + i_remainder, i_kind);
}

} // namespace

namespace
{

// Converts the whole seconds (false: the C library cannot) and keeps the sub-second ticks.
template <class Convert>
DateTime ConvertSeconds(DateTime i_value, DateTimeKind i_kind, Convert i_convert)
{
    std::int64_t seconds = 0;
    std::int64_t remainder = 0;
    Split(i_value, seconds, remainder);
    std::time_t converted = 0;
    if (!i_convert(static_cast<std::time_t>(seconds), converted))
    {
        return i_value.WithKind(i_kind);
    }
    return Join(static_cast<std::int64_t>(converted), remainder, i_kind);
}

} // namespace

DateTime IDeviceClock::ToLocal(DateTime i_utc)
{
    return ConvertSeconds(i_utc, DateTimeKind::Local,
                          [](std::time_t i_utcSeconds, std::time_t& o_local)
                          {
                              std::tm local{};
                              if (localtime_r(&i_utcSeconds, &local) == nullptr)
                              {
                                  return false;
                              }
                              // The local wall-clock fields read back as if they were UTC give the local instant's
                              // seconds.
                              o_local = timegm(&local);
                              return true;
                          });
}

DateTime IDeviceClock::ToUtc(DateTime i_local)
{
    return ConvertSeconds(i_local, DateTimeKind::Utc,
                          [](std::time_t i_wallSeconds, std::time_t& o_utc)
                          {
                              std::tm fields{};
                              if (gmtime_r(&i_wallSeconds, &fields) == nullptr)
                              {
                                  return false;
                              }
                              // gmtime_r sets this to 0, which would make mktime read the fields
                              // as standard time. A negative value makes it work out from the
                              // zone's rules whether daylight saving applies.
                              fields.tm_isdst = -1;
                              o_utc = std::mktime(&fields);
                              return o_utc != static_cast<std::time_t>(-1);
                          });
}

DateTime SystemDeviceClock::UtcNow() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The system clock's own period depends on the platform; the cast brings it to 100-nanosecond
    // units and drops finer parts.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

void FakeDeviceClock::AdvanceSeconds(double i_dSeconds)
{
    // The cast below truncates, so the product is rounded to the nearest tick first. A negative
    // argument moves the clock back.
    const double ticks = std::round(i_dSeconds * static_cast<double>(kTicksPerSecond));
    m_utcNow = DateTime(m_utcNow.Ticks() + static_cast<std::int64_t>(ticks), DateTimeKind::Utc);
}

const IDeviceClock& DeviceClock::Current()
{
    if (Engine* engine = Engine::Current())
    {
        return engine->deviceClock();
    }
    static const SystemDeviceClock s_system;
    return s_system;
}

DateTime DeviceClock::UtcNow()
{
    return Current().UtcNow();
}

DateTime DeviceClock::LocalNow()
{
    return Current().LocalNow();
}

} // namespace engine
