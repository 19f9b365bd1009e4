/*
 * Steps a one-second countdown through its states: off, running, triggered, and reset to the start
 * value.
 */
#include "core/time/CountDownTimer.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Toolbox::TimeUtils::CountDownTimer;

TEST(CountDownTimer, TriggersAndSwitchesOffAtZeroUntilReset)
{
    CountDownTimer timer(1.0f);
    timer.Process(5.0f);
    EXPECT_FALSE(timer.IsTriggered()) << "an off timer does not count";
    EXPECT_FLOAT_EQ(timer.GetSeconds(), 1.0f);

    timer.SwitchTimerOn();
    timer.Process(0.6f);
    EXPECT_FALSE(timer.IsTriggered());
    timer.Process(0.4f);
    EXPECT_TRUE(timer.IsTriggered());
    EXPECT_FALSE(timer.IsTimerOn());
    // 1.0 - 0.6 - 0.4 need not be exactly zero in float, so a tiny remainder is allowed.
    EXPECT_LE(timer.GetSeconds(), 1e-6f);

    timer.SwitchTimerOn();
    timer.Process(0.1f);
    EXPECT_TRUE(timer.IsTriggered()) << "stays triggered";
    // Switched on again, the timer counts on from about zero to -0.1.
    EXPECT_LT(timer.GetSeconds(), 0.0f);

    timer.Reset();
    EXPECT_FALSE(timer.IsTriggered());
    EXPECT_FALSE(timer.IsTimerOn());
    EXPECT_FLOAT_EQ(timer.GetSeconds(), 1.0f);
}
} // namespace
