/*
 * Checks the conversions between UTC, local days and file times. Each day-start case pins a time
 * zone, feeds a reading through a fake reliable clock and compares the UTC instant at which the
 * local day begins. Other tests use an invalid or null clock to reach the device clock, or push
 * day offsets and file times past their ranges. Results depend on the process time zone, so it is
 * pinned before local time is used.
 */
#include "core/time/TimeUtil.h"

#include "TimeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Toolbox::TimeUtils::TimeUtil;
using engine::DateTime;
using engine::DateTimeKind;
using time_test::Utc;

// Daylight time starts on the first Sunday of November at 00:00 (to 01:00) and ends on the third Sunday
// of February at 00:00 (back to 23:00), as in Sao Paulo until 2019.
constexpr const char* kMidnightGapZone = "BRT3BRST,M11.1.0/0,M2.3.0/0";
// The same, but daylight time ends at 01:00, so the local midnight of that day happens twice.
constexpr const char* kMidnightTwiceZone = "BRT3BRST,M11.1.0/0,M2.3.0/1";

struct DayStartCase
{
    const char* m_zone;
    DateTime m_utcNow;
    int m_daysOffset;
    DateTime m_expected;
};

TEST(TimeUtil, LocalDayStartsAsUtcAcrossZonesAndDaylightChanges)
{
    // In India 20:00 UTC is 01:30 on the 11th, whose midnight is 18:30 UTC on the 10th. On 9 March
    // the New York midnight is still at UTC-5, giving 05:00, but the next one is at UTC-4, giving
    // 04:00, so adding 24 hours would be an hour off. The repeated midnight comes at 02:00 and
    // 03:00 UTC, and the first is expected.
    const DayStartCase cases[] = {
        {"UTC0", Utc(2025, 3, 10, 15, 30), 0, Utc(2025, 3, 10)},
        {"UTC0", Utc(2025, 3, 10, 15, 30), 1, Utc(2025, 3, 11)},
        {"UTC0", Utc(2025, 3, 1, 15, 30), -1, Utc(2025, 2, 28)},
        {"IST-5:30", Utc(2025, 3, 10, 20, 0), 0, Utc(2025, 3, 10, 18, 30)}, // already the 11th in India
        {"EST5EDT,M3.2.0,M11.1.0", Utc(2025, 3, 9, 12, 0), 0, Utc(2025, 3, 9, 5, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", Utc(2025, 3, 9, 12, 0), 1, Utc(2025, 3, 10, 4, 0)},
        // The skipped midnight gives the first instant after the gap, 01:00 daylight time.
        {kMidnightGapZone, Utc(2018, 11, 4, 12, 0), 0, Utc(2018, 11, 4, 3, 0)},
        {kMidnightGapZone, Utc(2018, 11, 3, 12, 0), 1, Utc(2018, 11, 4, 3, 0)},
        {kMidnightGapZone, Utc(2018, 11, 4, 12, 0), 1, Utc(2018, 11, 5, 2, 0)},
        // A midnight that happens twice gives the earlier one.
        {kMidnightTwiceZone, Utc(2019, 2, 17, 12, 0), 0, Utc(2019, 2, 17, 2, 0)},
    };
    for (const DayStartCase& c : cases)
    {
        time_test::ScopedTimeZone zone(c.m_zone);
        // The device is set to 2000, so an answer taken from it instead of the network clock
        // stands out.
        time_test::FakeClockEngine device(Utc(2000, 1, 1));
        time_test::FakeReliableClock network;
        network.m_now = c.m_utcNow;
        const DateTime result = TimeUtil::GetDayStartInLocalTimezoneRepresentedAsUTC(&network, c.m_daysOffset);
        EXPECT_EQ(result, c.m_expected) << c.m_zone << " now " << c.m_utcNow.ToString() << " offset " << c.m_daysOffset
                                        << " got " << result.ToString();
        EXPECT_EQ(result.Kind(), DateTimeKind::Utc);
    }
}

TEST(TimeUtil, DayStartUsesTheDeviceWhenTheClockIsNotValid)
{
    time_test::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // 02:00 UTC less 4 hours is 22:00 on the 14th, so today starts at 04:00 UTC on the 14th and
    // tomorrow at 04:00 on the 15th.
    time_test::FakeClockEngine device(Utc(2025, 6, 15, 2, 0)); // still the 14th in New York
    time_test::FakeReliableClock network;
    network.m_now = Utc(2030, 1, 1, 12, 0);
    network.m_bValid = false;
    EXPECT_EQ(TimeUtil::GetTodayStartInLocalTimezoneRepresentedAsUTC(&network), Utc(2025, 6, 14, 4, 0));
    EXPECT_EQ(TimeUtil::GetTomorrowStartInLocalTimezoneRepresentedAsUTC(nullptr), Utc(2025, 6, 15, 4, 0));
}

TEST(TimeUtil, DayOffsetsBeyondTheCalendarClampToItsEnds)
{
    time_test::ScopedTimeZone zone("UTC0");
    time_test::FakeReliableClock network;
    network.m_now = Utc(2025, 3, 10, 15, 30);
    // 4,000,000 days are over 10,900 years, past the calendar's end from 2025. INT32_MAX also puts
    // the day arithmetic itself under strain.
    for (const int offset : {INT32_MAX, 4'000'000})
    {
        EXPECT_EQ(TimeUtil::GetDayStartInLocalTimezoneRepresentedAsUTC(&network, offset), DateTime::MaxValue())
            << offset;
    }
    for (const int offset : {INT32_MIN, -4'000'000})
    {
        EXPECT_EQ(TimeUtil::GetDayStartInLocalTimezoneRepresentedAsUTC(&network, offset), DateTime::MinValue())
            << offset;
    }
}

TEST(TimeUtil, LocalReadingsConvertThroughTheDeviceZone)
{
    time_test::ScopedTimeZone zone("IST-5:30");
    time_test::FakeClockEngine device(Utc(2025, 1, 1, 20, 0));
    time_test::FakeReliableClock network;
    network.m_now = Utc(2025, 1, 2, 0, 0);
    bool bSuccess = false;
    const DateTime local = TimeUtil::LocalTime(&network, bSuccess);
    EXPECT_TRUE(bSuccess);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Ticks are compared because the expected value is built as UTC while the result is local;
    // 00:00 plus 5:30 gives 05:30.
    EXPECT_EQ(local.Ticks(), Utc(2025, 1, 2, 5, 30).Ticks());
    // A null clock still yields a reading, the device's 20:00 plus 5:30, which is 01:30 the next
    // day. The false flag tells that it did not come from the given clock.
    EXPECT_EQ(TimeUtil::LocalTime(nullptr, bSuccess).Ticks(), Utc(2025, 1, 2, 1, 30).Ticks());
    EXPECT_FALSE(bSuccess);
}

TEST(TimeUtil, FileTimesRoundTripAndKeepTheirSentinels)
{
    // File times count steps of 100 ns from 1 January 1601 UTC. From there to 1970 are 134,774
    // days of 864,000,000,000 steps each, which gives this number.
    const std::int64_t unixEpochFileTime = 116'444'736'000'000'000;
    EXPECT_EQ(TimeUtil::ToMSDotNetFileTime(Utc(1970, 1, 1)), unixEpochFileTime);
    EXPECT_EQ(TimeUtil::FromMSDotNetFileTime(unixEpochFileTime), Utc(1970, 1, 1));
    EXPECT_EQ(TimeUtil::FromMSDotNetFileTime(unixEpochFileTime).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimeUtil::ToMSDotNetFileTime(DateTime::MinValue()), 0);
    // 1500 lies before 1601 and would be negative, so it becomes 0, the same value as for
    // MinValue.
    EXPECT_EQ(TimeUtil::ToMSDotNetFileTime(Utc(1500, 1, 1)), 0);
    // Zero means no time here, so it does not come back as 1 January 1601.
    EXPECT_EQ(TimeUtil::FromMSDotNetFileTime(0), DateTime::MinValue());
    EXPECT_EQ(TimeUtil::FromMSDotNetFileTime(-5), DateTime::MinValue());
    // About 29,000 years after 1601, beyond the calendar: this gives MinValue, whereas oversized
    // day offsets clamp to MaxValue.
    EXPECT_EQ(TimeUtil::FromMSDotNetFileTime(INT64_MAX), DateTime::MinValue());
}
} // namespace
