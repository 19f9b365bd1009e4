/*
 * Pins the conversions between DateTime values and Unix seconds, and the choice between a network
 * clock and the device clock. The clock tests replace the device time with a fixed one, so exact
 * seconds can be compared. The success flag tells a caller which clock answered, since the
 * fallback still returns a usable value.
 */
#include "core/time/Epoch.h"

#include "TimeTestSupport.h"
#include "core/time/TimeUtil.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Toolbox::TimeUtils::DeviceTimeProvider;
using Brisko::Toolbox::TimeUtils::Epoch;
using Brisko::Toolbox::TimeUtils::TimeUtil;
using engine::DateTime;
using engine::DateTimeKind;
using time_test::Utc;

TEST(Epoch, ClockQueriesFallBackToTheDeviceWithSuccessFalse)
{
    // The extra 900 ms show the difference in rounding: SecondsSinceEpoch drops them and gives
    // ...610, while GetUnixTimestamp keeps ...610.9.
    time_test::FakeClockEngine device(Utc(2025, 1, 1, 0, 0, 10, 900));
    time_test::FakeReliableClock network;
    network.m_now = Utc(2030, 6, 1);
    const std::int64_t deviceSeconds = 1'735'689'610;
    const std::int64_t networkSeconds = 1'906'502'400;
    // Starts as true, so the first expected false can only come from the call itself.
    bool bSuccess = true;

    EXPECT_EQ(Epoch::SecondsSinceEpoch(nullptr, bSuccess), deviceSeconds);
    EXPECT_FALSE(bSuccess);
    EXPECT_EQ(Epoch::SecondsSinceEpoch(&network, bSuccess), networkSeconds);
    EXPECT_TRUE(bSuccess);
    network.m_bValid = false;
    EXPECT_EQ(Epoch::SecondsSinceEpoch(&network, bSuccess), deviceSeconds);
    EXPECT_FALSE(bSuccess);
    EXPECT_DOUBLE_EQ(TimeUtil::GetUnixTimestamp(&network, bSuccess), 1'735'689'610.9);
    EXPECT_FALSE(bSuccess);
    EXPECT_EQ(TimeUtil::UTCTime(&network, bSuccess), device.Clock().UtcNow());
    EXPECT_FALSE(bSuccess);

    DeviceTimeProvider deviceProvider;
    // Results are distances without a sign: a moment 70 s ahead gives 70, and one 5 s back gives 5
    // below.
    EXPECT_EQ(Epoch::SecondsSinceUnixTimestampT(&deviceProvider, deviceSeconds + 70, bSuccess), 70);
    EXPECT_TRUE(bSuccess);
    EXPECT_EQ(Epoch::DeviceBasedSecondsSinceUnixTimestampT(deviceSeconds - 5), 5);
}

TEST(Epoch, UnixConversionsRoundAsSpecified)
{
    EXPECT_EQ(Epoch::SecondsElapsedBetweenUnixT1AndT2(100, 40), 60);
    EXPECT_EQ(Epoch::SecondsElapsedBetweenUnixT1AndT2(40, 100), 60);
    // Distances beyond the 64-bit range saturate.
    EXPECT_EQ(Epoch::SecondsElapsedBetweenUnixT1AndT2(INT64_MAX, INT64_MIN), INT64_MAX);
    // The distance is 2^63, one more than INT64_MAX. From INT64_MIN to -1 it is 2^63 - 1, which
    // just fits.
    EXPECT_EQ(Epoch::SecondsElapsedBetweenUnixT1AndT2(INT64_MIN, 0), INT64_MAX);
    EXPECT_EQ(Epoch::SecondsElapsedBetweenUnixT1AndT2(INT64_MIN, -1), INT64_MAX);
    EXPECT_EQ(Epoch::DeviceBasedSecondsSinceUnixTimestampT(INT64_MIN), INT64_MAX);

    struct Case
    {
        DateTime m_value;
        std::int64_t m_expected;
    };
    const Case cases[] = {
        {Utc(1970, 1, 1, 0, 0, 2, 500), 2}, // halves go to the even number
        {Utc(1970, 1, 1, 0, 0, 3, 500), 4},  {Utc(1970, 1, 1, 0, 0, 3, 499), 3},
        {Utc(1969, 12, 31, 23, 59, 59), -1}, {Utc(2025, 1, 1), 1'735'689'600},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Epoch::DateTimeToUnixTimestamp(c.m_value), c.m_expected) << c.m_value.ToString();
    }

    EXPECT_EQ(Epoch::UnixTimestampToDateTime(std::int64_t{1'735'689'600}), Utc(2025, 1, 1));
    EXPECT_EQ(Epoch::UnixTimestampToDateTime(std::int64_t{1'735'689'600}).Kind(), DateTimeKind::Utc);
    // Fractions keep whole milliseconds, halves away from zero.
    EXPECT_EQ(Epoch::UnixTimestampToDateTime(0.0006), Utc(1970, 1, 1, 0, 0, 0, 1));
    EXPECT_EQ(Epoch::UnixTimestampToDateTime(0.0004), Utc(1970, 1, 1));
    // -0.6 ms rounds away from zero to -1 ms, the last millisecond of 1969.
    EXPECT_EQ(Epoch::UnixTimestampToDateTime(-0.0006), Utc(1969, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(Epoch::UnixTimestampToDateTime(1.25).Kind(), DateTimeKind::Utc);
}

TEST(Epoch, LocalValuesCountAsDeviceLocalTime)
{
    // A POSIX zone rule: five hours behind UTC, four from the second Sunday in March to the first
    // Sunday in November. January and July therefore need different offsets.
    time_test::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // Reuses the ticks of a UTC value as a local wall-clock reading; only the kind changes the
    // result.
    const DateTime local(Utc(2025, 1, 1).Ticks(), DateTimeKind::Local);
    const DateTime unspecified(Utc(2025, 7, 1).Ticks(), DateTimeKind::Unspecified);
    EXPECT_EQ(Epoch::DateTimeToUnixTimestamp(local), 1'735'689'600 + 5 * 3600);
    EXPECT_EQ(Epoch::DateTimeToUnixTimestamp(unspecified), 1'751'328'000 + 4 * 3600);
}
} // namespace
