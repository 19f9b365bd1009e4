/*
 * Checks conversion between UTC and local time, and how far the clock moves when frames are
 * stepped. The conversion test swaps the process time zone through a scope guard, which must be
 * alive before ToLocal or ToUtc is called. The clock test drives time through the fixture's runner
 * and compares two UtcNow readings.
 */
#include "engine/time/DeviceClock.h"

#include "support/EngineFixture.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{

// Switches the process time zone for one test.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* i_zone)
    {
        // Copied at once because the setenv below may invalidate the pointer from getenv. An unset
        // TZ leaves m_old empty, so the destructor removes the variable again.
        if (const char* old = std::getenv("TZ"))
        {
            m_old = old;
        }
        setenv("TZ", i_zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
        {
            setenv("TZ", m_old->c_str(), 1);
        }
        else
        {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

engine::DateTime Utc(std::int64_t i_unixSeconds)
{
    // The extra 5 ticks are a fraction of a second, so a conversion that rounds to whole seconds
    // fails the round trip.
    return engine::DateTime(engine::DateTime::UnixEpochTicks + i_unixSeconds * engine::TimeSpan::TicksPerSecond + 5,
                            engine::DateTimeKind::Utc);
}

TEST(DeviceClock, ConvertsThroughTheProcessTimeZoneKeepingSubSeconds)
{
    ScopedTimeZone zone("America/New_York");
    const engine::DateTime summer = Utc(1'719'835'200); // 2024-07-01 12:00 UTC, EDT (-4)
    const engine::DateTime winter = Utc(1'704'110'400); // 2024-01-01 12:00 UTC, EST (-5)

    const engine::DateTime localSummer = engine::IDeviceClock::ToLocal(summer);
    const engine::DateTime localWinter = engine::IDeviceClock::ToLocal(winter);

    EXPECT_EQ((summer - localSummer).TotalHours(), 4.0);
    EXPECT_EQ((winter - localWinter).TotalHours(), 5.0);
    EXPECT_EQ(localSummer.Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(engine::IDeviceClock::ToUtc(localSummer), summer);
    EXPECT_EQ(engine::IDeviceClock::ToUtc(localWinter).Ticks(), winter.Ticks());
}

class DeviceClockTest : public test::EngineFixture
{
};

TEST_F(DeviceClockTest, TheHeadlessClockMovesWithSteppedAndAwayTime)
{
    const engine::DateTime start = engine::DeviceClock::UtcNow();

    m_runner.StepFrames(60, 0.5f);
    m_runner.Pause();
    m_runner.Resume(3600.0);

    // 60 steps of 0.5 s give 30 s, plus the 3600 s passed to Resume.
    EXPECT_DOUBLE_EQ((engine::DeviceClock::UtcNow() - start).TotalSeconds(), 3630.0);
    EXPECT_EQ(engine::DeviceClock::LocalNow().Kind(), engine::DateTimeKind::Local);
}

} // namespace
