/*
 * Runs short simulations on a fresh data folder with a recorder attached and checks the report it
 * fills: when levels were first reached, how long play was stuck or waiting, the optional trace
 * and the formatted text. One helper does the run, and the tests differ only in whether they ask
 * for a trace span.
 */
#include "game/sim/PaceRecorder.h"

#include "engine/object/GameObject.h"
#include "game/sim/Simulation.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
// The report is shared between this function and the start callback, so it stays alive for as long
// as the recorder may write to it, and a copy is returned. Leaving both trace bounds at
// kNotReached records no trace. At 0.25 seconds a frame, 300 seconds take 1200 frames.
PaceReport RecordFresh(double i_dSeconds, double i_dTraceFrom = PaceReport::kNotReached,
                       double i_dTraceTo = PaceReport::kNotReached)
{
    test::TempDataFolder folder;
    auto report = std::make_shared<PaceReport>();
    report->m_dTraceFrom = i_dTraceFrom;
    report->m_dTraceTo = i_dTraceTo;
    SimulationSettings settings;
    settings.m_dGameSeconds = i_dSeconds;
    settings.m_fFrame = 0.25f;
    settings.m_onCoreStarted = [report]
    { engine::GameObject::Create("PaceRecorder").AddComponent<PaceRecorder>().SetReport(report); };
    EXPECT_TRUE(RunSimulation(settings).has_value());
    return *report;
}
} // namespace

TEST(PaceRecorder, RecordsWhenEachLevelWasFirstReachedInOrder)
{
    const PaceReport report = RecordFresh(300.0);
    EXPECT_NEAR(report.m_dPlayed, 300.0, 0.5);
    ASSERT_EQ(report.m_dishReached.size(), 40u);
    ASSERT_EQ(report.m_tileReached.size(), 36u);
    EXPECT_LE(report.m_tileReached[1], PaceRecorder::kSampleSeconds);
    // The spawned dish, its first merges and a level-up or two within five minutes, each no sooner than the one
    // below; the levels above the highest are not reached.
    ASSERT_GE(report.m_dishReached[6], 0.0);
    ASSERT_GE(report.m_tileReached[2], 0.0);
    for (std::size_t level = 1; level < report.m_dishReached.size(); ++level)
    {
        // A time of 0 or more means the level was reached. The others are skipped, as they have no
        // time to compare.
        if (report.m_dishReached[level] >= 0.0)
        {
            EXPECT_GE(report.m_dishReached[level], report.m_dishReached[level - 1]) << level;
            EXPECT_GT(report.m_dishExperience[level], 0) << level;
        }
    }
    EXPECT_EQ(report.m_dishReached[39], PaceReport::kNotReached);
    EXPECT_LT(report.m_dLongestStuck, 60.0);
    EXPECT_LE(report.m_dWaitingForGold, report.m_dPlayed);
    EXPECT_TRUE(report.m_trace.empty());

    const std::string text = FormatPaceReport(report);
    EXPECT_NE(text.find("dish levels"), std::string::npos);
    EXPECT_NE(text.find("  39  not reached"), std::string::npos);
    EXPECT_NE(text.find("played                0:05:00"), std::string::npos);
}

TEST(PaceRecorder, TracesPurchasesLevelsAndTheWalletWithinItsSpanOnly)
{
    const PaceReport report = RecordFresh(300.0, 120.0, 240.0);
    ASSERT_FALSE(report.m_trace.empty());
    bool bought = false;
    // The first seven characters are the time as h:mm:ss. With fixed width, comparing the strings
    // compares the times, so the span from 120 to 240 seconds becomes "0:02:00" up to, but not
    // including, "0:04:00".
    std::string previous = "0:02:00";
    for (const std::string& line : report.m_trace)
    {
        const std::string at = line.substr(0, 7);
        EXPECT_GE(at, previous) << line;
        EXPECT_LT(at, "0:04:00") << line;
        previous = at;
        bought = bought || line.find("  buy ") != std::string::npos;
    }
    EXPECT_TRUE(bought);
    // Between events, a line every kTraceEvery seconds.
    EXPECT_GE(report.m_trace.size(), static_cast<std::size_t>(120.0 / PaceReport::kTraceEvery));
    EXPECT_NE(FormatPaceReport(report).find("trace (h:mm:ss"), std::string::npos);
}
