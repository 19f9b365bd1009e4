/*
 * Checks dates and time spans that are stored as counts of 100-nanosecond ticks. Calendar parts,
 * binary data and text are converted to ticks and back, with edge values at both ends of the
 * range. Constructors and parsers that can fail return an empty optional, while arithmetic that
 * would leave the range stops at its limit.
 */
#include "engine/time/DateTime.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine
{
namespace
{

TEST(DateTime, ComponentsRoundTripAcrossCalendarEdges)
{
    struct Case
    {
        int year, month, day, hour, minute, second, millisecond;
        std::int64_t ticks;
    };
    // The rows cover the first tick, the Unix epoch, a leap day in a century year divisible by
    // 400, and the last millisecond. A millisecond has 10,000 ticks, so the last one starts 9,999
    // ticks before the maximum.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 2, 29, 12, 30, 45, 500, 630'874'242'455'000'000},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9'999},
    };
    for (const Case& c : cases)
    {
        const auto date = DateTime::FromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->Ticks(), c.ticks);
        EXPECT_EQ(date->Year(), c.year);
        EXPECT_EQ(date->Month(), c.month);
        EXPECT_EQ(date->Day(), c.day);
        EXPECT_EQ(date->Hour(), c.hour);
        EXPECT_EQ(date->Minute(), c.minute);
        EXPECT_EQ(date->Second(), c.second);
        EXPECT_EQ(date->Millisecond(), c.millisecond);
    }
    // 2001 is no leap year, and years begin at 1, so both dates are refused and not moved to a
    // neighbouring day.
    EXPECT_FALSE(DateTime::FromComponents(2001, 2, 29).has_value());
    EXPECT_FALSE(DateTime::FromComponents(0, 1, 1).has_value());
    EXPECT_EQ(DateTime::FromComponents(2024, 3, 10)->DayOfWeek(), DayOfWeek::Sunday);
}

TEST(DateTime, BinaryDataCarriesKindAndRejectsBadBits)
{
    const DateTime utc = DateTime::UnixEpoch();
    const auto back = DateTime::FromBinaryData(utc.ToBinaryData());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), utc.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    // Sets the two top bits over a tick count of zero. Zero ticks are valid, so the refusal is due
    // to the bits above them. The next line does the reverse: it leaves those bits clear and
    // exceeds the tick range by one.
    EXPECT_FALSE(DateTime::FromBinaryData(static_cast<std::int64_t>(3ull << 62)).has_value());
    EXPECT_FALSE(DateTime::FromBinaryData(DateTime::MaxTicks + 1).has_value());
}

TEST(DateTime, ArithmeticClampsInsteadOfOverflowing)
{
    EXPECT_EQ(DateTime::MaxValue().AddDays(1).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1).Ticks(), 0);
    EXPECT_EQ((TimeSpan::MaxValue() + TimeSpan(1)).Ticks(), INT64_MAX);
    EXPECT_EQ((TimeSpan::MinValue() - TimeSpan(1)).Ticks(), INT64_MIN);
    // The smallest 64-bit value has no positive counterpart, so plain negation would overflow; the
    // result is the largest value.
    EXPECT_EQ((-TimeSpan::MinValue()).Ticks(), INT64_MAX);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks(), INT64_MAX);
}

TEST(DateTime, AddingSecondsKeepsTheNearestMillisecond)
{
    struct Case
    {
        double m_seconds;
        std::int64_t m_milliseconds;
    };
    // Seconds are rounded to whole milliseconds, with halves going away from zero: 0.0015 s is 1.5
    // ms and gives 2, -0.0015 gives -2, and 1.4999 ms gives 1.
    const Case cases[] = {{0.0015, 2}, {-0.0015, -2}, {0.0014999, 1}, {0.0004, 0}, {1.25, 1250}, {30.0015, 30002}};
    const DateTime start = DateTime::UnixEpoch();
    for (const Case& c : cases)
    {
        EXPECT_EQ((start.AddSeconds(c.m_seconds) - start).Ticks(), c.m_milliseconds * TimeSpan::TicksPerMillisecond)
            << c.m_seconds;
    }
    EXPECT_EQ(start.AddSeconds(1e300), DateTime::MaxValue());
    // NaN can't be rounded or clamped to a meaningful amount, so the date stays as it was.
    EXPECT_EQ(start.AddSeconds(std::nan("")), start);
}

TEST(DateTime, FormatsAndParsesTheExactForm)
{
    const auto date = DateTime::FromComponents(2026, 7, 4, 9, 5, 3, 42);
    EXPECT_EQ(date->ToString(), "2026-07-04 09:05:03");
    EXPECT_EQ(date->ToString("yyyy-MM-dd HH:mm:ss.fff"), "2026-07-04 09:05:03.042");
    // Single letters write numbers without padding, yy keeps two digits of the year, h counts in
    // 12 hours, and quoted text is copied as it stands.
    EXPECT_EQ(date->ToString("d/M/yy 'at' h tt"), "4/7/26 at 9 AM");

    const auto parsed = DateTime::ParseExact("2026-07-04 09:05:03", DateTimeKind::Utc);
    ASSERT_TRUE(parsed.has_value());
    // The parsed form has no fraction, so the result is 42 ms earlier than the date it was written
    // from.
    EXPECT_EQ(parsed->Ticks(), date->Ticks() - 42 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
    // The form is exact: missing or extra characters, a two-digit year, hour 24 and days the month
    // doesn't have are refused.
    for (const char* bad : {"2026-07-04", "2026-13-01 00:00:00", "2026-02-30 00:00:00", "2026-07-04 24:00:00",
                            "2026-07-04 09:05:03x", "26-07-04 09:05:03"})
    {
        EXPECT_FALSE(DateTime::ParseExact(bad).has_value()) << bad;
    }
}

TEST(TimeSpan, ComponentsAndTextForms)
{
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // The fraction is written in ticks with seven digits, so 5 ms becomes 0050000. The day count
    // is set off by a point.
    EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
    // In a negative span the parts carry the sign too, so they still add up to the whole.
    EXPECT_EQ((-span).Hours(), -2);
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");

    struct Case
    {
        const char* text;
        std::optional<std::int64_t> ticks;
    };
    // Two parts are hours and minutes, a third adds seconds, and a bare number means days. Days
    // before a time need a point, so four parts joined by colons are refused. Hours end at 23 and
    // minutes at 59, and a day count too large for the tick range gives no value.
    const Case cases[] = {
        {"00:30", 30 * TimeSpan::TicksPerMinute},
        {"01:02:03", TimeSpan(0, 1, 2, 3).Ticks()},
        {"2.01:00:00.5", TimeSpan(2, 1, 0, 0, 500).Ticks()},
        {"-00:00:01", -TimeSpan::TicksPerSecond},
        {"3", 3 * TimeSpan::TicksPerDay},
        {"24:00", std::nullopt},
        {"00:60", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const auto parsed = TimeSpan::Parse(c.text);
        // Stops the test when only one side has a value, so the expected ticks are not read from
        // an empty optional.
        ASSERT_EQ(parsed.has_value(), c.ticks.has_value()) << c.text;
        if (parsed)
        {
            EXPECT_EQ(parsed->Ticks(), *c.ticks) << c.text;
        }
    }
}

} // namespace
} // namespace engine
