#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "game/presentation/CorePresentation.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The pace the shipped tables promise, predicted from the tables alone as resources/README.md ("Pace") derives
// it, so that a table edit that breaks the curve fails here without a long simulation.
namespace
{
// Seconds of play for a dish step per second of the price-over-income ratio (price of the item of level m - 4
// over one level-m dish's doubled output), measured with `skillet-sim --pace` on the first climb.
constexpr double kStepPerRatio = 15.0;
constexpr int kSpawnLevel = 4;
constexpr int kStoreLag = 4;
constexpr int kTopDish = 39;
constexpr int kTopTile = 35;
// Below this dish level the spawner, not gold, sets the pace: a prestige's bonus does not shorten it.
constexpr int kSpawnBoundDish = 10;
// The prestige advert's limit in one session (resources/adengagementstructure.xml).
constexpr int kPrestigeAdverts = 20;
constexpr double kHour = 3600.0;
// A return from away pays the welcome popup's most minutes of production, doubled by its advert.
constexpr double kReturnEarnings = 2.0 * CorePresentation::kWelcomeMaxMinutes * 60.0;

std::vector<nlohmann::json> Rows(const char* i_file, const char* i_member)
{
    const std::string text =
        engine::Files::ReadAllText(std::string(SKILLET_SOURCE_DIR) + "/resources/" + i_file).value_or("");
    const std::optional<nlohmann::json> table = engine::json::Parse(text);
    EXPECT_TRUE(table.has_value()) << i_file;
    return table ? table->at(i_member).get<std::vector<nlohmann::json>>() : std::vector<nlohmann::json>{};
}

// The shipped tables, indexed by level.
struct Tables
{
    Tables()
    {
        for (const nlohmann::json& row : Rows("GoldData.json", "levels"))
        {
            m_gold.push_back(std::stod(row.at("gold").get<std::string>()));
        }
        for (const nlohmann::json& row : Rows("StoreData.json", "store"))
        {
            m_price.push_back(std::stod(row.at("price").get<std::string>()));
            m_multiplier.push_back(row.at("multiplier").get<double>());
        }
        m_experience.push_back(0.0);
        for (const nlohmann::json& row : Rows("LevelData.json", "levels"))
        {
            m_experience.push_back(row.at("xp").get<double>());
        }
    }

    // Predicted seconds of play from dish level m to m + 1.
    double Step(int i_m) const
    {
        return kStepPerRatio * m_price.at(static_cast<std::size_t>(i_m - kStoreLag)) /
               (2.0 * m_gold.at(static_cast<std::size_t>(i_m)));
    }
    // Predicted seconds from a fresh board to dish level m, with production times the bonus.
    double Climb(int i_m, double i_dBonus = 1.0) const
    {
        double spawnBound = 0.0;
        double goldBound = 0.0;
        for (int level = kSpawnLevel; level < i_m; ++level)
        {
            (level < kSpawnBoundDish ? spawnBound : goldBound) += Step(level);
        }
        return spawnBound + goldBound / i_dBonus;
    }

    std::vector<double> m_gold;
    std::vector<double> m_price;
    std::vector<double> m_multiplier;
    std::vector<double> m_experience;
};

// What the climb from dish level m to m + 1 gathers: sixteen purchases of the item of level m - 4 (1 + 2 + ... +
// its level each) and the merges that take them to m + 1 (the new level each), half as much again, and from tile
// level 12 on 12% more per level (a run after prestiges buys far more than sixteen items per level).
double ClimbExperience(int i_tile)
{
    const int m = i_tile + kSpawnLevel;
    return 1.5 * std::pow(1.12, std::max(0, i_tile - 12)) * (8.0 * (m - 4) * (m - 3) + 16.0 * m - 33.0);
}

// When each dish level is first reached by a player who prestiges at every first chance, and the bonus of the run
// that reached it: each run climbs until its tile level (the dish level less four) reaches the prestige level,
// which rises by one per prestige done.
struct FirstReached
{
    std::vector<double> m_at = std::vector<double>(kTopDish + 1, -1.0);
    std::vector<double> m_bonus = std::vector<double>(kTopDish + 1, 1.0);
};

FirstReached FirstReachedWithPrestige(const Tables& i_tables)
{
    FirstReached reached;
    double start = 0.0;
    for (int done = 0;; ++done)
    {
        const double bonus = done == 0 ? 1.0 : static_cast<double>(CorePresentation::kPrestigeIncrease) * done;
        const bool last = done == kPrestigeAdverts;
        const int until =
            last ? kTopDish
                 : std::min(kTopDish, std::min(CorePresentation::kLevelToPrestige + done, kTopTile) + kSpawnLevel);
        for (int m = kSpawnLevel + 1; m <= until; ++m)
        {
            if (reached.m_at[static_cast<std::size_t>(m)] < 0.0)
            {
                reached.m_at[static_cast<std::size_t>(m)] = start + i_tables.Climb(m, bonus);
                reached.m_bonus[static_cast<std::size_t>(m)] = bonus;
            }
        }
        start += i_tables.Climb(until, bonus);
        if (last || reached.m_at[kTopDish] >= 0.0)
        {
            return reached;
        }
    }
}
} // namespace

TEST(PaceTables, EachDishLevelComesSlowerThanTheOneBeforeAfterQuickFirstSteps)
{
    const Tables tables;
    ASSERT_EQ(tables.m_gold.size(), static_cast<std::size_t>(kTopDish + 1));
    ASSERT_EQ(tables.m_price.size(), static_cast<std::size_t>(kTopDish + 1));
    for (int m = kSpawnLevel; m < kTopDish - 1; ++m)
    {
        EXPECT_GT(tables.Step(m + 1), tables.Step(m)) << m;
    }
    for (std::size_t level = 1; level < tables.m_multiplier.size(); ++level)
    {
        EXPECT_EQ(tables.m_multiplier[level], tables.m_multiplier[0]) << level;
    }
    EXPECT_GT(tables.m_multiplier[0], 1.0);
    EXPECT_LE(tables.Climb(kSpawnLevel + 1), 60.0);
    EXPECT_LE(tables.Climb(10), 15.0 * 60.0);
}

TEST(PaceTables, PrestigeAtEveryFirstChanceLeavesTheTopDishForDaysOfPlay)
{
    const Tables tables;
    const FirstReached reached = FirstReachedWithPrestige(tables);
    EXPECT_GE(reached.m_at[20], 3.0 * kHour);
    EXPECT_LE(reached.m_at[20], 8.0 * kHour);
    EXPECT_GE(reached.m_at[kTopDish], 60.0 * kHour);
    // A run may reach two new levels, and a return from away inside the step between them pays part of it at
    // once: the step at the run's bonus, less the offline earnings, still leaves five minutes.
    for (int m = kSpawnLevel + 2; m <= kTopDish; ++m)
    {
        if (reached.m_at[static_cast<std::size_t>(m - 1)] >= kHour)
        {
            EXPECT_GE(tables.Step(m - 1) / reached.m_bonus[static_cast<std::size_t>(m)] - kReturnEarnings, 5.0 * 60.0)
                << m;
        }
    }
    // The first prestige pays back within a few hours: the next run is back at the prestige's dish level soon.
    const int prestigeDish = CorePresentation::kLevelToPrestige + kSpawnLevel;
    EXPECT_LE(tables.Climb(prestigeDish, CorePresentation::kPrestigeIncrease), 3.0 * kHour);
    EXPECT_GT(CorePresentation::kPrestigeIncrease, 1.0);
}

TEST(PaceTables, EachTileLevelNeedsAboutWhatTheDishClimbBesideItGathers)
{
    const Tables tables;
    ASSERT_EQ(tables.m_experience.size(), static_cast<std::size_t>(kTopTile));
    for (int tile = 1; tile < kTopTile; ++tile)
    {
        const double needed = tables.m_experience[static_cast<std::size_t>(tile)];
        const double gathered = ClimbExperience(tile);
        EXPECT_GE(needed, 0.5 * gathered) << tile;
        EXPECT_LE(needed, 2.0 * gathered) << tile;
    }
}
