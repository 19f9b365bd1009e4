/*
 * Checks how DataManager turns two JSON texts, one of experience per tile level and one of gold
 * per dish level, into lookup tables. Each test hands the texts to a component made on a fresh
 * engine, calls LoadData itself, and then queries levels. The first test uses the shipped
 * resources, while the others use small inline tables that isolate missing levels, object
 * identity, bad rows and unreadable text.
 */
#include "game/economy/DataManager.h"

#include "engine/io/Files.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
class DataManagerTest : public ::testing::Test
{
protected:
    DataManagerTest() { engine::Engine::SetCurrent(&m_engine); }
    // The body runs before m_engine is destroyed, so the current-engine pointer is cleared while
    // its target still exists.
    ~DataManagerTest() override { engine::Engine::SetCurrent(nullptr); }

    // Both arguments are the JSON text itself, not file names, and must be set before the test
    // calls LoadData.
    DataManager& Make(std::string i_levels, std::string i_gold)
    {
        DataManager& data = engine::GameObject::Create("DataManager").AddComponent<DataManager>();
        data.LevelDataFile = std::move(i_levels);
        data.GoldDataFile = std::move(i_gold);
        return data;
    }

    engine::Engine m_engine;
};

std::string Shipped(const char* i_name)
{
    return engine::Files::ReadAllText(std::string(SKILLET_SOURCE_DIR) + "/resources/" + i_name).value_or("");
}
} // namespace

TEST_F(DataManagerTest, ShippedTablesCoverEveryReachableLevel)
{
    DataManager& data = Make(Shipped("LevelData.json"), Shipped("GoldData.json"));
    EXPECT_EQ(DataManager::Instance(), &data);
    ASSERT_TRUE(data.LoadData());

    // Tile levels 1..34 need rising experience (35 is the top and gathers none).
    for (int level = 1; level <= 34; ++level)
    {
        // An absent level answers -1, so this also catches a gap in the table.
        EXPECT_GT(data.GetLevelData(level), 0) << level;
        if (level > 1)
        {
            EXPECT_GT(data.GetLevelData(level), data.GetLevelData(level - 1)) << level;
        }
    }
    // Every dish level 0..39 produces more than the one below it.
    for (int level = 0; level <= 39; ++level)
    {
        // Stops the test at a gap, since a missing level would otherwise be compared as a zero
        // amount.
        ASSERT_TRUE(data.HasGoldData(level)) << level;
        if (level > 0)
        {
            EXPECT_TRUE(data.GetGoldData(level - 1) < data.GetGoldData(level)) << level;
        }
    }
    EXPECT_EQ(data.GetGoldData(6).FormatToUI(), "1.07K");
}

TEST_F(DataManagerTest, MissingLevelsAnswerNeutralValues)
{
    DataManager& data = Make(R"({"levels":[{"level":1,"xp":10}]})", R"({"levels":[{"level":4,"gold":"1050"}]})");
    ASSERT_TRUE(data.LoadData());
    EXPECT_EQ(data.GetLevelData(1), 10);
    EXPECT_EQ(data.GetLevelData(2), -1);

    // Capturing starts after the load, so the message found below comes from the lookup of level
    // 9.
    test::ConsoleCapture console(true);
    EXPECT_EQ(data.GetGoldData(9).FormatToUI(), "0");
    EXPECT_TRUE(console.Contains("dish level 9"));
}

TEST_F(DataManagerTest, GoldAmountIsTheTablesOwnObject)
{
    DataManager& data = Make(R"({"levels":[]})", R"({"levels":[{"level":4,"gold":"1050"}]})");
    ASSERT_TRUE(data.LoadData());
    // Comparing addresses shows that repeated lookups return one stored object, not equal
    // temporaries.
    EXPECT_EQ(&data.GetGoldData(4), &data.GetGoldData(4));

    BigNumber copy;
    copy.CreateFromNumber(data.GetGoldData(4));
    // Doubling 1050 gives 2100, shown as 2.10K; the table must still show 1.05K, so the copy
    // shares no state with it.
    copy.Multiply(2.0f);
    EXPECT_EQ(data.GetGoldData(4).FormatToUI(), "1.05K");
    EXPECT_EQ(copy.FormatToUI(), "2.10K");
}

TEST_F(DataManagerTest, BadEntriesAreSkippedAndTheFirstDuplicateWins)
{
    test::ConsoleCapture console(true);
    DataManager& data = Make(R"({"levels":[{"level":1,"xp":10},{"level":1,"xp":99},{"level":"2","xp":5},
                                           {"level":3,"xp":-4},{"level":4,"xp":40}]})",
                             R"({"levels":[{"level":1,"gold":"12"},{"level":1,"gold":"13"},{"level":2,"gold":"1e5"},
                                           {"level":3,"gold":7},{"level":5,"gold":"500"}]})");
    // Bad rows make the result false, yet the good rows around them stay loaded.
    EXPECT_FALSE(data.LoadData());
    EXPECT_EQ(data.GetLevelData(1), 10);
    EXPECT_EQ(data.GetLevelData(2), -1);
    EXPECT_EQ(data.GetLevelData(3), -1);
    EXPECT_EQ(data.GetLevelData(4), 40);
    EXPECT_EQ(data.GetGoldData(1).FormatToUI(), "12");
    EXPECT_FALSE(data.HasGoldData(2));
    EXPECT_FALSE(data.HasGoldData(3));
    EXPECT_EQ(data.GetGoldData(5).FormatToUI(), "500");
    // Three per table: duplicate level 1, text level "2" and negative xp; then duplicate level 1,
    // gold "1e5" and the unquoted 7.
    EXPECT_EQ(console.Count(engine::ELogType::Warning), 6u);
}

TEST_F(DataManagerTest, UnreadableTextLeavesTheTableEmpty)
{
    test::ConsoleCapture console(true);
    // The second text is valid JSON, but its "levels" is an object instead of an array; each table
    // logs one error.
    DataManager& data = Make("not json", R"({"levels":{"level":1}})");
    EXPECT_FALSE(data.LoadData());
    EXPECT_EQ(data.GetLevelData(1), -1);
    EXPECT_FALSE(data.HasGoldData(1));
    EXPECT_EQ(console.Count(engine::ELogType::Error), 2u);
}
