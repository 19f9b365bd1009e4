/*
 * Checks the two logs that time-based clauses rely on. RuleLog keeps the moment each rule first
 * held and measures against a static "now" that all rule logs share; it changes at most once per
 * frame, so the tests call Step and then UpdateCachedUTCNow before expecting a new time. PopupLog
 * has no such cache and works out elapsed time on each call.
 */
#include "ads/livetuning/RuleLog.h"

#include "ads/livetuning/PopupLog.h"
#include "tests/ads/livetuning/RuleTestSupport.h"

#include <gtest/gtest.h>

using namespace Brisko::Services::Rules;
using engine::TimeSpan;

namespace
{
class RuleLogFrames : public test::rules::RuleEngineFixture
{
};
} // namespace

TEST_F(RuleLogFrames, KeepsTheFirstTimeARuleHeld)
{
    test::rules::FakeClock clock;
    RuleLog log;
    log.SetTimeProvider(&clock);

    Step();
    log.UpdateCachedUTCNow();
    const engine::DateTime first = clock.m_now;
    EXPECT_TRUE(log.LogRuleIsTrue("A"));

    clock.Advance(TimeSpan(0, 0, 5, 0));
    Step();
    log.UpdateCachedUTCNow();
    // False means that an entry already existed. Its first date must survive, or the elapsed time
    // below would be zero and not five minutes.
    EXPECT_FALSE(log.LogRuleIsTrue("A"));
    EXPECT_EQ(log.GetIfExists("A")->m_tDateFirstTrue, first);
    EXPECT_EQ(log.TimeSinceRuleWasFirstTrue("A"), TimeSpan(0, 0, 5, 0));
    EXPECT_EQ(log.TimeSinceRuleWasFirstTrue("B"), TimeSpan::MaxValue());

    log.RemoveRuleHistory("A");
    // "B" was never logged, so removing it has to be a no-op.
    log.RemoveRuleHistory("B");
    EXPECT_FALSE(log.WasRuleEverTrue("A"));
    EXPECT_EQ(log.GetIfExists("A"), nullptr);
}

// The first log to update in a frame decides the time for the others. The second log's clock is a
// day ahead, yet its call changes nothing until the next Step.
TEST_F(RuleLogFrames, AllLogsShareOneNowPerFrame)
{
    test::rules::FakeClock early;
    test::rules::FakeClock late;
    late.Advance(TimeSpan(1, 0, 0, 0));
    RuleLog first;
    first.SetTimeProvider(&early);
    RuleLog second;
    second.SetTimeProvider(&late);

    Step();
    first.UpdateCachedUTCNow();
    second.UpdateCachedUTCNow();
    EXPECT_EQ(RuleLog::GetCachedUTCNow(), early.m_now);

    Step();
    second.UpdateCachedUTCNow();
    EXPECT_EQ(RuleLog::GetCachedUTCNow(), late.m_now);
}

TEST_F(RuleLogFrames, WithoutAValidClockUsesTheDeviceTime)
{
    test::rules::FakeClock invalid;
    invalid.m_bValid = false;

    RuleLog log;
    Step();
    log.UpdateCachedUTCNow();
    EXPECT_EQ(RuleLog::GetCachedUTCNow(), m_runner.deviceClock().UtcNow());

    // This clock still carries a date, but IsValid() is false, so the date must be ignored.
    log.SetTimeProvider(&invalid);
    // Moves the device time on, so that a value left over from the previous frame would fail the
    // comparison.
    m_runner.deviceClock().AdvanceSeconds(60.0);
    Step();
    log.UpdateCachedUTCNow();
    EXPECT_EQ(RuleLog::GetCachedUTCNow(), m_runner.deviceClock().UtcNow());
    EXPECT_NE(RuleLog::GetCachedUTCNow(), invalid.m_now);
}

TEST_F(RuleLogFrames, PopupLogAnswersCountsAndFreshElapsedTimes)
{
    test::rules::FakeClock clock;
    test::rules::RecordingPopupLog log;
    log.SetTimeProvider(&clock);
    log.Record("Welcome", 2, clock.m_now - TimeSpan(0, 3, 0, 0));

    EXPECT_EQ(log.NumberOfTimesShown("Welcome"), 2);
    EXPECT_EQ(log.NumberOfTimesShown("Store"), 0);
    EXPECT_EQ(log.TimeSinceLastShown("Welcome"), TimeSpan(0, 3, 0, 0));
    clock.Advance(TimeSpan(0, 0, 0, 1)); // no frame needed: every call reads the clock
    EXPECT_EQ(log.TimeSinceLastShown("Welcome"), TimeSpan(0, 3, 0, 1));
    EXPECT_EQ(log.TimeSinceLastShown("Store"), TimeSpan::MaxValue());

    // Without a clock: the device's time.
    test::rules::RecordingPopupLog deviceLog;
    deviceLog.Record("Welcome", 1, m_runner.deviceClock().UtcNow() - TimeSpan(0, 1, 0, 0));
    EXPECT_EQ(deviceLog.TimeSinceLastShown("Welcome"), TimeSpan(0, 1, 0, 0));
}
