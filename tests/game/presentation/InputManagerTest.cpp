/*
 * Checks which touches reach the board and what becomes of a drag that is cut short. Touches go in
 * through the simulated device, and the results are read from the dishes, the tile contents and
 * the counted move and release events. Blockers hold the board by a shared count of claims, so
 * input returns when the last claim is gone.
 */
#include "game/presentation/InputManager.h"

#include "../core/CoreWorld.h"
#include "engine/object/GameObject.h"
#include "game/popups/UnlockPopupController.h"
#include "game/presentation/BlockerController.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
class InputManagerTest : public ::testing::Test
{
protected:
    InputManagerTest()
    {
        m_moves = InputManager::OnTouchMove.Subscribe([this](engine::Vector3) { ++m_iMoves; });
        m_releases = InputManager::OnTouchReleased.Subscribe([this](engine::Vector3) { ++m_iReleases; });
    }

    engine::Vector3 TilePosition(LineRow i_cell) const { return m_world.Tiles().GetTilePositionAtIndex(i_cell); }

    test::TempDataFolder m_folder;
    test::CoreWorld m_world;
    int m_iMoves = 0;
    int m_iReleases = 0;
    // Declared last and so destroyed first, which ends the callbacks into this fixture while its
    // counters and the world still exist.
    engine::Subscription m_moves;
    engine::Subscription m_releases;
};
} // namespace

// The touch is used up by uncovering the dish: the rest of the same drag raises no move or
// release, and the dish stays on its tile.
TEST_F(InputManagerTest, ATouchThatUncoversMovesNothing)
{
    ElementScript* dish = m_world.Place({2, 1}, 4, false);
    m_world.Drag({2, 1}, {2, 3});

    EXPECT_FALSE(dish->IsCovered());
    EXPECT_EQ(m_world.Elements().GetElementTypeAtTile({2, 1}), 4);
    EXPECT_EQ(dish->transform().position(), TilePosition({2, 1}));
    EXPECT_EQ(m_iMoves, 0);
    EXPECT_EQ(m_iReleases, 0);
}

// The events do not depend on a dish being held. The drag starts on an empty tile, and the dish at
// its end is left as it was.
TEST_F(InputManagerTest, ATouchBeganOffTheDishesStillRaisesItsMovesAndRelease)
{
    m_world.Place({2, 3}, 4, true);
    m_world.Drag({2, 1}, {2, 3});

    EXPECT_EQ(m_iMoves, 1);
    EXPECT_EQ(m_iReleases, 1);
    EXPECT_EQ(m_world.Elements().GetElementTypeAtTile({2, 1}), ElementManager::kFree);
    EXPECT_EQ(m_world.Elements().GetElementTypeAtTile({2, 3}), 4);
}

TEST_F(InputManagerTest, InputWaitsUntilEveryBlockerIsHidden)
{
    const InputManager& input = *InputManager::Instance();
    // Claims are compared with this starting value, since the count is shared. Two blockers raise
    // it by 2, hiding the first twice lowers it by just 1, and hiding the second brings it back.
    const int claimsBefore = BlockerController::Claims();
    engine::GameObject& first = engine::GameObject::Create("PopupA");
    first.AddComponent<BlockerController>();
    engine::GameObject& second = engine::GameObject::Create("PopupB");
    second.AddComponent<BlockerController>();
    EXPECT_EQ(BlockerController::Claims(), claimsBefore + 2);

    ElementScript* dish = m_world.Place({2, 1}, 4, false);
    first.SetActive(false);
    // Hidden twice, or a stray release by code: the claim still shown holds the board.
    first.SetActive(false);
    // Releasing by code must not cancel a claim that a visible blocker still holds.
    InputManager::Instance()->BlockInput(false);
    EXPECT_EQ(BlockerController::Claims(), claimsBefore + 1);
    EXPECT_TRUE(input.IsBlocked());
    m_world.Tap({2, 1});
    EXPECT_TRUE(dish->IsCovered());

    second.SetActive(false);
    EXPECT_EQ(BlockerController::Claims(), claimsBefore);
    EXPECT_FALSE(input.IsBlocked());
    m_world.Tap({2, 1});
    EXPECT_FALSE(dish->IsCovered());
}

// The store and a popup over it each hold the board: closing the popup leaves touches on the board (through the
// camera) unheard until the store closes too.
TEST_F(InputManagerTest, APopupClosedOverTheOpenStoreLeavesTheBoardBlocked)
{
    ElementScript* dish = m_world.Place({2, 1}, 4, false);
    ASSERT_TRUE(m_world.TapUi(*engine::GameObject::Find("StoreButton")));
    ASSERT_TRUE(m_world.Store().Group->activeInHierarchy());
    BioPopupController& bio = *BioPopupController::Instance();
    bio.Setup(0);
    bio.Show(true);
    m_world.Step();
    ASSERT_TRUE(m_world.TapClose("BioPopup"));
    // Time for the closed popup to go before the store is checked alone.
    m_world.StepSeconds(0.5f);
    ASSERT_FALSE(bio.Group->activeInHierarchy());
    ASSERT_TRUE(m_world.Store().Group->activeInHierarchy());

    m_world.Tap({2, 1});
    EXPECT_TRUE(dish->IsCovered()) << "the board took a touch under the open store";

    m_world.Store().CloseStore();
    m_world.Step();
    m_world.Tap({2, 1});
    EXPECT_FALSE(dish->IsCovered());
}

// A drag that loses its touch sends the dish back; the next drag then merges once.
TEST(InputManager, ACancelledBlockedOrPausedDragGoesBack)
{
    enum class ELoss
    {
        Cancel,
        Block,
        Pause
    };
    // Each round gets its own folder and world, so the experience checked at the end starts from a
    // fresh profile.
    for (const ELoss loss : {ELoss::Cancel, ELoss::Block, ELoss::Pause})
    {
        SCOPED_TRACE(static_cast<int>(loss));
        test::TempDataFolder folder;
        test::CoreWorld world;
        ElementScript* dragged = world.Place({2, 1}, 4, true);
        world.Place({2, 3}, 4, true);

        world.Runner().TouchBegin(world.ScreenOf({2, 1}));
        // A frame after each touch change lets the game see the begin and the move separately, and
        // the drag must be running before it is lost.
        world.Step();
        world.Runner().TouchMove(world.ScreenOf({2, 3}));
        world.Step();
        ASSERT_EQ(ElementScript::Dragged(), dragged);
        switch (loss)
        {
        case ELoss::Cancel:
            world.Runner().TouchCancel();
            world.Step();
            break;
        case ELoss::Block:
            // Blocked before the finger lifts, so the end of the touch falls into the blocked
            // time. The drag must still be dropped, and unblocking afterwards lets the next one
            // through.
            InputManager::Instance()->BlockInput(true);
            world.Runner().TouchEnd();
            world.Step();
            InputManager::Instance()->BlockInput(false);
            break;
        case ELoss::Pause:
            world.Runner().Pause();
            world.Runner().Resume();
            // The finger lifts after the resume, and this late end must not drop the dish on the
            // tile it was dragged to.
            world.Runner().TouchEnd();
            world.Step();
            break;
        }
        EXPECT_EQ(ElementScript::Dragged(), nullptr);
        EXPECT_EQ(dragged->transform().position(), world.Tiles().GetTilePositionAtIndex({2, 1}));
        EXPECT_EQ(world.Elements().GetElementTypeAtTile({2, 1}), 4);
        world.Step();

        world.Drag({2, 1}, {2, 3});
        world.Step();
        EXPECT_EQ(world.Elements().GetElementTypeAtTile({2, 1}), ElementManager::kFree);
        EXPECT_EQ(world.Elements().GetElementTypeAtTile({2, 3}), 5);
        // One merge of two level-4 dishes into a level 5 brings 5 experience. A higher total would
        // mean that the lost drag had merged too.
        EXPECT_EQ(world.Profile().Experience(), 5);
    }
}
