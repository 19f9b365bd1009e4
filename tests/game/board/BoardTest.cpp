#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "game/board/BoardNeighbours.h"
#include "game/board/DishCoverScript.h"
#include "game/board/ElementManager.h"
#include "game/board/ElementScript.h"
#include "game/board/TileManager.h"
#include "game/core/CoreScene.h"
#include "game/economy/DataManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/SaveManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The board driven headless: tiles and dishes built from their templates, touches given through the
// main camera's screen positions, the profile listening as in the game.
namespace
{
// Answers the board's questions with fixed values and records what the board asks for, so a test
// can compare sounds, voices and gold texts afterwards. The touch events live here too: raising
// them calls the handlers that a dragged dish has subscribed.
class FakeBoardNeighbours final : public IBoardNeighbours
{
public:
    bool TutorialBeforeFirstPartEnd() override { return false; }
    bool TutorialAfterFirstPartEnd() override { return false; }
    bool TutorialBeforeMerge() override { return false; }
    float PrestigeBonus() override { return m_fBonus; }
    void PlaySound(ESound i_sound) override { m_sounds.push_back(i_sound); }
    void PlayElementSound(int i_level) override { m_voices.push_back(i_level); }
    void CreateMergeVFX(engine::Vector3) override { ++m_iMergeEffects; }
    void ShowGoldText(engine::Vector3, const std::string& i_text) override { m_goldTexts.push_back(i_text); }
    engine::Subscription SubscribeTouchMove(std::function<void(engine::Vector2)> i_handler) override
    {
        return m_touchMove.Subscribe(std::move(i_handler));
    }
    engine::Subscription SubscribeTouchReleased(std::function<void(engine::Vector2)> i_handler) override
    {
        return m_touchReleased.Subscribe(std::move(i_handler));
    }

    // Zero leaves the earn rate as it is; it does not multiply the gold down to nothing.
    float m_fBonus = 0.0f;
    std::vector<ESound> m_sounds;
    std::vector<int> m_voices;
    int m_iMergeEffects = 0;
    std::vector<std::string> m_goldTexts;
    engine::Event<engine::Vector2> m_touchMove;
    engine::Event<engine::Vector2> m_touchReleased;
};

// An unreadable file gives an empty string here, so the failure shows up later, in whatever
// depends on the data.
std::string Shipped(const char* i_name)
{
    return engine::Files::ReadAllText(std::string(SKILLET_SOURCE_DIR) + "/resources/" + i_name).value_or("");
}

class BoardTest : public test::EngineFixture
{
protected:
    BoardTest()
    {
        // The members are already constructed when this body runs, although they are declared
        // further down, so the fake can be published and the temporary folder exists before
        // anything is loaded.
        m_neighboursPublication = engine::Publish<IBoardNeighbours>(&m_neighbours);
        engine::LayerMask::SetLayerName(CoreScene::kElementLayer, "Element");
        engine::LayerMask::SetLayerName(CoreScene::kTileLayer, "Tile");

        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        m_camera = &cameraObject.AddComponent<engine::Camera>();
        m_camera->SetPixelSize(1000, 1000);
        m_camera->SetOrthographicSize(10.0f);

        m_data = &engine::GameObject::Create("DataManager").AddComponent<DataManager>();
        m_data->LevelDataFile = Shipped("LevelData.json");
        m_data->GoldDataFile = Shipped("GoldData.json");
        // Parses the two texts assigned just above, so both must be set before this call.
        m_data->LoadData();
        m_profile = &engine::GameObject::Create("PlayerProfile").AddComponent<PlayerProfile>();

        m_tiles = &engine::GameObject::Create("TileManager").AddComponent<TileManager>();
        m_tiles->TileTemplate = CoreScene::TileTemplate();
        m_elements = &MakeElementManager();
        Step();
        m_profile->LoadProfile();
        // Tiles load before elements because the element grid is matched against the unlocked
        // tiles: a dish on a locked cell is dropped and an open cell is marked free.
        m_tiles->LoadGrid();
        m_elements->LoadGrid();
        m_merged = ElementScript::OnElementMerged.Subscribe([this](int i_level) { m_mergedLevels.push_back(i_level); });
    }

    // An element manager with the scene's dish template and pictures.
    static ElementManager& MakeElementManager()
    {
        ElementManager& elements = engine::GameObject::Create("ElementManager").AddComponent<ElementManager>();
        elements.ElementRoot = &engine::GameObject::Create("ElementRoot");
        elements.ElementTemplate = CoreScene::DishTemplate();
        CoreScene::SetBoardSprites(elements);
        return elements;
    }

    // Turns a cell into the pixel position a finger would have there, going through the same
    // camera and tile positions as the board, so tests need no pixel numbers of their own.
    engine::Vector2 ScreenOf(LineRow i_cell) const
    {
        const engine::Vector3 screen = m_camera->WorldToScreenPoint(m_tiles->GetTilePositionAtIndex(i_cell));
        return {screen.x, screen.y};
    }

    // Null when the cell holds no dish, as after a merge has emptied it.
    ElementScript* Dish(LineRow i_cell) const { return m_elements->GetElementScriptAt(i_cell); }

    // Creates the dish covered and looks it up again by its cell, returning null if none is there.
    // With i_uncovered it is opened directly, without a tap, so it can be dragged at once.
    ElementScript* Place(LineRow i_cell, int i_level, bool i_uncovered,
                         ElementCoverType i_cover = ElementCoverType::Better3)
    {
        m_elements->CreateNewElement(i_cover, i_level, i_cell);
        ElementScript* dish = Dish(i_cell);
        if (i_uncovered && dish != nullptr)
        {
            dish->UncoverElement();
        }
        return dish;
    }

    // A touch down on the cell, a move to the other cell and a release there.
    void Drag(LineRow i_from, engine::Vector2 i_to)
    {
        ElementScript* dish = Dish(i_from);
        ASSERT_NE(dish, nullptr);
        EXPECT_FALSE(dish->ElementInitialTap());
        m_neighbours.m_touchMove.Raise(i_to);
        m_neighbours.m_touchReleased.Raise(i_to);
    }

    // Members are destroyed in reverse order, so the declaration order matters: the publication
    // goes before the fake it points to, and the merge subscription goes before the list its
    // handler writes to.
    test::TempDataFolder m_folder;
    FakeBoardNeighbours m_neighbours;
    engine::ServiceToken m_neighboursPublication;
    engine::Camera* m_camera = nullptr;
    DataManager* m_data = nullptr;
    PlayerProfile* m_profile = nullptr;
    TileManager* m_tiles = nullptr;
    ElementManager* m_elements = nullptr;
    std::vector<int> m_mergedLevels;
    engine::Subscription m_merged;
};
} // namespace

TEST_F(BoardTest, NewGameHasSixFreeCells)
{
    EXPECT_EQ(m_elements->GetEmptySpace(), (std::vector<LineRow>{{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}));
    // Cell {0, 0} is locked, which is reported as kNoTile and not as kFree; only free cells count
    // as empty space.
    EXPECT_EQ(m_elements->GetElementTypeAtTile({0, 0}), ElementManager::kNoTile);
    for (const LineRow cell : m_elements->GetEmptySpace())
    {
        // Covered dishes take up a cell just as uncovered ones do.
        Place(cell, 4, false);
    }
    EXPECT_FALSE(m_elements->HasEmptySpace());
    EXPECT_TRUE(m_elements->GetEmptySpace().empty());
    EXPECT_EQ(m_elements->GetElementAsArray().size(), 6u);
}

TEST_F(BoardTest, TapUncoversAndTheDishProducesTwiceTheTableEachSecond)
{
    ElementScript* dish = Place({2, 1}, 4, false);
    ASSERT_NE(dish, nullptr);
    EXPECT_TRUE(dish->IsCovered());
    // Three seconds under the cover earn nothing; production starts with the tap below.
    StepFrames(30, 0.1f);
    EXPECT_EQ(m_profile->GetGoldForDisplay(), "0");

    EXPECT_TRUE(dish->ElementInitialTap());
    EXPECT_FALSE(dish->IsCovered());
    EXPECT_EQ(m_elements->GetElementAtTile({2, 1})->state, ElementCoverState::Uncovered);
    EXPECT_EQ(dish->Cover->GetComponent<engine::Animator>()->triggerHistory(), (std::vector<std::string>{"uncover"}));

    // Ten frames of 0.1 make one second and one payment of 208. The 40 frames after that bring the
    // total to 5 x 208 = 1040, shown as 1.04K.
    StepFrames(10, 0.1f);
    EXPECT_EQ(m_profile->GetGoldForDisplay(), "208");
    StepFrames(40, 0.1f);
    EXPECT_EQ(m_profile->GetGoldForDisplay(), "1.04K");
    // Five payments have been made, but the gold text was shown for the first alone.
    EXPECT_EQ(m_neighbours.m_goldTexts, (std::vector<std::string>{"208"}));

    // With true the rate is the plain table value, 104; with false it includes the doubling and
    // the bonuses, giving 208. The coin doubler makes that 416, and a prestige bonus of 1.5 makes
    // it 416 x 1.5 = 624.
    EXPECT_EQ(m_elements->GetGoldPerSecond(true).FormatToUI(), "104");
    EXPECT_EQ(m_elements->GetGoldPerSecond(false).FormatToUI(), "208");
    m_profile->SetCoinDoublerTime(60.0f);
    EXPECT_EQ(m_elements->GetGoldPerSecond(false).FormatToUI(), "416");
    m_neighbours.m_fBonus = 1.5f;
    EXPECT_EQ(m_elements->GetGoldPerSecond(false).FormatToUI(), "624");
}

TEST_F(BoardTest, TwoEqualDishesMergeIntoTheNextLevel)
{
    Place({2, 1}, 4, true);
    Place({2, 3}, 4, true);
    // Capturing starts after the dishes are placed, so the message looked for below must come from
    // the drag.
    test::ConsoleCapture console(true);
    Drag({2, 1}, ScreenOf({2, 3}));

    // The merged dish takes the target cell and the source cell becomes free. It is uncovered at
    // once and its cover type is Normal, although both dishes were placed as Better3.
    EXPECT_EQ(m_elements->GetElementTypeAtTile({2, 1}), ElementManager::kFree);
    EXPECT_EQ(m_elements->GetElementTypeAtTile({2, 3}), 5);
    ElementScript* merged = Dish({2, 3});
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->ElementLevel(), 5);
    EXPECT_FALSE(merged->IsCovered());
    EXPECT_EQ(merged->CoverType(), ElementCoverType::Normal);
    EXPECT_EQ(m_mergedLevels, (std::vector<int>{5}));
    EXPECT_TRUE(console.Contains("ElementMerged"));
    // The experience gained equals the level of the new dish, here 5, and the same 5 becomes the
    // profile's highest dish level.
    EXPECT_EQ(m_profile->Experience(), 5);
    EXPECT_EQ(m_profile->ElementLevel(), 5);
    EXPECT_EQ(m_neighbours.m_voices, (std::vector<int>{5}));

    // The grid is already right after the release, but the objects below the root are counted only
    // after a frame, when the two old dishes are gone and one is left.
    Step();
    EXPECT_EQ(m_elements->ElementRoot->childCount(), 1u);
    EXPECT_EQ(Dish({2, 1}), nullptr);
}

TEST_F(BoardTest, DraggingMarksSameLevelDishesAndHighlightsTheTileBelow)
{
    Place({2, 1}, 4, true);
    Place({3, 3}, 4, true);
    Place({3, 1}, 6, true);
    // The tap alone marks the partners, before the finger has moved: {3, 3} holds the same level
    // 4, {3, 1} holds level 6 and stays unmarked.
    ASSERT_FALSE(Dish({2, 1})->ElementInitialTap());
    EXPECT_TRUE(m_tiles->GetTileScript({3, 3})->TileSame->activeSelf());
    EXPECT_FALSE(m_tiles->GetTileScript({3, 1})->TileSame->activeSelf());

    m_neighbours.m_touchMove.Raise(ScreenOf({3, 2}));
    EXPECT_TRUE(m_tiles->GetTileScript({3, 2})->TileHighlight->activeSelf());
    EXPECT_FALSE(m_tiles->GetTileScript({3, 3})->TileHighlight->activeSelf());

    // The release clears both the partner marks and the highlight, even though nothing merged.
    m_neighbours.m_touchReleased.Raise(ScreenOf({3, 2}));
    EXPECT_FALSE(m_tiles->GetTileScript({3, 3})->TileSame->activeSelf());
    EXPECT_FALSE(m_tiles->GetTileScript({3, 2})->TileHighlight->activeSelf());
}

TEST_F(BoardTest, LevelUpReportsTheBoardsBaseEarnRate)
{
    // Keeps the earn rate that was last set when the level-up event is sent. Copying it at that
    // moment proves the parameter was set before the event, and a later change cannot alter the
    // result.
    struct EarnRate final : IGameAnalytics
    {
        void SetIntegerParameter(std::string_view, int) override {}
        void SetStringParameter(std::string_view i_id, std::string_view i_value) override
        {
            if (i_id == "MeasureId_EARN_RATE")
            {
                m_sLast = i_value;
            }
        }
        void SetBooleanParameter(std::string_view, bool) override {}
        void SendEvent(std::string_view i_id) override
        {
            if (i_id == "EventId_LevelUp")
            {
                m_sAtLevelUp = m_sLast;
            }
        }
        std::string m_sLast;
        std::string m_sAtLevelUp;
    } analytics;
    engine::ServiceToken publication = engine::Publish<IGameAnalytics>(&analytics);

    // Two merges of level-4 dishes give the last 10 experience of the first tile level; the board then
    // holds two uncovered level-5 dishes.
    m_profile->SetExperience(DataManager::Instance()->GetLevelData(1) - 10);
    Place({2, 1}, 4, true);
    Place({2, 2}, 4, true);
    Place({3, 1}, 4, true);
    Place({3, 2}, 4, true);
    Drag({2, 1}, ScreenOf({2, 2}));
    Drag({3, 1}, ScreenOf({3, 2}));
    publication.Reset();
    EXPECT_EQ(m_profile->TileLevel(), 2);
    // Each level-5 dish contributes 335, so the two together give 670. The second merge must
    // already be on the board when the event goes out, or the rate would still include level-4
    // dishes.
    EXPECT_EQ(analytics.m_sAtLevelUp, "670");
}

TEST_F(BoardTest, UnequalOrCoveredTargetsSwap)
{
    ElementScript* four = Place({2, 1}, 4, true);
    ElementScript* covered = Place({2, 3}, 4, false);
    // Equal levels are not enough to merge: the target is still covered, so the two change places
    // and the cover stays on.
    Drag({2, 1}, ScreenOf({2, 3}));
    EXPECT_TRUE(m_mergedLevels.empty());
    EXPECT_EQ(four->GridPosition(), LineRow(2, 3));
    EXPECT_EQ(covered->GridPosition(), LineRow(2, 1));
    EXPECT_EQ(m_elements->GetElementAtTile({2, 1})->state, ElementCoverState::Covered);
    EXPECT_EQ(four->transform().position().x, m_tiles->GetTilePositionAtIndex(2, 3).x);

    // The level-4 dish now sits on {2, 3}, so this drag meets an uncovered target of another
    // level, the other case that swaps.
    Place({3, 1}, 6, true);
    Drag({3, 1}, ScreenOf({2, 3}));
    EXPECT_EQ(Dish({2, 3})->ElementLevel(), 6);
    EXPECT_EQ(Dish({3, 1})->ElementLevel(), 4);
}

TEST_F(BoardTest, DropsOnFreeTilesOnlyOnceTheTutorialPartIsDone)
{
    ElementScript* dish = Place({2, 1}, 4, true);
    // With the first tutorial part unfinished, a drop on a free cell is refused and the dish keeps
    // its place.
    Drag({2, 1}, ScreenOf({3, 3}));
    EXPECT_EQ(dish->GridPosition(), LineRow(2, 1));

    m_profile->SetFTUEFirstCompleted(true);
    Drag({2, 1}, ScreenOf({3, 3}));
    EXPECT_EQ(dish->GridPosition(), LineRow(3, 3));
    EXPECT_EQ(m_elements->GetElementTypeAtTile({3, 3}), 4);
    EXPECT_EQ(m_elements->GetElementTypeAtTile({2, 1}), ElementManager::kFree);

    // Outside every tile: back to its cell.
    Drag({3, 3}, {0.0f, 0.0f});
    EXPECT_EQ(dish->GridPosition(), LineRow(3, 3));
    EXPECT_EQ(dish->transform().position().y, m_tiles->GetTilePositionAtIndex(3, 3).y);
}

TEST_F(BoardTest, LastLevelDishGoesBack)
{
    // Level 39 is the end of the merge chain, so two equal uncovered dishes neither merge nor
    // disappear.
    Place({2, 1}, 39, true);
    Place({2, 3}, 39, true);
    Drag({2, 1}, ScreenOf({2, 3}));
    EXPECT_TRUE(m_mergedLevels.empty());
    EXPECT_EQ(Dish({2, 1})->ElementLevel(), 39);
    EXPECT_EQ(Dish({2, 3})->ElementLevel(), 39);
}

TEST_F(BoardTest, MysteryTapRaisesTheEventAndKeepsTheCover)
{
    ElementScript* mystery = Place({2, 2}, 6, false, ElementCoverType::Mystery);
    std::vector<ElementScript*> raised;
    engine::Subscription subscription =
        ElementScript::OnElementMystery.Subscribe([&raised](ElementScript* i_dish) { raised.push_back(i_dish); });
    // The tap counts as handled and passes this dish to the listeners, but does not open it. The
    // cover stays on and goes mute.
    EXPECT_TRUE(mystery->ElementInitialTap());
    EXPECT_EQ(raised, (std::vector<ElementScript*>{mystery}));
    EXPECT_TRUE(mystery->IsCovered());
    EXPECT_TRUE(mystery->Cover->GetComponent<DishCoverScript>()->Mute());
}

TEST_F(BoardTest, OnlyOneDishIsDraggedAtATime)
{
    ElementScript* first = Place({2, 1}, 4, true);
    ElementScript* second = Place({3, 1}, 7, true);
    EXPECT_FALSE(first->ElementInitialTap());
    // The touch input lost the first drag; a second one starts.
    EXPECT_FALSE(second->ElementInitialTap());
    EXPECT_EQ(ElementScript::Dragged(), second);
    // The first dish went back to {2, 1} when the second drag began, so this release finds it
    // there. Had it still been listening to the touch, it would have handled the release too.
    m_neighbours.m_touchReleased.Raise(ScreenOf({2, 1}));
    // Only the second dish dropped (a swap), the first went back.
    EXPECT_EQ(second->GridPosition(), LineRow(2, 1));
    EXPECT_EQ(first->GridPosition(), LineRow(3, 1));
    EXPECT_EQ(ElementScript::Dragged(), nullptr);

    // A pause ends a drag: the dish is back on its tile and later touches do not reach it.
    EXPECT_FALSE(first->ElementInitialTap());
    m_neighbours.m_touchMove.Raise({0.0f, 0.0f});
    m_runner.Pause();
    EXPECT_EQ(ElementScript::Dragged(), nullptr);
    EXPECT_EQ(first->transform().position().x, m_tiles->GetTilePositionAtIndex(3, 1).x);
    m_neighbours.m_touchReleased.Raise(ScreenOf({2, 1}));
    EXPECT_EQ(first->GridPosition(), LineRow(3, 1));
}

TEST_F(BoardTest, SavedGridIsRebuiltAndReconciledWithTheTiles)
{
    m_profile->SetFTUEFirstCompleted(true);
    Place({2, 1}, 4, true);
    Place({3, 3}, 9, false);
    ASSERT_TRUE(m_elements->SaveGrid());
    ElementManager::GridData saved = *SaveManager::LoadData<ElementManager::GridData>(m_folder / "SaveData/grid.bin");
    // The grid is stored line by line with five cells to a line: {2, 1} is 2 x 5 + 1 = 11 and {3,
    // 3} is 3 x 5 + 3 = 18. One array holds the level or a marker, the other the full dish data.
    EXPECT_EQ(saved.grid[11], 4);
    EXPECT_EQ(saved.gridElement[18]->level, 9);

    // A dish on a cell whose tile is locked, and an unlocked cell marked as having no tile.
    saved.grid[0] = 7;
    saved.gridElement[0] =
        ElementScript::ElementData{7, ElementCoverType::Normal, {0, 0}, ElementCoverState::Uncovered};
    saved.grid[12] = ElementManager::kNoTile;
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::GRID_BIN, saved));

    // Both the manager and the root with its dishes must go, so that what is checked below can
    // come only from the altered save. The tiles stay and decide which cells are open.
    engine::Destroy(&m_elements->gameObject());
    engine::Destroy(m_elements->ElementRoot);
    Step();
    m_elements = &MakeElementManager();
    Step();
    m_elements->LoadGrid();

    EXPECT_EQ(m_elements->GetElementTypeAtTile({0, 0}), ElementManager::kNoTile);
    EXPECT_EQ(m_elements->GetElementAtTile({0, 0}), nullptr);
    EXPECT_EQ(m_elements->GetElementTypeAtTile({2, 2}), ElementManager::kFree);
    ASSERT_NE(Dish({2, 1}), nullptr);
    EXPECT_FALSE(Dish({2, 1})->IsCovered());
    ASSERT_NE(Dish({3, 3}), nullptr);
    EXPECT_TRUE(Dish({3, 3})->IsCovered());
    EXPECT_EQ(Dish({3, 3})->ElementLevel(), 9);
    // Only the two dishes on open cells were built; the level-7 dish put on the locked cell left
    // no object behind.
    EXPECT_EQ(m_elements->ElementRoot->childCount(), 2u);
}

TEST_F(BoardTest, PrestigeClearsTheBoard)
{
    Place({2, 1}, 4, true);
    m_profile->PrestigePlayer();
    // The reset takes several frames: the cells lose their tiles at once, the six starting cells
    // are free again after three frames, and the old dish objects are gone by the end.
    EXPECT_EQ(m_elements->GetElementTypeAtTile({2, 1}), ElementManager::kNoTile);
    StepFrames(3);
    EXPECT_EQ(m_elements->GetEmptySpace().size(), 6u);
    StepFrames(30);
    EXPECT_EQ(m_elements->ElementRoot->childCount(), 0u);
}

TEST_F(BoardTest, CoverWobblesSoundEveryFewWobblesUntilUncovering)
{
    ElementScript* dish = Place({2, 1}, 4, false);
    Step();
    DishCoverScript* cover = dish->Cover->GetComponent<DishCoverScript>();
    const auto wobbles = [this]
    {
        return std::count(m_neighbours.m_sounds.begin(), m_neighbours.m_sounds.end(),
                          IBoardNeighbours::ESound::DishWobble);
    };
    cover->AnimEventWobble();
    EXPECT_EQ(wobbles(), 1);
    int more = 0;
    // The first wobble sounds, then 4 to 9 more pass until the next sound. The limit of 20 ends
    // the loop if that sound never comes, and the upper bound below then fails.
    while (wobbles() == 1 && more < 20)
    {
        cover->AnimEventWobble();
        ++more;
    }
    EXPECT_GE(more, 4);
    EXPECT_LE(more, 9);

    cover->AnimEventUncover();
    EXPECT_TRUE(cover->Mute());
    // Once uncovering has begun a wobble adds no sound, so the count stays at 2. The cover itself
    // goes after the end event and one more frame.
    cover->AnimEventWobble();
    EXPECT_EQ(wobbles(), 2);
    cover->AnimEventUncoverEnd();
    Step();
    EXPECT_FALSE(dish->Cover);
}
