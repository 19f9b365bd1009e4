/*
 * Checks when the gold totals of an AnalyticsProfile reach analytics.bin and when they come back
 * from it. The fixture gives each test a temporary data folder and its own engine, whose frames,
 * pause and quit the test drives by hand. Tests seed and read the file through SaveManager, so
 * what is on disk is compared apart from the profile in memory. LoadData is the turning point:
 * before it, neither time, pause nor quit may write the file.
 */
#include "game/economy/AnalyticsProfile.h"

#include "engine/io/Files.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "game/economy/SaveManager.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
class AnalyticsProfileTest : public ::testing::Test
{
protected:
    // The members are already built when this body runs, and the destructor body clears the
    // current engine before they are destroyed, so the pointer does not outlive m_engine.
    AnalyticsProfileTest() { engine::Engine::SetCurrent(&m_engine); }
    ~AnalyticsProfileTest() override { engine::Engine::SetCurrent(nullptr); }

    AnalyticsProfile& Make() { return engine::GameObject::Create("AnalyticsProfile").AddComponent<AnalyticsProfile>(); }
    void Frames(int i_count, double i_dt = 0.1)
    {
        for (int i = 0; i < i_count; ++i)
        {
            m_engine.Step(i_dt);
        }
    }
    std::string File() const { return m_folder / "SaveData/analytics.bin"; }

    // Declared before m_engine and so destroyed after it: the folder outlasts the engine.
    test::TempDataFolder m_folder;
    engine::Engine m_engine;
};

BigNumber Amount(const char* i_text)
{
    BigNumber amount;
    amount.CreateFromString(i_text);
    return amount;
}
} // namespace

TEST_F(AnalyticsProfileTest, SavesEveryTenSecondsOnceLoaded)
{
    AnalyticsProfile& profile = Make();
    EXPECT_EQ(AnalyticsProfile::Instance(), &profile);
    Frames(200);
    EXPECT_FALSE(engine::Files::Exists(File()));

    profile.LoadData();
    EXPECT_TRUE(profile.IsLoaded());
    profile.GoldEarnedInLevel().Add(Amount("1050"));
    // Frames of 0.1 s make 9.5 s here and 10.5 s after the next batch, so rounding in the summed
    // steps cannot move the save across a check.
    Frames(95);
    SaveManager::WaitForSaves();
    EXPECT_FALSE(engine::Files::Exists(File()));
    Frames(10);
    SaveManager::WaitForSaves();
    ASSERT_TRUE(engine::Files::Exists(File()));
    EXPECT_EQ(SaveManager::LoadData<AnalyticsProfile::AnalyticsData>(File())->GoldEarnedInLevel.FormatToUI(), "1.05K");
}

TEST_F(AnalyticsProfileTest, QuitBeforeLoadingKeepsTheSavedTotals)
{
    AnalyticsProfile::AnalyticsData saved;
    saved.GoldSpentInLevel = Amount("777");
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, saved));

    Make();
    Frames(2);
    // Writing the unloaded profile's empty totals here would turn the stored 777 into 0.
    m_engine.Pause(true);
    m_engine.Quit();
    EXPECT_EQ(SaveManager::LoadData<AnalyticsProfile::AnalyticsData>(File())->GoldSpentInLevel.FormatToUI(), "777");
}

TEST_F(AnalyticsProfileTest, LoadsTotalsAndSavesOnPauseAndQuit)
{
    AnalyticsProfile::AnalyticsData saved;
    saved.GoldSpentInLevel = Amount("777");
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::ANALYTICS_BIN, saved));

    AnalyticsProfile& profile = Make();
    Frames(1);
    profile.LoadData();
    EXPECT_EQ(profile.GoldSpendInLevel().FormatToUI(), "777");

    profile.GoldSpendInLevel().Add(Amount("3"));
    m_engine.Pause(true);
    EXPECT_EQ(SaveManager::LoadData<AnalyticsProfile::AnalyticsData>(File())->GoldSpentInLevel.FormatToUI(), "780");
    m_engine.Pause(false);

    profile.ResetLevelData();
    EXPECT_EQ(profile.GoldSpendInLevel().FormatToUI(), "0");
    EXPECT_EQ(profile.GoldEarnedInLevel().FormatToUI(), "0");
    // The pause left 780 on disk, so reading 0 afterwards shows that quitting writes again.
    m_engine.Quit();
    EXPECT_EQ(SaveManager::LoadData<AnalyticsProfile::AnalyticsData>(File())->GoldSpentInLevel.FormatToUI(), "0");
}

TEST_F(AnalyticsProfileTest, MissingFileLeavesTheFolderAlone)
{
    // Creates the folder with a different file in it and no analytics.bin.
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN,
                                      std::map<std::int32_t, std::uint32_t>{{1, 1}}));
    AnalyticsProfile& profile = Make();
    profile.LoadData();
    EXPECT_TRUE(profile.IsLoaded());
    EXPECT_EQ(profile.GoldSpendInLevel().FormatToUI(), "0");
    EXPECT_TRUE(engine::Files::Exists(m_folder / "SaveData/store.bin"));
}
