/*
 * Checks how the game manager puts dishes on the board, handles store purchases and announces the
 * start of the game. The fixture runs a whole core world on a temporary folder, where a new game
 * has six open tiles. Purchases are driven by raising the store item's request event, and the
 * results are read from the wallet, the experience, the board and the purchase counts.
 */
#include "CoreWorld.h"
#include "game/board/BoardSize.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
class GameManagerTest : public ::testing::Test
{
protected:
    // Each pass must take the first free cell, or the loop would not end. Nothing happens when no
    // more than i_left cells are free.
    void FillBut(std::size_t i_left)
    {
        while (m_world.Elements().GetEmptySpace().size() > i_left)
        {
            m_world.Place(m_world.Elements().GetEmptySpace().front(), 1, true);
        }
    }
    // Adds to the wallet and does not set it: 3000 followed by 5000 makes 8000.
    void GiveGold(const char* i_amount)
    {
        BigNumber gold;
        gold.CreateFromString(i_amount);
        m_world.Profile().AddGold(gold);
    }

    // Declared before the world, so the folder is there when the world starts and is still there
    // when its destructor quits and saves.
    test::TempDataFolder m_folder;
    test::CoreWorld m_world;
};
} // namespace

TEST_F(GameManagerTest, SpawnElementUsesTheLastFreeCellAndFailsOnAFullBoard)
{
    FillBut(1);
    // Taken before the spawn, because the cell is no longer in the free list afterwards.
    const LineRow last = m_world.Elements().GetEmptySpace().front();
    EXPECT_TRUE(m_world.Game().SpawnElement(ElementCoverType::Normal, 3));
    EXPECT_EQ(m_world.Elements().GetElementTypeAtTile(last), 3);
    EXPECT_FALSE(m_world.Game().SpawnElement(ElementCoverType::Normal, 3));
}

TEST_F(GameManagerTest, SpawnElementAtTakesOnlyAFreeTile)
{
    m_world.Place({2, 1}, 1, true);
    EXPECT_TRUE(m_world.Game().SpawnElementAt({3, 3}, ElementCoverType::Normal, 2));
    EXPECT_EQ(m_world.Elements().GetElementTypeAtTile({3, 3}), 2);
    EXPECT_FALSE(m_world.Game().SpawnElementAt({2, 1}, ElementCoverType::Normal, 2));
    // A cell with no tile, or off the board, would hold a dish nobody can reach.
    EXPECT_FALSE(m_world.Game().SpawnElementAt({0, 0}, ElementCoverType::Normal, 2));
    // kLines is one past the last line, so this cell is off the board.
    EXPECT_FALSE(m_world.Game().SpawnElementAt({BoardSize::kLines, 0}, ElementCoverType::Normal, 2));
    EXPECT_EQ(m_world.Elements().GetElementTypeAtTile({0, 0}), ElementManager::kNoTile);
}

TEST_F(GameManagerTest, APurchaseSpendsThePriceAndGivesExperienceForEveryLevelUpToTheItems)
{
    // The item costs 47K, so 48720 leaves 1720, written in groups of three digits as 001720.
    GiveGold("48720");
    StoreAssetScript* item = m_world.Store().GetStoreAsset(3);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Price.FormatToUI(), "47K");
    std::vector<int> experience;
    // The total is read inside the event, so each grant shows. A level 3 item gives 1, then 2,
    // then 3, making totals of 1, 3 and 6.
    engine::Subscription added =
        PlayerProfile::OnExperienceAdded.Subscribe([&] { experience.push_back(m_world.Profile().Experience()); });

    StoreAssetScript::OnStoreAssetRequested.Raise(item, false);
    EXPECT_EQ(m_world.Profile().Wallet().FormatToString(), "001720");
    EXPECT_EQ(experience, (std::vector<int>{1, 3, 6}));
    ASSERT_EQ(m_world.Elements().GetElementAsArray().size(), 1u);
    const ElementScript::ElementData dish = m_world.Elements().GetElementAsArray().front();
    EXPECT_EQ(dish.level, 3);
    EXPECT_EQ(dish.coverType, ElementCoverType::Shop);
    EXPECT_EQ(dish.state, ElementCoverState::Covered);
    EXPECT_EQ(item->PurchaseCount, 1u);
    EXPECT_EQ(m_world.Store().Purchases().at(3), 1u);
}

TEST_F(GameManagerTest, APurchaseWithoutTheGoldOrOnAFullBoardChangesNothing)
{
    // Short of the 47K this item costs, so the request takes no gold and places no dish.
    GiveGold("3000");
    StoreAssetScript* item = m_world.Store().GetStoreAsset(3);
    StoreAssetScript::OnStoreAssetRequested.Raise(item, false);
    EXPECT_EQ(m_world.Profile().Wallet().FormatToString(), "003000");
    EXPECT_TRUE(m_world.Elements().GetElementAsArray().empty());

    GiveGold("5000");
    FillBut(0);
    StoreAssetScript::OnStoreAssetRequested.Raise(item, false);
    EXPECT_EQ(m_world.Profile().Wallet().FormatToString(), "008000");
    EXPECT_EQ(m_world.Profile().Experience(), 0);
    EXPECT_EQ(item->PurchaseCount, 0u);
}

// Uses no fixture, since its world would be running before the test could save dishes. The first
// world quits at the end of its scope, and the second reads the same folder.
TEST(GameManager, TheGameIsAnnouncedOnceTheSavedDishesExist)
{
    test::TempDataFolder folder;
    {
        test::CoreWorld world;
        world.Place({2, 1}, 3, true);
        world.Place({3, 2}, 5, false);
    }
    std::vector<std::size_t> freeAtStart;
    // Subscribed between the two worlds, so only the second one's announcement is heard.
    engine::Subscription initialised = GameManager::OnGameInitialised.Subscribe(
        [&] { freeAtStart.push_back(ElementManager::Instance()->GetEmptySpace().size()); });
    test::CoreWorld world;
    // Six tiles less two restored dishes leave 4 free; an announcement before the dishes were back
    // would have read 6. The single entry shows that it came once.
    EXPECT_EQ(freeAtStart, (std::vector<std::size_t>{4}));
}
