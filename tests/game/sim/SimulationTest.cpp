#include "game/sim/Simulation.h"

#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{
std::optional<SimulationSummary> RunFresh(const SimulationSettings& i_settings)
{
    test::TempDataFolder folder;
    return RunSimulation(i_settings);
}

int Dishes(const SimulationSummary& i_summary)
{
    return static_cast<int>(
        std::count_if(i_summary.m_board.begin(), i_summary.m_board.end(), [](int i_cell) { return i_cell >= 0; }));
}
} // namespace

// Five minutes here (an hour takes over half a minute under the sanitizers); the release binary is
// checked for an hour by running it twice.
TEST(Simulation, SameSeedEndsOnTheSameBoard)
{
    SimulationSettings settings;
    settings.m_seed = 7;
    settings.m_dGameSeconds = 300.0;
    const auto first = RunFresh(settings);
    const auto second = RunFresh(settings);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*first, *second) << FormatSummary(*first) << "\n" << FormatSummary(*second);

    // The player got somewhere: level-ups closed into unlocked tiles, merges past the spawned level,
    // purchases.
    EXPECT_NEAR(first->m_dGameSeconds, 300.0, 0.01);
    // The first part of the tutorial is played through before anything else.
    ASSERT_GE(first->m_tutorialSteps.size(), 6u);
    EXPECT_EQ(std::vector(first->m_tutorialSteps.begin(), first->m_tutorialSteps.begin() + 6),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GT(first->m_iTileLevel, 1) << FormatSummary(*first);
    EXPECT_GT(std::count_if(first->m_board.begin(), first->m_board.end(), [](int i_cell) { return i_cell != -2; }), 6);
    EXPECT_GT(first->m_iHighestDish, 5);
    EXPECT_GT(first->m_iDishesBought, 0);
    EXPECT_GT(Dishes(*first), 0);
}

TEST(Simulation, ContinuesOnASavedDataFolder)
{
    test::TempDataFolder folder;
    SimulationSettings settings;
    settings.m_dGameSeconds = 120.0;
    const auto first = RunSimulation(settings);
    ASSERT_TRUE(first.has_value());
    ASSERT_GT(Dishes(*first), 0);

    // A zero-length run on the saved folder shows the board and progress the first one ended with.
    settings.m_dGameSeconds = 0.0;
    const auto again = RunSimulation(settings);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->m_board, first->m_board);
    EXPECT_EQ(again->m_covered, first->m_covered);
    EXPECT_EQ(again->m_iTileLevel, first->m_iTileLevel);
    EXPECT_EQ(again->m_iHighestDish, first->m_iHighestDish);
    EXPECT_EQ(again->m_sGold, first->m_sGold);
    EXPECT_EQ(again->m_iDishesBought, 0);
}

TEST(Simulation, RefusesABadSpan)
{
    test::TempDataFolder folder;
    struct Case
    {
        float m_fFrame;
        double m_dSeconds;
    };
    // A frame longer than the engine's longest one would play less game time than asked.
    for (const Case& c : {Case{0.0f, 10.0}, Case{-0.1f, 10.0}, Case{0.5f, 10.0}, Case{0.1f, -1.0}})
    {
        SimulationSettings settings;
        settings.m_fFrame = c.m_fFrame;
        settings.m_dGameSeconds = c.m_dSeconds;
        EXPECT_FALSE(RunSimulation(settings).has_value()) << c.m_fFrame << " " << c.m_dSeconds;
    }
    SimulationSettings longest;
    longest.m_fFrame = 1.0f / 3.0f;
    longest.m_dGameSeconds = 10.0;
    const auto summary = RunSimulation(longest);
    ASSERT_TRUE(summary.has_value());
    EXPECT_NEAR(summary->m_dGameSeconds, 10.0, 0.01);
}
