/*
 * Exercises the stat managers against a settable clock: the daily reset at local midnight, where
 * the old value is saved, text stats, timestamps without a valid time provider, and the published
 * instance. The daily tests share a fixture that pins the time zone nine hours ahead of UTC, so
 * local midnight falls at 15:00 UTC. An expiry pass runs at most once per frame, so a test moves
 * the clock or an entry's date, calls Step for a new frame, and then starts the pass with
 * CheckCache or by reading a stat that does not exist.
 */
#include "ads/livetuning/StatManager.h"

#include "ads/livetuning/QuellmoorStatManager.h"
#include "engine/device/SystemInfo.h"
#include "tests/ads/livetuning/RuleTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Brisko::Services::Rules;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace
{
// Pins the process time zone for one test and restores the previous one.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* i_tz)
    {
        // The value is copied into a string before setenv runs, because the pointer from getenv
        // may not survive a change to the environment.
        if (const char* previous = std::getenv("TZ"))
        {
            m_previous = previous;
        }
        setenv("TZ", i_tz, 1);
        // The C library caches the zone, so tzset must follow each change of TZ for local time
        // conversions to see it.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and an empty one are different states, so the optional keeps them apart:
        // empty is written back, unset is removed again.
        if (m_previous)
        {
            setenv("TZ", m_previous->c_str(), 1);
        }
        else
        {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

// Builds a UTC time in March 2026. The result is dereferenced unchecked, so the day, hour and
// minute must form a real date.
DateTime Utc(int i_day, int i_hour, int i_minute)
{
    return *DateTime::FromComponents(2026, 3, i_day, i_hour, i_minute, 0, 0, DateTimeKind::Utc);
}

class StatManagerDays : public test::rules::RuleEngineFixture
{
protected:
    StatManagerDays()
    {
        m_clock.m_now = Utc(14, 14, 50); // 23:50 on the 14th in UTC+9
        m_stats.SetTimeProvider(&m_clock);
    }

    // A daily stat worth i_value, last changed now, that saves its old value on reset.
    InternalStatEntry& AddDailyStat(int i_value)
    {
        m_stats.SetIntStat("DailyWins", i_value);
        // SetIntStat has already created the entry and stamped it with the clock, so this finds
        // that entry and only adds the reset settings.
        InternalStatEntry& entry = m_stats.GetOrAdd("DailyWins");
        entry.m_bResetOnExpiry = true;
        entry.m_sStatNameToSaveToOnReset = "YesterdayWins";
        return entry;
    }

    // POSIX zone strings count hours west of Greenwich, so the minus sign means UTC+9: 14:50 UTC
    // reads as 23:50 local.
    ScopedTimeZone m_timeZone{"XYZ-9"};
    // Declared before m_stats, which holds a pointer to it, so the clock is destroyed after the
    // manager.
    test::rules::FakeClock m_clock;
    Quellmoor::Services::Rules::QuellmoorStatManager m_stats;
};
} // namespace

TEST_F(StatManagerDays, ResetsDailyStatsAtLocalMidnightFromTheNextExpiryPass)
{
    AddDailyStat(4);
    Step();
    EXPECT_EQ(m_stats.GetStringStat("Platform"), "ANDROID"); // expiry pass before midnight: nothing to do

    m_clock.m_now = Utc(14, 15, 10);             // 00:10 on the 15th, local
    EXPECT_EQ(m_stats.GetIntStat("Missing"), 0); // same frame: the pass already ran
    EXPECT_EQ(m_stats.GetIntStat("DailyWins"), 4);

    Step();
    EXPECT_EQ(m_stats.GetIntStat("DailyWins"), 4); // reading a stat that exists runs no pass
    // Looking up a missing stat starts the pass of this new frame. It resets DailyWins from 4 to 0
    // and saves the 4 in YesterdayWins.
    EXPECT_EQ(m_stats.GetIntStat("Missing"), 0);
    EXPECT_EQ(m_stats.GetIntStat("DailyWins"), 0);
    EXPECT_EQ(m_stats.GetIntStat("YesterdayWins"), 4);
    EXPECT_EQ(m_stats.GetOrAdd("DailyWins").m_tDateLastChanged, m_clock.m_now);

    // The reset stamped it with today: later passes leave it alone.
    m_stats.SetIntStat("DailyWins", 2);
    Step();
    m_stats.CheckCache();
    EXPECT_EQ(m_stats.GetIntStat("DailyWins"), 2);
}

TEST_F(StatManagerDays, OnlyAChangeBeforeTheExpiryMomentExpires)
{
    // 15:00 UTC on the 13th is 00:00 on the 14th in the pinned zone, the last midnight before the
    // fixture's 23:50.
    const DateTime localMidnight = Utc(13, 15, 0);
    InternalStatEntry& entry = AddDailyStat(5);
    // With no name to save to, a reset drops the old value, which is why YesterdayWins still reads
    // 0 at the end.
    entry.m_sStatNameToSaveToOnReset.clear();

    // The comparison is strict: a change made exactly at midnight belongs to the new day and
    // survives the pass.
    entry.m_tDateLastChanged = localMidnight;
    Step();
    m_stats.CheckCache();
    EXPECT_EQ(m_stats.GetIntStat("DailyWins"), 5);

    entry.m_tDateLastChanged = localMidnight - TimeSpan(1);
    Step();
    m_stats.CheckCache();
    EXPECT_EQ(m_stats.GetIntStat("DailyWins"), 0);
    EXPECT_EQ(m_stats.GetIntStat("YesterdayWins"), 0);
}

// With a rule manager published, the old value goes to the stat manager it got from its logs
// object, not to the one being reset.
TEST_F(StatManagerDays, ResetSavesIntoThePublishedRuleManagersStats)
{
    test::rules::TrackingLogs logs(m_clock);
    test::rules::TrackingRuleManager manager(&logs);
    RuleManager::SetInstance(&manager);
    test::rules::InitFromXml(manager, "<RulesDatabase><Rules/></RulesDatabase>");
    InternalStatEntry& entry = AddDailyStat(6);
    entry.m_tDateLastChanged = Utc(1, 0, 0);

    Step();
    m_stats.CheckCache();

    EXPECT_EQ(m_stats.GetIntStat("DailyWins"), 0);
    EXPECT_EQ(logs.m_statManager.GetIntStat("YesterdayWins"), 6);
    EXPECT_EQ(m_stats.GetIntStat("YesterdayWins"), 0);
    // The manager is a local object, so it is unpublished before it goes out of scope.
    RuleManager::SetInstance(nullptr);
}

TEST_F(StatManagerDays, TextStatsDescribeTheDevice)
{
    engine::SystemInfo::SetRegionIso3("NZL");
    engine::SystemInfo::SetLanguage(engine::SystemLanguage::ChineseTraditional);
    EXPECT_EQ(m_stats.GetStringStat("Platform"), "ANDROID");
    EXPECT_EQ(m_stats.GetStringStat("Region"), "NZL");
    EXPECT_EQ(m_stats.GetStringStat("SystemLanguage"), "ChineseTraditional");
    // Region and language are global state, so they are put back for the tests that follow.
    engine::SystemInfo::ResetToDefaults();
    // Stat names are case-sensitive, and an unknown text stat reads as an empty string.
    EXPECT_EQ(m_stats.GetStringStat("platform"), "");
    EXPECT_EQ(m_stats.GetStringStat("Level"), "");
}

// Covers both ways to lack a time: A is set with no provider at all, B and C are stamped while the
// provider reports itself invalid.
TEST(StatManager, WithoutAClockStampsStatsWithTheDeviceTime)
{
    engine::backend::HeadlessRunner runner;
    const DateTime deviceNow = Utc(20, 8, 0);
    runner.deviceClock().SetUtcNow(deviceNow);
    test::rules::FakeClock invalid;
    invalid.m_bValid = false;

    StatManager stats;
    stats.SetIntStat("A", 1);
    stats.SetTimeProvider(&invalid);
    stats.SetIntStat("B", 2);

    EXPECT_EQ(stats.GetOrAdd("A").m_tDateLastChanged, deviceNow);
    EXPECT_EQ(stats.GetOrAdd("B").m_tDateLastChanged, deviceNow);
    EXPECT_EQ(stats.GetOrAdd("C").m_tDateLastChanged, deviceNow);
    EXPECT_EQ(stats.GetIntStat("B"), 2);
}

TEST(StatManager, PublishesAndUnpublishes)
{
    engine::backend::HeadlessRunner runner;
    {
        StatManager stats;
        StatManager::SetInstance(&stats);
        EXPECT_EQ(StatManager::GetInstance(), &stats);
    }
    // Destroying the published manager clears the instance, so no dangling pointer stays behind.
    EXPECT_EQ(StatManager::GetInstance(), nullptr);
}
