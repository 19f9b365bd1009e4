/*
 * Takes one stopwatch through start, stop, restart and reset, checking that stopped time stays
 * fixed and that Reset also stops it.
 */
#include "engine/time/Stopwatch.h"

#include <gtest/gtest.h>

namespace
{
TEST(Stopwatch, AccumulatesOnlyWhileRunning)
{
    engine::Stopwatch stopwatch;
    EXPECT_FALSE(stopwatch.IsRunning());
    EXPECT_EQ(stopwatch.Elapsed().count(), 0);

    stopwatch.Start();
    stopwatch.Stop();
    const auto firstInterval = stopwatch.Elapsed();
    EXPECT_EQ(stopwatch.Elapsed(), firstInterval); // frozen while stopped

    stopwatch.Start();
    // Not a strict comparison, as the clock may not have ticked since Start.
    EXPECT_GE(stopwatch.Elapsed(), firstInterval);
    stopwatch.Restart();
    EXPECT_TRUE(stopwatch.IsRunning());
    stopwatch.Reset();
    EXPECT_FALSE(stopwatch.IsRunning());
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 0);
}
} // namespace
