/*
 * Drives the level-up, new-food, biography and settings popups by simulated touches in a complete
 * game world and checks what they leave behind. Experience or a merge opens a popup, a tap closes
 * it, and the results are read from the tile grid, the recorded analytics, the sound history and
 * the upload count. Closing the level-up popup starts a short delay before the tile appears, so
 * those tests step time or quit in between. Restart tests destroy the world and build another on
 * the same data folder.
 */
#include "../core/CoreWorld.h"
#include "engine/device/Application.h"
#include "engine/object/GameObject.h"
#include "game/economy/DataManager.h"
#include "game/economy/SaveManager.h"
#include "game/popups/LevelUpPopupController.h"
#include "game/popups/SettingsController.h"
#include "game/popups/UnlockPopupController.h"
#include "game/presentation/SoundFactory.h"
#include "game/store/StoreAssetScript.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// A nonzero grid cell counts as an unlocked tile.
int UnlockedTiles(const test::CoreWorld& i_world)
{
    const std::vector<std::uint8_t>& grid = i_world.Tiles().Data().grid;
    return static_cast<int>(std::count_if(grid.begin(), grid.end(), [](std::uint8_t i_cell) { return i_cell != 0; }));
}

int Count(const std::vector<std::string>& i_list, std::string_view i_item)
{
    return static_cast<int>(std::count(i_list.begin(), i_list.end(), i_item));
}

std::vector<std::string> MenuSounds()
{
    std::vector<std::string> names;
    for (const auto& played : SoundFactory::Instance()->MenuSource->history())
    {
        names.push_back(played.m_sClip);
    }
    return names;
}

// The parameters of the last interface report before the event at the index.
std::map<std::string, std::string> Values(const test::RecordingAnalytics& i_analytics, std::string_view i_event)
{
    // Searches from the back for the latest such event and turns the reverse iterator into a
    // forward index. With five events and the last match at index 3, rend minus found is 4, and
    // taking off 1 gives 3, the place of its parameters in m_sent.
    const auto found = std::find(i_analytics.m_events.rbegin(), i_analytics.m_events.rend(), i_event);
    // This check does not stop the function, so the missing case still needs a value to return.
    EXPECT_NE(found, i_analytics.m_events.rend()) << i_event;
    return found == i_analytics.m_events.rend()
               ? std::map<std::string, std::string>{}
               : i_analytics.m_sent[static_cast<std::size_t>(i_analytics.m_events.rend() - found - 1)];
}

template <class T>
T& Find()
{
    T* found = engine::FindObjectOfType<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
}

class PopupsTest : public ::testing::Test
{
protected:
    // Two uncovered level-9 dishes merged by touch, 10 experience short of tile level 2: dish level 10 is new and
    // the tile level rises to 2.
    void MergeThatLevelsUp()
    {
        const std::vector<LineRow> free = m_world->Elements().GetEmptySpace();
        ASSERT_GE(free.size(), 2u);
        m_world->Place(free[0], 9, true);
        m_world->Place(free[1], 9, true);
        // Set before the drag, so that the merge itself has to bring the missing 10 experience and
        // raise the level.
        m_world->Profile().SetExperience(DataManager::Instance()->GetLevelData(1) - 10);
        m_world->Drag(free[0], free[1]);
        m_world->Step();
        ASSERT_EQ(m_world->Profile().TileLevel(), 2);
    }

    test::TempDataFolder m_folder;
    // Held by pointer so that a test can end one world and start another on the same folder. The
    // folder is declared first and therefore outlives the world.
    std::unique_ptr<test::CoreWorld> m_world = std::make_unique<test::CoreWorld>();
};

// The close event and the new tile belong to the end of the delay and not to the tap, which is why
// both are counted before and after stepping time.
TEST_F(PopupsTest, AMergeThatLevelsUpShowsBothPopupsAndTheLevelUpCloseUnlocksOneTileAfterItsDelay)
{
    int closes = 0;
    engine::Subscription closed = LevelUpPopupController::OnLevelUpPopupClose.Subscribe([&] { ++closes; });
    int unlockCloses = 0;
    engine::Subscription unlockClosed = UnlockPopupController::OnUnlockPopupClose.Subscribe([&] { ++unlockCloses; });
    const int tilesBefore = UnlockedTiles(*m_world);
    MergeThatLevelsUp();

    LevelUpPopupController& levelUp = Find<LevelUpPopupController>();
    UnlockPopupController& unlock = Find<UnlockPopupController>();
    ASSERT_TRUE(levelUp.IsShown());
    EXPECT_EQ(levelUp.LevelText->text(), "2");
    ASSERT_TRUE(unlock.Group->activeSelf());
    EXPECT_EQ(unlock.FoodImage->sprite()->m_sName, "dish_10");
    const StoreAssetScript* item = m_world->Store().GetStoreAsset(10);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(unlock.FoodName->text(), item->AssetTitleText->text());
    // The comparison above would also pass with both texts empty, so this rules that out.
    EXPECT_FALSE(unlock.FoodName->text().empty());
    EXPECT_EQ(unlock.FoodBio->text(), item->AssetBodyText->text());

    // The new-food popup lies on top: the first tap closes it.
    const int uploads = m_world->m_neighbours.m_iUploads;
    ASSERT_TRUE(m_world->TapClose("NewFoodPopup"));
    EXPECT_EQ(unlockCloses, 1);
    EXPECT_FALSE(unlock.Group->activeSelf());
    EXPECT_EQ(unlock.FoodImage->sprite(), nullptr);
    EXPECT_EQ(unlock.FoodName->text(), "");
    EXPECT_EQ(Values(m_world->m_analytics, "EventId_UiInteraction").at("MeasureId_UI_SCREEN"), "NewFoodPopup");
    EXPECT_TRUE(levelUp.IsShown());

    // Opened here to show that closing the level-up popup shuts the store as well.
    m_world->Store().OpenStore();
    ASSERT_TRUE(m_world->TapClose("LevelUpPopup"));
    EXPECT_FALSE(levelUp.IsShown());
    EXPECT_FALSE(m_world->Store().Group->activeSelf());
    EXPECT_EQ(m_world->m_neighbours.m_iUploads, uploads + 2);
    const std::vector<std::string>& events = m_world->m_analytics.m_events;
    ASSERT_GE(events.size(), 2u);
    // The tap is reported before the progression, so the last entry of m_sent is the progression
    // and the one before it the interface report.
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"EventId_UiInteraction", "EventId_PlayerProgression"}));
    const auto report = m_world->m_analytics.m_sent[events.size() - 2];
    EXPECT_EQ(report.at("MeasureId_UI_NAME"), "ClosePopup");
    EXPECT_EQ(report.at("MeasureId_UI_SCREEN"), "LevelUpPopup");
    EXPECT_EQ(report.at("MeasureId_UI_ACTION"), "CLICK");
    EXPECT_EQ(report.at("MeasureId_UI_TYPE"), "BUTTON");
    const auto progression = m_world->m_analytics.m_sent.back();
    EXPECT_EQ(progression.at("MeasureId_PROGRESS_CHANNEL"), "LEVEL");
    EXPECT_EQ(progression.at("MeasureId_PROGRESS_STEP_NAME"), "2");
    EXPECT_EQ(progression.at("MeasureId_PROGRESS_STEP_ORDER"), "2");

    // The tile comes after the delay, with its sound.
    m_world->StepSeconds(0.4f);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(UnlockedTiles(*m_world), tilesBefore);
    EXPECT_EQ(Count(MenuSounds(), "sfx_tileAppear"), 0);
    m_world->StepSeconds(0.2f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(UnlockedTiles(*m_world), tilesBefore + 1);
    EXPECT_EQ(Count(MenuSounds(), "sfx_tileAppear"), 1);
    m_world->StepSeconds(2.0f);
    EXPECT_EQ(closes, 1);
}

TEST_F(PopupsTest, TwoLevelUpsUnderOnePopupGiveTwoTiles)
{
    const int tilesBefore = UnlockedTiles(*m_world);
    m_world->Profile().SetElementLevel(PlayerProfile::m_maxEltLevel); // no new-food popup over it
    const DataManager& data = *DataManager::Instance();
    // Past both thresholds: level 2 only, the surplus kept; one more makes level 3.
    m_world->Profile().AddExperience(data.GetLevelData(1) + data.GetLevelData(2));
    m_world->Profile().AddExperience(1);
    ASSERT_EQ(m_world->Profile().TileLevel(), 3);
    LevelUpPopupController& levelUp = Find<LevelUpPopupController>();
    EXPECT_EQ(levelUp.LevelText->text(), "3");
    ASSERT_TRUE(m_world->TapClose("LevelUpPopup"));
    // Two levels gained under one popup give a single progression report but a tile for each
    // level, here levels 2 and 3.
    EXPECT_EQ(Count(m_world->m_analytics.m_events, "EventId_PlayerProgression"), 1);
    m_world->StepSeconds(1.0f);
    EXPECT_EQ(UnlockedTiles(*m_world), tilesBefore + 2);
}

// Quitting must not lose a tile that is still owed, whether the popup is open or its delay is
// running. The second round continues from the save of the first, so the tile count and the level
// are read anew in each round.
TEST_F(PopupsTest, QuittingWithAPopupOpenOrADelayPendingRaisesEachCloseOnceAndStoresTheTile)
{
    for (const bool closedBefore : {false, true})
    {
        SCOPED_TRACE(closedBefore ? "closed, delay pending" : "popup open");
        int closes = 0;
        engine::Subscription closed = LevelUpPopupController::OnLevelUpPopupClose.Subscribe([&] { ++closes; });
        const int tilesBefore = UnlockedTiles(*m_world);
        m_world->Profile().SetElementLevel(PlayerProfile::m_maxEltLevel);
        // The threshold of the current level, so that one call levels up in either round.
        m_world->Profile().AddExperience(DataManager::Instance()->GetLevelData(m_world->Profile().TileLevel()));
        if (closedBefore)
        {
            ASSERT_TRUE(m_world->TapClose("LevelUpPopup"));
        }
        m_world->Quit();
        EXPECT_EQ(closes, 1);
        // Read from disk while the old world still exists, which shows that Quit wrote the file
        // and not the world's destruction.
        const auto stored = SaveManager::LoadData<TileManager::TileData>(SaveManager::FilePath(SaveManager::TILE_BIN));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(
            std::count_if(stored->grid.begin(), stored->grid.end(), [](std::uint8_t i_cell) { return i_cell != 0; }),
            tilesBefore + 1);
        // The reset has to come first: assigning a new world directly would build it while the old
        // one is still alive.
        m_world.reset();
        m_world = std::make_unique<test::CoreWorld>();
        EXPECT_EQ(UnlockedTiles(*m_world), tilesBefore + 1);
    }
}

TEST_F(PopupsTest, TheBiographyShowsTheDishAndItsVoiceAndReportsItsScreens)
{
    m_world->Store().OpenStore();
    StoreAssetScript* item = m_world->Store().GetStoreAsset(3);
    ASSERT_NE(item, nullptr);
    item->BioButtonPressed();
    BioPopupController& bio = *BioPopupController::Instance();
    ASSERT_TRUE(bio.Group->activeSelf());
    EXPECT_EQ(bio.FoodImage->sprite()->m_sName, "dish_3");
    EXPECT_EQ(bio.FoodName->text(), item->AssetTitleText->text());
    // The voice clip name pads the dish number to two digits, while the sprite name above uses it
    // plain.
    EXPECT_EQ(SoundFactory::Instance()->VoiceSource->history().back().m_sClip, "voice_dish_03");
    EXPECT_EQ(Values(m_world->m_analytics, "EventId_UiInteraction").at("MeasureId_UI_NAME"), "ShowBioButton");
    EXPECT_EQ(Values(m_world->m_analytics, "EventId_UiInteraction").at("MeasureId_UI_SCREEN"), "ShopPopup");

    ASSERT_TRUE(m_world->TapClose("BioPopup"));
    EXPECT_FALSE(bio.Group->activeSelf());
    EXPECT_EQ(bio.FoodImage->sprite(), nullptr);
    EXPECT_EQ(bio.FoodBio->text(), "");
    EXPECT_EQ(Values(m_world->m_analytics, "EventId_UiInteraction").at("MeasureId_UI_SCREEN"), "BioPopup");
}

class SettingsTest : public PopupsTest
{
protected:
    // Looked up on each call and not stored, so it finds the controller of the current world after
    // a restart.
    SettingsController& Settings() const { return Find<SettingsController>(); }
    const engine::GameObject& Button(std::string_view i_path) const
    {
        const engine::GameObject* button = Settings().gameObject().FindChild(i_path);
        EXPECT_NE(button, nullptr) << i_path;
        return *button;
    }
};

TEST_F(SettingsTest, TogglesFlipTheProfileRaiseTheChangeAndLastAcrossARestart)
{
    int changes = 0;
    engine::Subscription changed = SettingsController::OnSettingsChanged.Subscribe([&] { ++changes; });
    ASSERT_TRUE(m_world->TapUi(*engine::GameObject::Find("Hud")->FindChild("SettingsButton")));
    ASSERT_TRUE(Settings().gameObject().activeSelf());
    EXPECT_TRUE(Settings().MusicToggleOn->activeSelf());
    EXPECT_TRUE(Settings().SFXToggleOn->activeSelf());

    // The music toggle may silence the music source alone; the menu source stays on until the
    // effects toggle is tapped.
    ASSERT_TRUE(m_world->TapUi(Button("MusicToggle")));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(m_world->Profile().MusicOn());
    EXPECT_TRUE(m_world->Profile().SFXOn());
    EXPECT_TRUE(Settings().MusicToggleOff->activeSelf());
    EXPECT_FALSE(Settings().MusicToggleOn->activeSelf());
    EXPECT_FALSE(SoundFactory::Instance()->MusicSource->enabled());
    EXPECT_TRUE(SoundFactory::Instance()->MenuSource->enabled());
    EXPECT_EQ(Values(m_world->m_analytics, "EventId_UiInteraction").at("MeasureId_UI_TYPE"), "TOGGLE");
    ASSERT_TRUE(m_world->TapUi(Button("SFXToggle")));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(m_world->Profile().SFXOn());
    EXPECT_FALSE(SoundFactory::Instance()->MenuSource->enabled());
    EXPECT_EQ(Values(m_world->m_analytics, "EventId_UiInteraction").at("MeasureId_UI_NAME"), "SFXToggle");

    // The credits lie over the settings and close on their own.
    ASSERT_TRUE(m_world->TapUi(Button("CreditsButton")));
    EXPECT_TRUE(Settings().CreditsPopup->activeSelf());
    ASSERT_TRUE(m_world->TapUi(Button("CreditsPopup/CloseButton")));
    EXPECT_FALSE(Settings().CreditsPopup->activeSelf());
    EXPECT_EQ(Values(m_world->m_analytics, "EventId_UiInteraction").at("MeasureId_UI_SCREEN"), "CredtisPopup");
    EXPECT_TRUE(Settings().gameObject().activeSelf());
    // Taken after the toggles and the credits, so the one upload expected below belongs to closing
    // the settings.
    const int uploads = m_world->m_neighbours.m_iUploads;
    ASSERT_TRUE(m_world->TapUi(Button("CloseButton")));
    EXPECT_FALSE(Settings().gameObject().activeSelf());
    EXPECT_EQ(m_world->m_neighbours.m_iUploads, uploads + 1);

    m_world.reset();
    m_world = std::make_unique<test::CoreWorld>();
    EXPECT_FALSE(m_world->Profile().MusicOn());
    EXPECT_FALSE(m_world->Profile().SFXOn());
    EXPECT_FALSE(SoundFactory::Instance()->MusicSource->enabled());
    // Opened by code in the new world: the toggle images must follow the loaded profile and not
    // the default, which was on for both.
    Settings().OpenSettings();
    EXPECT_TRUE(Settings().MusicToggleOff->activeSelf());
    EXPECT_TRUE(Settings().SFXToggleOff->activeSelf());
}

TEST_F(SettingsTest, TheSupportLinkWritesEverySpaceAsPercentTwenty)
{
    // The spaces become %20 and the exclamation mark %21. A plus sign would not do, since a mailto
    // link keeps it as a plus.
    EXPECT_EQ(SettingsController::SupportMailLink("help@skillet.example"),
              "mailto:help@skillet.example?subject=Skillet%20Stack%20Issue&body=Please%20describe%20your%20issue."
              "%20Attach%20screenshots%20if%20possible%21");
    // The list of opened links is static, so entries from earlier tests are cleared first.
    engine::Application::ClearOpenedUrls();
    Settings().SupportAddress = "help@skillet.example";
    ASSERT_TRUE(m_world->TapUi(*engine::GameObject::Find("Hud")->FindChild("SettingsButton")));
    ASSERT_TRUE(m_world->TapUi(Button("ContactButton")));
    EXPECT_EQ(engine::Application::OpenedUrls(),
              std::vector<std::string>{*SettingsController::SupportMailLink("help@skillet.example")});
}

// In a mailto link a question mark starts the header fields, an ampersand separates them, and a
// line break would end a header line. An address holding one of these yields no link instead of a
// link with extra fields.
TEST_F(SettingsTest, AnAddressThatWouldEndItselfOpensNothing)
{
    for (const char* address :
         {"help@x.example?cc=all@x.example", "a&b@x.example", "help@x.example\r\nBcc: y", "help@x.example\nX"})
    {
        SCOPED_TRACE(address);
        engine::Application::ClearOpenedUrls();
        // A new capture per address starts the count at zero. It covers both calls below, which
        // together may log just one warning.
        test::ConsoleCapture console(true);
        EXPECT_EQ(SettingsController::SupportMailLink(address), std::nullopt);
        Settings().SupportAddress = address;
        Settings().ContactSupport();
        EXPECT_TRUE(engine::Application::OpenedUrls().empty());
        EXPECT_EQ(console.Count(engine::ELogType::Warning), 1u);
    }
}
} // namespace
