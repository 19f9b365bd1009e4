#include "game/economy/PlayerProfile.h"

#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "game/economy/AnalyticsProfile.h"
#include "game/economy/DataManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/ProfileNeighbours.h"
#include "game/economy/SaveManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
// Records every parameter set and event sent, in order, as "name=value" and "send:id".
class RecordingAnalytics final : public IGameAnalytics
{
public:
    void SetIntegerParameter(std::string_view i_id, int i_value) override { Set(i_id, std::to_string(i_value)); }
    void SetStringParameter(std::string_view i_id, std::string_view i_value) override
    {
        Set(i_id, std::string(i_value));
    }
    void SetBooleanParameter(std::string_view i_id, bool i_value) override { Set(i_id, i_value ? "true" : "false"); }
    void SendEvent(std::string_view i_id) override
    {
        m_log.push_back("send:" + std::string(i_id));
        // The values are copied at the moment of sending, so later parameters don't alter an event
        // already recorded. The map is never emptied, so a snapshot also holds what earlier events
        // had set.
        m_sent.push_back({std::string(i_id), m_values});
    }
    void Set(std::string_view i_id, std::string i_value)
    {
        m_log.push_back(std::string(i_id) + "=" + i_value);
        // The move must come after the log line, which still reads the value.
        m_values[std::string(i_id)] = std::move(i_value);
    }

    struct Sent
    {
        std::string m_sId;
        std::map<std::string, std::string> m_values;
    };
    std::vector<std::string> m_log;
    std::vector<Sent> m_sent;
    std::map<std::string, std::string> m_values;
};

// Stands in for the services around the profile. The title is built from the level, so the
// analytics log shows which level was asked for: level 30 gives "Dish 30".
class FakeNeighbours final : public IProfileNeighbours
{
public:
    void PlayLevelUpSound() override { ++m_iLevelUpSounds; }
    std::string StoreItemTitle(int i_level) override { return "Dish " + std::to_string(i_level); }
    int m_iLevelUpSounds = 0;
};

class PlayerProfileTest : public test::EngineFixture
{
protected:
    PlayerProfileTest()
    {
        // Both services are published before any component is created, so they are in place
        // whenever the components first look for them.
        m_analyticsPublication = engine::Publish<IGameAnalytics>(&m_analytics);
        m_neighboursPublication = engine::Publish<IProfileNeighbours>(&m_neighbours);
        m_data = &engine::GameObject::Create("DataManager").AddComponent<DataManager>();
        // The table has gaps on purpose. Level 3 has no threshold, which one test needs for its
        // warning, and level 34 is the last step before the cap of 35. The text must be set before
        // LoadData reads it.
        m_data->LevelDataFile = R"({"levels":[{"level":1,"xp":10},{"level":2,"xp":20},{"level":34,"xp":10}]})";
        m_data->GoldDataFile = R"({"levels":[]})";
        m_data->LoadData();
        m_record = &engine::GameObject::Create("AnalyticsProfile").AddComponent<AnalyticsProfile>();
        m_profile = &engine::GameObject::Create("PlayerProfile").AddComponent<PlayerProfile>();
        m_subscriptions.push_back(PlayerProfile::OnGoldAdded.Subscribe([this] { m_events.push_back("GoldAdded"); }));
        m_subscriptions.push_back(
            PlayerProfile::OnTileLevelUp.Subscribe([this] { m_events.push_back("TileLevelUp"); }));
        m_subscriptions.push_back(PlayerProfile::OnElementLevelUp.Subscribe(
            [this](int i_level) { m_events.push_back("ElementLevelUp " + std::to_string(i_level)); }));
        m_subscriptions.push_back(
            PlayerProfile::OnPrestigeStarted.Subscribe([this] { m_events.push_back("PrestigeStarted"); }));
        m_subscriptions.push_back(
            PlayerProfile::OnPrestigeEnded.Subscribe([this] { m_events.push_back("PrestigeEnded"); }));
        // One frame runs before the test body, so the new components have been through their first
        // step when LoadProfile is called.
        Step();
    }

    // Turns seconds into frames of a tenth of a second, so 12 seconds are 120 frames. The cast
    // cuts off a part frame: 0.25 seconds gives 2 frames.
    void StepSeconds(float i_seconds) { StepFrames(static_cast<int>(i_seconds * 10.0f), 0.1f); }
    std::string ProfileFile() const { return m_folder / "SaveData/profile.bin"; }
    static BigNumber Gold(const char* i_text)
    {
        BigNumber gold;
        gold.CreateFromString(i_text);
        return gold;
    }

    test::TempDataFolder m_folder;
    RecordingAnalytics m_analytics;
    FakeNeighbours m_neighbours;
    // Tokens are declared after the fakes they publish. Members are destroyed in reverse order, so
    // the publications end while the fakes still exist.
    engine::ServiceToken m_analyticsPublication;
    engine::ServiceToken m_neighboursPublication;
    DataManager* m_data = nullptr;
    AnalyticsProfile* m_record = nullptr;
    PlayerProfile* m_profile = nullptr;
    std::vector<std::string> m_events;
    // Declared last so that it is destroyed first: the callbacks write to m_events, which must
    // outlive them.
    std::vector<engine::Subscription> m_subscriptions;
};
} // namespace

TEST_F(PlayerProfileTest, FirstStartIsFreshAndSavesNothingBeforeTheTutorial)
{
    // Leaves a store file without a profile beside it, which is how a start that never reached its
    // first profile save looks on disk.
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN,
                                      std::map<std::int32_t, std::uint32_t>{{1, 1}}));
    EXPECT_EQ(PlayerProfile::Instance(), m_profile);
    m_profile->LoadProfile();

    EXPECT_TRUE(m_profile->IsLoaded());
    EXPECT_EQ(m_profile->TileLevel(), 1);
    EXPECT_EQ(m_profile->ElementLevel(), 0);
    EXPECT_EQ(m_profile->GetGoldForDisplay(), "0");
    EXPECT_TRUE(m_profile->MusicOn());
    EXPECT_TRUE(m_profile->SFXOn());
    EXPECT_EQ(m_events, (std::vector<std::string>{"GoldAdded"}));
    // No profile: the folder of an earlier, unsaved start goes.
    EXPECT_FALSE(engine::Files::Exists(m_folder / "SaveData/store.bin"));

    // Long enough for two save intervals of five seconds. Pausing and quitting are tried as well,
    // because each of them would otherwise write the profile.
    StepSeconds(12.0f);
    m_runner.Pause();
    m_runner.Quit();
    EXPECT_FALSE(engine::Files::Exists(ProfileFile()));
}

TEST_F(PlayerProfileTest, ExperienceRaisesTheTileLevelOnceAPassAndReports)
{
    m_profile->LoadProfile();
    // The record has to be loaded before gold moves, since it gathers the 500 earned and 200 spent
    // that the level-up event reports below.
    m_record->LoadData();
    m_profile->AddGold(Gold("500"));
    m_profile->SpendGold(Gold("200"));
    m_analytics.m_log.clear();
    m_events.clear();

    // 30 passes both the level-1 (10) and level-2 (20) thresholds: one level-up, 20 left over.
    m_profile->AddExperience(30);
    EXPECT_EQ(m_profile->ElementLevel(), 30);
    EXPECT_EQ(m_profile->TileLevel(), 2);
    EXPECT_EQ(m_profile->Experience(), 20);
    EXPECT_EQ(m_neighbours.m_iLevelUpSounds, 1);
    EXPECT_EQ(m_events, (std::vector<std::string>{"ElementLevelUp 30", "TileLevelUp"}));
    // The order shows when each event is sent. The food event goes first and still carries level 1
    // and all 30 points; the level-up event follows with level 2. Thirty element levels gained in
    // one call give a single food event, for the highest one.
    EXPECT_EQ(m_analytics.m_log,
              (std::vector<std::string>{
                  "MeasureId_UNLOCK_INDEX=30", "MeasureId_FOOD_UNLOCKED_NAME=Dish 30", "MeasureId_LEVEL=1",
                  "MeasureId_PRESTIGE_COUNT=0", "MeasureId_EARN_RATE=0", "MeasureId_AD_DOUBLER=false",
                  "MeasureId_EXP=30", "send:EventId_FoodUnlocked", "MeasureId_LEVEL=2", "MeasureId_LEVEL_NAME=2",
                  "MeasureId_PRESTIGE_COUNT=0", "MeasureId_EARN_RATE=0", "MeasureId_AD_DOUBLER=false",
                  "MeasureId_GOLD_SPENT=200", "MeasureId_GOLD_EARNED=500", "send:EventId_LevelUp"}));
    // The level's totals start again after the report.
    EXPECT_EQ(m_record->GoldEarnedInLevel().FormatToUI(), "0");
    EXPECT_EQ(m_profile->GetGoldForDisplay(), "300");

    // The 20 left over already meet the level-2 threshold, but a level is gained only when
    // experience is added. One more point makes 21, and taking off 20 leaves 1.
    m_profile->AddExperience(1);
    EXPECT_EQ(m_profile->TileLevel(), 3);
    EXPECT_EQ(m_profile->Experience(), 1);

    // Level 3 has no threshold: experience gathers, the level stays, a warning is written.
    test::ConsoleCapture console(true);
    m_profile->AddExperience(2);
    EXPECT_EQ(m_profile->TileLevel(), 3);
    EXPECT_EQ(m_profile->Experience(), 3);
    EXPECT_TRUE(console.Contains("no experience threshold for tile level 3"));
}

TEST_F(PlayerProfileTest, CapsAtTheTopLevels)
{
    m_profile->LoadProfile();
    // Element levels stop at 39, so 45 points from level 0 don't reach 45.
    m_profile->AddExperience(45);
    EXPECT_EQ(m_profile->ElementLevel(), 39);
    m_events.clear();
    m_analytics.m_sent.clear();
    m_profile->AddExperience(50);
    EXPECT_TRUE(m_analytics.m_sent.empty() || m_analytics.m_sent.back().m_sId != "EventId_FoodUnlocked");

    m_profile->SetTileLevel(34);
    m_profile->SetExperience(0);
    // 12 points pass the level-34 threshold of 10. The 2 left over are dropped, because the top
    // tile level holds no experience.
    m_profile->AddExperience(12);
    EXPECT_TRUE(m_profile->IsMaxTileLevel());
    EXPECT_EQ(m_profile->Experience(), 0);
    m_analytics.m_sent.clear();
    m_profile->AddExperience(5);
    EXPECT_EQ(m_profile->Experience(), 0);
    EXPECT_EQ(m_profile->TileLevel(), 35);
    EXPECT_TRUE(m_analytics.m_sent.empty());
}

TEST_F(PlayerProfileTest, DoublerRunsDownWithGameTimeAndTimeAway)
{
    m_profile->LoadProfile();
    // The timeline is 100 seconds, less 10 played, less 50 away, which leaves 40. The tolerances
    // allow for the single frames stepped in between.
    m_profile->SetCoinDoublerTime(100.0f);
    StepSeconds(10.0f);
    EXPECT_NEAR(m_profile->CoinDoublerTime(), 90.0f, 0.2f);
    EXPECT_TRUE(m_profile->CoinDoublerActive());

    m_runner.Pause();
    m_runner.Resume(50.0);
    Step();
    EXPECT_NEAR(m_profile->CoinDoublerTime(), 40.0f, 0.5f);

    // A clock set back before the exit time changes nothing.
    m_runner.Pause();
    m_runner.deviceClock().AdvanceSeconds(-3600.0);
    m_runner.Resume();
    EXPECT_NEAR(m_profile->CoinDoublerTime(), 40.0f, 0.5f);

    // 1000 seconds away is far more than the 40 left. The time stops at zero and doesn't go
    // negative.
    m_runner.Pause();
    m_runner.Resume(1000.0);
    EXPECT_EQ(m_profile->CoinDoublerTime(), 0.0f);
    EXPECT_FALSE(m_profile->CoinDoublerActive());
    EXPECT_EQ(m_profile->ExitTime().Kind(), engine::DateTimeKind::Utc);
}

TEST_F(PlayerProfileTest, SavesEveryFiveSecondsOnceTheTutorialPartIsDoneAndRetriesFailures)
{
    m_profile->LoadProfile();
    m_profile->SetFTUEFirstCompleted(true);
    m_profile->AddGold(Gold("123456789"));
    // A file where the save folder belongs makes every save fail.
    SaveManager::WaitForSaves();
    ASSERT_TRUE(engine::Files::WriteAllText(m_folder / "SaveData", "in the way"));
    test::ConsoleCapture console(true);
    // Six seconds cross one five-second interval, so at least one save is tried and fails.
    StepSeconds(6.0f);
    EXPECT_TRUE(console.Contains("saving /profile.bin failed"));

    SaveManager::WaitForSaves();
    ASSERT_TRUE(engine::Files::DeleteFile(m_folder / "SaveData"));
    StepSeconds(6.0f);
    SaveManager::WaitForSaves();
    ASSERT_TRUE(engine::Files::Exists(ProfileFile()));
    std::optional<PlayerProfile::ProfileData> saved = SaveManager::LoadData<PlayerProfile::ProfileData>(ProfileFile());
    ASSERT_TRUE(saved);
    // The display text cuts digits off and does not round: 123456789 is 123.456 million, shown as
    // 123.45M.
    EXPECT_EQ(saved->wallet.FormatToUI(), "123.45M");
    EXPECT_TRUE(saved->ftueFirstCompleted);
}

TEST_F(PlayerProfileTest, SaveQuitLoadSaveIsByteIdentical)
{
    m_profile->LoadProfile();
    m_profile->SetFTUEFirstCompleted(true);
    m_profile->AddGold(Gold("98765"));
    m_profile->AddExperience(5);
    m_profile->SetMusicOn(false);
    m_runner.Quit();
    // The bytes are read straight after Quit, so the save made on quitting must be on disk when
    // Quit returns. They are copied here because the second save overwrites the file.
    const std::vector<std::uint8_t> first = *engine::Files::ReadAllBytes(ProfileFile());

    // The first runner has quit, so the second start gets its own runner, over the same data
    // folder.
    engine::backend::HeadlessRunner next;
    PlayerProfile& again = engine::GameObject::Create("PlayerProfile").AddComponent<PlayerProfile>();
    next.Step();
    again.LoadProfile();
    EXPECT_EQ(again.GetGoldForDisplay(), "98.76K");
    EXPECT_EQ(again.ElementLevel(), 5);
    EXPECT_FALSE(again.MusicOn());
    // Saves straight after loading with no frame between, so nothing has had time to change a
    // value and the bytes can be compared.
    ASSERT_TRUE(again.SaveProfile());
    EXPECT_EQ(*engine::Files::ReadAllBytes(ProfileFile()), first);
}

TEST_F(PlayerProfileTest, ImpossibleSavedValuesAreClamped)
{
    // Each number lies outside its range: 99 comes back as the top tile level 35, and the negative
    // ones as 0. The tutorial flag is valid, and its survival shows that the file was repaired and
    // not thrown away.
    PlayerProfile::ProfileData damaged;
    damaged.tileLevel = 99;
    damaged.elementLevel = -5;
    damaged.experience = -10;
    damaged.coinDoublerTime = -1.0f;
    damaged.ftueFirstCompleted = true;
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::PROFILE_BIN, damaged));

    m_profile->LoadProfile();
    EXPECT_EQ(m_profile->TileLevel(), 35);
    EXPECT_EQ(m_profile->ElementLevel(), 0);
    EXPECT_EQ(m_profile->Experience(), 0);
    EXPECT_EQ(m_profile->CoinDoublerTime(), 0.0f);
    EXPECT_TRUE(m_profile->FTUEFirstCompleted());
}

TEST_F(PlayerProfileTest, PrestigeResetsProgressAndKeepsTheRest)
{
    m_profile->LoadProfile();
    m_profile->SetFTUEFirstCompleted(true);
    m_profile->SetSFXOn(false);
    m_profile->SetCoinDoublerTime(500.0f);
    m_profile->AddGold(Gold("5000"));
    // 12 points pass the level-1 threshold of 10, so there is a tile level 2 to lose.
    m_profile->AddExperience(12);
    m_events.clear();
    m_analytics.m_log.clear();

    // Prestige is spread over frames. The call itself only announces the start, the next frame
    // resets, reports and saves, and the frame after that announces the end. Until the reset,
    // listeners still see the old level.
    m_profile->PrestigePlayer();
    EXPECT_EQ(m_events, (std::vector<std::string>{"PrestigeStarted"}));
    EXPECT_EQ(m_profile->TileLevel(), 2);
    Step();
    EXPECT_EQ(m_profile->TileLevel(), 1);
    EXPECT_EQ(m_profile->ElementLevel(), 0);
    EXPECT_EQ(m_profile->GetGoldForDisplay(), "0");
    EXPECT_EQ(m_profile->PrestigeCount(), 1u);
    EXPECT_FALSE(m_profile->SFXOn());
    EXPECT_TRUE(m_profile->FTUEFirstCompleted());
    // Checked against 400 and not 500, because the doubler keeps running down during the stepped
    // frames.
    EXPECT_GT(m_profile->CoinDoublerTime(), 400.0f);
    EXPECT_EQ(m_analytics.m_log, (std::vector<std::string>{"MeasureId_PRESTIGE_COUNT=1", "send:EventId_Prestige"}));
    EXPECT_EQ(SaveManager::LoadData<PlayerProfile::ProfileData>(ProfileFile())->prestigeCount, 1u);
    Step();
    EXPECT_EQ(m_events, (std::vector<std::string>{"PrestigeStarted", "PrestigeEnded"}));
}
