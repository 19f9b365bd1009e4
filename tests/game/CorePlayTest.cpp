#include "core/CoreWorld.h"
#include "engine/io/Files.h"
#include "engine/ui/Widgets.h"
#include "game/board/BoardSize.h"
#include "game/economy/SaveManager.h"
#include "game/store/StoreButtonController.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

// The core loop played as a player would: dishes dropped by the spawner, uncovered and merged by
// touches through the camera, gold produced, a purchase, then a quit and a restart on the same data.
namespace
{
void Press(const engine::Component& i_on)
{
    auto* button = i_on.GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Press());
}

std::vector<bool> Covers(const test::CoreWorld& i_world);
std::vector<LineRow> Occupied(const test::CoreWorld& i_world)
{
    std::vector<LineRow> cells;
    for (int index = 0; index < BoardSize::kCells; ++index)
    {
        const LineRow cell(index / BoardSize::kRows, index % BoardSize::kRows);
        if (i_world.Elements().GetElementTypeAtTile(cell) >= 0)
        {
            cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<bool> Covers(const test::CoreWorld& i_world)
{
    std::vector<bool> covers;
    for (const LineRow cell : Occupied(i_world))
    {
        covers.push_back(i_world.Elements().GetElementScriptAt(cell)->IsCovered());
    }
    return covers;
}
} // namespace

TEST(CorePlay, SpawnUncoverMergeBuyQuitAndRestart)
{
    test::TempDataFolder folder;
    engine::DateTime quitTime;
    std::vector<int> gridAtQuit;
    std::string walletAtQuit;
    std::vector<bool> coversAtQuit;
    {
        test::CoreWorld world;
        EXPECT_EQ(world.m_analytics.m_events,
                  (std::vector<std::string>{"EventId_CoreStarted", "EventId_HomeScreen", "EventId_GameStarted"}));
        EXPECT_EQ(world.Elements().GetEmptySpace().size(), 6u);
        EXPECT_FLOAT_EQ(world.Camera().orthographicSize(), 4.0f);

        // Two dishes from the countdown: 10 s each, the second sped up by three taps.
        world.StepSeconds(10.0f);
        ASSERT_EQ(Occupied(world).size(), 1u);
        for (int i = 0; i < 3; ++i)
        {
            Press(world.Spawner());
        }
        world.StepSeconds(7.1f);
        const std::vector<LineRow> dishes = Occupied(world);
        ASSERT_EQ(dishes.size(), 2u);
        for (const LineRow cell : dishes)
        {
            const ElementScript* dish = world.Elements().GetElementScriptAt(cell);
            ASSERT_NE(dish, nullptr);
            EXPECT_EQ(dish->ElementLevel(), 4);
            EXPECT_EQ(dish->CoverType(), ElementCoverType::Better3);
            EXPECT_TRUE(dish->IsCovered());
        }

        // A tap uncovers without moving; the uncovered dishes produce twice the table each second.
        for (const LineRow cell : dishes)
        {
            world.Tap(cell);
            EXPECT_FALSE(world.Elements().GetElementScriptAt(cell)->IsCovered());
        }
        EXPECT_EQ(world.Elements().GetGoldPerSecond(false).FormatToUI(), "416");

        // Equal dishes merge into the next level on the target's cell.
        world.Drag(dishes[0], dishes[1]);
        world.Step();
        EXPECT_EQ(world.Elements().GetElementTypeAtTile(dishes[0]), ElementManager::kFree);
        EXPECT_EQ(world.Elements().GetElementTypeAtTile(dishes[1]), 5);
        EXPECT_EQ(world.Profile().Experience(), 5);
        EXPECT_EQ(world.Profile().ElementLevel(), 5);
        const auto unlocked =
            std::find(world.m_analytics.m_events.begin(), world.m_analytics.m_events.end(), "EventId_FoodUnlocked");
        ASSERT_NE(unlocked, world.m_analytics.m_events.end());
        const auto& unlockValues =
            world.m_analytics.m_sent[static_cast<std::size_t>(unlocked - world.m_analytics.m_events.begin())];
        EXPECT_EQ(unlockValues.at("MeasureId_FOOD_UNLOCKED_NAME"), "Grilled Cheese");
        // The new-food popup holds the board until it is closed.
        ASSERT_TRUE(world.TapClose("NewFoodPopup"));

        // An unequal dish swaps places with the dragged one.
        const LineRow other = world.Elements().GetEmptySpace().front();
        world.Place(other, 2, true);
        world.Drag(other, dishes[1]);
        EXPECT_EQ(world.Elements().GetElementTypeAtTile(other), 5);
        EXPECT_EQ(world.Elements().GetElementTypeAtTile(dishes[1]), 2);

        // One second of production with the level-5 and level-2 dishes: 2 x (335 + 10).
        const BigNumber before = world.Profile().Wallet();
        world.StepSeconds(1.0f);
        BigNumber gained = world.Profile().Wallet();
        gained.Substract(before);
        EXPECT_EQ(gained.FormatToUI(), "690");

        // A purchase of the level-1 dish: 1,790 gold, experience 1, a covered shop dish, the count saved.
        BigNumber gift;
        gift.CreateFromString("5000");
        world.Profile().AddGold(gift);
        world.StepSeconds(0.2f);
        const BigNumber walletBefore = world.Profile().Wallet();
        const std::size_t freeBefore = world.Elements().GetEmptySpace().size();
        Press(*engine::FindObjectOfType<StoreButtonController>());
        EXPECT_TRUE(world.Store().Group->activeSelf());
        StoreAssetScript* item = world.Store().GetStoreAsset(1);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->BuyButton->Press());
        BigNumber spent = walletBefore;
        spent.Substract(world.Profile().Wallet());
        EXPECT_EQ(spent.FormatToString(), "001790");
        EXPECT_EQ(world.Profile().Experience(), 6);
        EXPECT_EQ(world.Elements().GetEmptySpace().size(), freeBefore - 1);
        EXPECT_EQ(item->ButtonText->text(), "2.05K");
        world.Step();
        EXPECT_EQ(SaveManager::LoadData<StoreManager::PurchaseHistory>(SaveManager::FilePath(SaveManager::STORE_BIN))
                      .value()
                      .at(1),
                  1u);

        world.Runner().Pause();
        world.Runner().Resume();
        gridAtQuit = world.Grid();
        walletAtQuit = world.Profile().Wallet().FormatToString();
        coversAtQuit = Covers(world);
        quitTime = world.Runner().deviceClock().UtcNow();
        world.Quit();
        const std::vector<std::string>& events = world.m_analytics.m_events;
        // The new-food popup's close and the store's opening.
        EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_UiInteraction"), 2);
        ASSERT_GE(events.size(), 3u);
        // The quit settles the offline earnings once more, reporting the restart after the resume.
        EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
                  (std::vector<std::string>{"EventId_GameRestarted", "EventId_GameEnded", "EventId_CoreFinished"}));
        EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_GameSuspended"), 1);
    }
    const auto storeAtQuit = engine::Files::ReadAllBytes(SaveManager::FilePath(SaveManager::STORE_BIN));
    ASSERT_TRUE(storeAtQuit.has_value());
    for (std::string_view file :
         {SaveManager::PROFILE_BIN, SaveManager::GRID_BIN, SaveManager::TILE_BIN, SaveManager::STORE_BIN})
    {
        EXPECT_TRUE(engine::Files::Exists(SaveManager::FilePath(file))) << file;
    }

    // The restart at the moment of the quit: nothing was away, everything comes back.
    test::CoreWorldSettings settings;
    settings.m_runner.m_startUtc = quitTime;
    test::CoreWorld world(settings);
    EXPECT_EQ(world.Grid(), gridAtQuit);
    EXPECT_EQ(world.Profile().Wallet().FormatToString(), walletAtQuit);
    EXPECT_EQ(world.Profile().Experience(), 6);
    EXPECT_EQ(world.Store().GetStoreAsset(1)->PurchaseCount, 1u);
    EXPECT_EQ(world.Store().GetStoreAsset(1)->ButtonText->text(), "2.05K");
    world.Step();
    SaveManager::WaitForSaves();
    EXPECT_EQ(engine::Files::ReadAllBytes(SaveManager::FilePath(SaveManager::STORE_BIN)), storeAtQuit);
    EXPECT_EQ(Covers(world), coversAtQuit);
    EXPECT_EQ(std::count(coversAtQuit.begin(), coversAtQuit.end(), true), 1);

    // Away for 25 s: two dishes, without a sound.
    const std::size_t freeCells = world.Elements().GetEmptySpace().size();
    world.Runner().Pause();
    world.m_neighbours.m_sounds.clear();
    world.Runner().Resume(25.0);
    EXPECT_EQ(world.Elements().GetEmptySpace().size(), freeCells - 2);
    EXPECT_TRUE(world.m_neighbours.m_sounds.empty());
}
