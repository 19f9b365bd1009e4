/*
 * Checks that equal seeds give equal integer sequences, and where the integer and float ranges
 * begin and end.
 */
#include "engine/time/Random.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

TEST(Random, TheSameSeedGivesTheSameSequenceWithinTheHalfOpenRange)
{
    engine::RandomSource a(42);
    engine::RandomSource b(42);
    const struct
    {
        int m_min;
        int m_max;
    } ranges[] = {{0, 999}, {0, 100}, {5, 9}, {4, 10}, {-3, 3}};

    for (const auto& range : ranges)
    {
        // Both sources run on from one range to the next without reseeding, so they must take the
        // same number of draws. The flag starts afresh to show that the lower bound is reachable
        // in this range.
        bool sawMin = false;
        for (int i = 0; i < 2000; ++i)
        {
            const int value = a.Range(range.m_min, range.m_max);
            ASSERT_EQ(value, b.Range(range.m_min, range.m_max));
            ASSERT_GE(value, range.m_min);
            ASSERT_LT(value, range.m_max);
            sawMin = sawMin || value == range.m_min;
        }
        EXPECT_TRUE(sawMin);
    }
}

TEST(Random, AnEmptyRangeGivesItsMinimum)
{
    engine::RandomSource random(1);
    EXPECT_EQ(random.Range(7, 7), 7);
    // A maximum below the minimum counts as empty too.
    EXPECT_EQ(random.Range(7, 3), 7);
}

TEST(Random, FloatRangeIsInclusive)
{
    engine::RandomSource random(3);
    for (int i = 0; i < 1000; ++i)
    {
        const float value = random.Range(1.0f, 2.0f);
        ASSERT_GE(value, 1.0f);
        ASSERT_LE(value, 2.0f);
    }
}

} // namespace
