/*
 * Drives GenericTimer by hand, passing elapsed seconds to Process and reading the trigger, the
 * on/off state and the tick count afterwards. A timer is started with a tick duration or a
 * frequency, then a time limit and a tick limit, where the tests pass -1 to run without that
 * limit. Triggers last until the next Process call, so they must be read between calls.
 */
#include "core/toolbox/timeutils/GenericTimer.h"

#include <gtest/gtest.h>

using Brisko::Toolbox::TimeUtils::GenericTimer;

TEST(GenericTimer, TicksOnceThresholdReachedAndClearsTriggerNextCall)
{
    GenericTimer timer;
    timer.StartTimer_WithTickDelay(2.0f, -1.0f, -1);

    // Three calls add up to 1.5 s, short of 2. The fourth lands exactly on 2.0, which is enough to
    // tick.
    for (int call = 1; call <= 3; ++call)
    {
        timer.Process(0.5f);
        EXPECT_FALSE(timer.IsTriggered()) << "call " << call;
    }
    timer.Process(0.5f);
    EXPECT_TRUE(timer.IsTriggered());
    EXPECT_EQ(timer.GetTicksSoFar(), 1);
    timer.Process(0.5f);
    EXPECT_FALSE(timer.IsTriggered());
    EXPECT_TRUE(timer.IsTimerOn());
}

TEST(GenericTimer, AtMostOneTickPerCallAndExcessDropped)
{
    GenericTimer timer;
    timer.StartTimer_WithTickDelay(2.0f, -1.0f, -1);
    // Ten seconds would hold five ticks of 2 s, but one is counted and the other 8 s are not
    // carried over.
    timer.Process(10.0f);
    EXPECT_EQ(timer.GetTicksSoFar(), 1);
    EXPECT_FLOAT_EQ(timer.SecondsSinceLastTick(), 0.0f);
}

TEST(GenericTimer, UnstartedOrResetTimerNeverTicks)
{
    GenericTimer timer;
    // Switching on is not starting: without a tick duration, no amount of time makes a tick.
    timer.SwitchTimerOn();
    timer.Process(1.0e30f);
    EXPECT_FALSE(timer.IsTriggered());

    timer.StartTimer_WithTickDelay(1.0f, -1.0f, 1);
    timer.Process(0.5f);
    timer.Reset();
    EXPECT_FALSE(timer.IsTimerOn());
    EXPECT_FLOAT_EQ(timer.SecondsSinceLastTick(), 0.0f);
    // Reset has dropped the duration of 1 s as well as the elapsed time, so switching on again
    // cannot tick.
    timer.SwitchTimerOn();
    timer.Process(1.0e30f);
    EXPECT_FALSE(timer.IsTriggered());
    EXPECT_EQ(timer.GetTicksSoFar(), 0);
}

TEST(GenericTimer, TickLimitSwitchesOffAndStaysReachedWithoutReset)
{
    GenericTimer timer;
    timer.StartTimer_WithTickDelay(1.0f, -1.0f, 1);
    timer.Process(1.0f);
    // The last allowed tick is still reported in the call that switches the timer off.
    EXPECT_TRUE(timer.IsTriggered());
    EXPECT_FALSE(timer.IsTimerOn());

    // Restarting keeps the tick count at the limit, so the next call switches off again.
    timer.StartTimer_WithTickDelay(1.0f, -1.0f, 1);
    timer.Process(0.1f);
    EXPECT_FALSE(timer.IsTriggered());
    EXPECT_FALSE(timer.IsTimerOn());

    // Processing a switched-off timer clears a previous trigger.
    GenericTimer other;
    other.StartTimer_WithTickDelay(1.0f, -1.0f, -1);
    other.Process(1.0f);
    other.SwitchTimerOff();
    other.Process(1.0f);
    EXPECT_FALSE(other.IsTriggered());
    EXPECT_EQ(other.GetTicksSoFar(), 1);
}

TEST(GenericTimer, TimeLimitCountsFromLastTick)
{
    // Limit shorter than the tick duration fires before the first tick.
    GenericTimer early;
    early.StartTimer_WithTickDelay(5.0f, 2.0f, -1);
    early.Process(1.0f);
    EXPECT_TRUE(early.IsTimerOn());
    // The total reaches the 2 s limit before the 5 s tick, so the timer stops with no tick.
    early.Process(1.0f);
    EXPECT_FALSE(early.IsTimerOn());
    EXPECT_EQ(early.GetTicksSoFar(), 0);

    // Limit longer than the tick duration never fires.
    GenericTimer never;
    // A tick each second restarts the count, so it never gets to 2 s.
    never.StartTimer_WithTickDelay(1.0f, 2.0f, -1);
    for (int i = 0; i < 10; ++i)
    {
        never.Process(1.0f);
    }
    EXPECT_TRUE(never.IsTimerOn());
    EXPECT_EQ(never.GetTicksSoFar(), 10);
}

TEST(GenericTimer, FrequencyAndSecondsLeft)
{
    GenericTimer timer;
    timer.StartTimer_WithFrequency(1.0f / 60.0f, -1.0f, -1);
    // One tick in 60 s: 45 s gone leaves 15.
    timer.Process(45.0f);
    EXPECT_FLOAT_EQ(timer.SecondsLeftSinceLastTick(), 15.0f);
    // Four ticks a second means 0.25 s per tick. The 45 s already gathered exceed that, so a call
    // with no time ticks at once.
    timer.SetFrequency(4.0f);
    timer.Process(0.0f);
    EXPECT_TRUE(timer.IsTriggered());
}
