/*
 * Lets the automatic player deal with a mystery dish on a full board, where each call of Think
 * makes at most one move and answers whether it made one. The calls open the popup, start the
 * advert and close the popup again, and between them the test delivers the kit's events.
 */
#include "game/sim/OfferTaker.h"

#include "OfferWorld.h"
#include "game/board/ElementScript.h"
#include "game/popups/MysteryBoxController.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
engine::GameObject& MysteryChild(const char* i_name)
{
    return *engine::GameObject::Find("MysteryBoxPopup")->FindChild("Group")->FindChild(i_name);
}
} // namespace

TEST(OfferTaker, OpensTheMysteryDishOfAStuckBoardAndWatchesItsAdvertBeforeTheReveal)
{
    test::TempDataFolder data;
    test::ConsoleCapture console{true};
    test::OfferWorld offers;
    test::CoreWorld& world = offers.World();
    // A full doubler clock: the player looks at the board only.
    world.Profile().SetCoinDoublerTime(12.0f * 3600.0f);
    OfferTaker taker(world.Runner());
    const std::vector<LineRow> cells = world.Elements().GetEmptySpace();
    ASSERT_GE(cells.size(), 2u);
    const LineRow mysteryCell = cells.back();
    world.Elements().CreateNewElement(ElementCoverType::Mystery, 12, mysteryCell);
    EXPECT_FALSE(taker.Think()) << "a board with room is not stuck";

    // Leaves out the last cell, which holds the mystery dish. The levels rise from 5 by one per
    // cell, so no two of the placed dishes match and none can be merged.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
    {
        world.Place(cells[i], 5 + static_cast<int>(i), true);
    }
    world.StepSeconds(2.0f);
    ASSERT_TRUE(taker.Think());
    ASSERT_TRUE(MysteryChild("UpgradeButton").activeInHierarchy());
    ASSERT_TRUE(offers.PumpUntil([] { return MysteryChild("UpgradeButton").activeSelf(); }));

    ASSERT_TRUE(taker.Think());
    offers.PlayAdvert("UpgradeMysteryBox", test::EOfferOutcome::Finished);
    ASSERT_TRUE(MysteryChild("ContinueButton").activeSelf());
    ASSERT_TRUE(taker.Think());
    world.StepSeconds(1.0f);
    const ElementScript* dish = world.Elements().GetElementScriptAt(mysteryCell);
    ASSERT_NE(dish, nullptr);
    EXPECT_FALSE(dish->IsCovered());
    // Created at level 12 and raised by one through the finished advert.
    EXPECT_EQ(dish->ElementLevel(), 13);
    EXPECT_FALSE(taker.Think()) << "the board is stuck for good now, with nothing to open";
}
