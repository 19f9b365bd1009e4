/*
 * Tests how the tile manager builds, grows, saves and rebuilds the set of unlocked board tiles.
 * The fixture makes a profile and a manager on a temporary data folder but builds no grid; a test
 * calls LoadGrid when it wants one, so it can put a saved file in place first. Cells are numbered
 * line * 5 + row, 40 in all, and a non-zero byte in the grid marks an open tile. Two subscriptions
 * record the tiles created and count the finished builds.
 */
#include "game/board/TileManager.h"

#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "game/board/BoardSize.h"
#include "game/core/CoreScene.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/SaveManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
class TileManagerTest : public test::EngineFixture
{
protected:
    TileManagerTest()
    {
        m_profile = &engine::GameObject::Create("PlayerProfile").AddComponent<PlayerProfile>();
        m_tiles = &MakeManager();
        // Subscribed before any LoadGrid, so the first build is recorded as well.
        m_subscriptions.push_back(TileManager::OnTileCreated.Subscribe([this](int i_line, int i_row)
                                                                       { m_created.emplace_back(i_line, i_row); }));
        m_subscriptions.push_back(TileManager::OnTileInitialised.Subscribe([this] { ++m_iInitialised; }));
        Step();
        m_profile->LoadProfile();
    }

    static TileManager& MakeManager()
    {
        TileManager& tiles = engine::GameObject::Create("TileManager").AddComponent<TileManager>();
        tiles.TileTemplate = CoreScene::TileTemplate();
        return tiles;
    }

    // The set is sorted, which set_difference in UnlockAt relies on.
    std::set<int> Unlocked() const
    {
        std::set<int> cells;
        for (int i = 0; i < BoardSize::kCells; ++i)
        {
            if (m_tiles->Data().grid[static_cast<std::size_t>(i)] != 0)
            {
                cells.insert(i);
            }
        }
        return cells;
    }

    // Unlocks one tile at the given level and answers the new cell (-1 for none).
    int UnlockAt(int i_level)
    {
        // The new cell is found by comparing the open cells before and after the level-up, since
        // the manager is not asked which one it chose.
        const std::set<int> before = Unlocked();
        m_profile->SetTileLevel(i_level);
        m_tiles->DoTileLevelUp();
        std::vector<int> added;
        std::ranges::set_difference(Unlocked(), before, std::back_inserter(added));
        EXPECT_LE(added.size(), 1u);
        return added.empty() ? -1 : added.front();
    }

    test::TempDataFolder m_folder;
    PlayerProfile* m_profile = nullptr;
    TileManager* m_tiles = nullptr;
    std::vector<LineRow> m_created;
    int m_iInitialised = 0;
    // Declared last and so destroyed first, while the members the callbacks write to still exist.
    std::vector<engine::Subscription> m_subscriptions;
};
} // namespace

TEST_F(TileManagerTest, NewGameBuildsTheSixDefaultTiles)
{
    m_tiles->LoadGrid();
    EXPECT_TRUE(m_tiles->isInit());
    EXPECT_EQ(Unlocked(), (std::set<int>{11, 12, 13, 16, 17, 18}));
    EXPECT_EQ(m_created, (std::vector<LineRow>{{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(m_iInitialised, 1);

    const engine::Vector3 position = m_tiles->GetTilePositionAtIndex(3, 1);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.y, -3.0f);
    EXPECT_FLOAT_EQ(position.z, 1.0f);
    EXPECT_EQ(m_tiles->GetTilePositionAtIndex(0, 0).x, 0.0f);
    ASSERT_NE(m_tiles->GetTileScript({2, 3}), nullptr);
    EXPECT_EQ(m_tiles->GetTileScript({2, 3})->gameObject().name(), "tile_line:2_row:3");
    EXPECT_EQ(m_tiles->GetTileScript({0, 0}), nullptr);

    // The bounds passed in are widened: each -1 gives way to a value found, while a maxRow of 7
    // stays because the highest open row is only 3.
    int minLine = -1, maxLine = -1, minRow = -1, maxRow = 7;
    m_tiles->GetGridBounds(minLine, maxLine, minRow, maxRow);
    EXPECT_EQ(minLine, 2);
    EXPECT_EQ(maxLine, 3);
    EXPECT_EQ(minRow, 1);
    EXPECT_EQ(maxRow, 7);
    const engine::Vector3 middle = m_tiles->GetGridMiddle();
    EXPECT_FLOAT_EQ(middle.x, 2.0f);
    EXPECT_FLOAT_EQ(middle.y, -2.5f);
    EXPECT_FLOAT_EQ(middle.z, 0.0f);
}

// The object is made by hand and the manager never sees it, so the cell can come only from its
// name.
TEST_F(TileManagerTest, TileNamesParseBackToTheirCell)
{
    engine::GameObject& tile = engine::GameObject::Create(TileManager::TileName(5, 3));
    EXPECT_EQ(tile.name(), "tile_line:5_row:3");
    EXPECT_EQ(TileManager::GetTileGridPosition(tile.transform()), LineRow(5, 3));
}

TEST_F(TileManagerTest, UnlockFollowsTheGroupOfTheTileLevel)
{
    m_tiles->LoadGrid();
    EXPECT_EQ(UnlockAt(1), -1);

    // Level 4 with (4,1) and (4,3) open: only (4,2) is left in the group.
    m_tiles->CreateTile(4, 1);
    m_tiles->CreateTile(4, 3);
    EXPECT_EQ(UnlockAt(4), 22);
    // With (4,2) taken as well, level 3 finds nothing left to open.
    EXPECT_EQ(UnlockAt(3), -1);

    // The pick within a group is not fixed, so (1,0), (1,4), (5,0) and (5,4) are all accepted.
    const int corner = UnlockAt(18);
    EXPECT_TRUE(corner == 5 || corner == 9 || corner == 25 || corner == 29) << corner;
    const int top = UnlockAt(21);
    EXPECT_TRUE(top >= 0 && top < BoardSize::kRows) << top << " lies on the top line";

    // The new tile glows.
    const engine::Animator* animator =
        m_tiles->GetTileScript({top / BoardSize::kRows, top % BoardSize::kRows})->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"glow"}));
}

TEST_F(TileManagerTest, EveryLevelUpToTheTopOpensOneTile)
{
    m_tiles->LoadGrid();
    // Levels 2 to 35 are 34 level-ups, which with the six default tiles fill all 40 cells; a
    // further call then finds none.
    for (int level = 2; level <= 35; ++level)
    {
        EXPECT_GE(UnlockAt(level), 0) << level;
    }
    EXPECT_EQ(Unlocked().size(), 40u);
    EXPECT_EQ(UnlockAt(35), -1);
}

TEST_F(TileManagerTest, SavesInTheFrameAfterAChangeOnceTheTutorialPartIsDone)
{
    const std::string file = m_folder / "SaveData/tile.bin";
    m_tiles->LoadGrid();
    Step();
    SaveManager::WaitForSaves();
    EXPECT_FALSE(engine::Files::Exists(file));

    m_profile->SetFTUEFirstCompleted(true);
    m_tiles->CreateTile(0, 4);
    Step();
    // The write may still be under way when the frame ends, so the file is looked at only after
    // this wait.
    SaveManager::WaitForSaves();
    ASSERT_TRUE(engine::Files::Exists(file));
    const std::vector<std::uint8_t> first = *engine::Files::ReadAllBytes(file);

    // A second manager builds the saved set and writes the same bytes.
    engine::Destroy(&m_tiles->gameObject());
    Step();
    // The helpers reach the grid through m_tiles, which must not go on pointing at the destroyed
    // manager.
    m_tiles = &MakeManager();
    Step();
    m_created.clear();
    m_tiles->LoadGrid();
    // The six default tiles and (0,4), counted from the cleared record.
    EXPECT_EQ(m_created.size(), 7u);
    EXPECT_TRUE(m_tiles->IsUnlocked(0, 4));
    ASSERT_TRUE(m_tiles->SaveGrid());
    EXPECT_EQ(*engine::Files::ReadAllBytes(file), first);
}

// LoadGrid is not called, so the manager quits with no grid built. All 40 cells are saved as open
// and the tutorial flag allows saving, so a write of any other set at quit would show.
TEST_F(TileManagerTest, QuitBeforeBuildingKeepsTheSavedSet)
{
    TileManager::TileData saved;
    saved.grid.assign(BoardSize::kCells, 1);
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::TILE_BIN, saved));
    m_profile->SetFTUEFirstCompleted(true);
    m_runner.Quit();
    EXPECT_EQ(SaveManager::LoadData<TileManager::TileData>(m_folder / "SaveData/tile.bin")->grid,
              std::vector<std::uint8_t>(BoardSize::kCells, 1));
}

TEST_F(TileManagerTest, DamagedSetIsUnreadableAndTheDefaultsAreBuilt)
{
    TileManager::TileData damaged;
    // One cell short of the board's 40, which makes the load reject the set.
    damaged.grid.assign(39, 1);
    ASSERT_TRUE(SaveManager::SaveData(SaveManager::SAVE_FOLDER, SaveManager::TILE_BIN, damaged));
    test::ConsoleCapture console(true);
    m_tiles->LoadGrid();
    EXPECT_EQ(Unlocked(), (std::set<int>{11, 12, 13, 16, 17, 18}));
    // The failed load removes the whole SaveData folder, not just tile.bin.
    EXPECT_FALSE(engine::Files::DirectoryExists(m_folder / "SaveData"));
}

TEST_F(TileManagerTest, PrestigeRebuildsTheDefaultTiles)
{
    m_tiles->LoadGrid();
    m_tiles->CreateTile(4, 2);
    // The reference turns false once its object is destroyed, so the old tile can be followed past
    // its removal.
    engine::ObjectRef<TileScript> old = m_tiles->GetTileScript({4, 2});
    m_created.clear();

    m_profile->PrestigePlayer();
    // Right after the prestige the manager no longer answers the old tiles, though their objects
    // live on, disabled. The defaults are back within 3 frames and the old object is gone 20
    // frames later.
    EXPECT_EQ(m_tiles->GetTileScript({2, 2}), nullptr);
    EXPECT_FALSE(old->enabled());
    StepFrames(3);
    EXPECT_EQ(Unlocked(), (std::set<int>{11, 12, 13, 16, 17, 18}));
    EXPECT_EQ(m_created.size(), 6u);
    EXPECT_EQ(m_iInitialised, 2);
    StepFrames(20);
    EXPECT_FALSE(old);
    EXPECT_NE(m_tiles->GetTileScript({2, 2}), nullptr);
}

TEST_F(TileManagerTest, HighlightFollowsTheDraggedPoint)
{
    m_tiles->LoadGrid();
    TileScript* tile = m_tiles->GetTileScript({3, 2});
    ASSERT_NE(tile, nullptr);
    // The tile's centre is at (2, -3), so this point is 0.2 and 0.3 away and still on the tile;
    // the origin is not.
    tile->HighlightTile({2.2f, -3.3f, 0.0f}, false);
    EXPECT_TRUE(tile->TileHighlight->activeSelf());
    tile->HighlightTile({0.0f, 0.0f, 0.0f}, false);
    EXPECT_FALSE(tile->TileHighlight->activeSelf());
    // This is the exact centre, so only the true flag can keep the highlight off.
    tile->HighlightTile({2.0f, -3.0f, 0.0f}, true);
    EXPECT_FALSE(tile->TileHighlight->activeSelf());

    tile->ShowSameType(true);
    EXPECT_TRUE(tile->TileSame->activeSelf());
    tile->ShowSameType(false);
    EXPECT_FALSE(tile->TileSame->activeSelf());
}
