#include "OfferWorld.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementScript.h"
#include "game/popups/MysteryBoxController.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using test::EOfferOutcome;

class MysteryBoxTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    test::OfferWorld m_offers;

    test::CoreWorld& World() { return m_offers.World(); }
    static engine::GameObject& Group() { return *engine::GameObject::Find("MysteryBoxPopup")->FindChild("Group"); }
    static engine::GameObject& Child(const char* i_name) { return *Group().FindChild(i_name); }

    ElementScript* OpenMystery(LineRow i_cell, int i_level)
    {
        World().Elements().CreateNewElement(ElementCoverType::Mystery, i_level, i_cell);
        World().StepSeconds(2.0f);
        // The board raises this on a tap of a covered mystery dish.
        ElementScript* dish = World().Elements().GetElementScriptAt(i_cell);
        ElementScript::OnElementMystery.Raise(dish);
        return dish;
    }
};

TEST_F(MysteryBoxTest, AFinishedAdvertRaisesTheDishOthersLeaveItAndTheCloseRevealsIt)
{
    const struct
    {
        EOfferOutcome m_eOutcome;
        int m_iRevealed;
    } cases[] = {{EOfferOutcome::Finished, 7}, {EOfferOutcome::Skipped, 6}, {EOfferOutcome::Failed, 6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_eOutcome));
        World().Runner().deviceClock().AdvanceSeconds(31.0);
        ASSERT_FALSE(World().Elements().GetEmptySpace().empty());
        ElementScript* dish = OpenMystery(World().Elements().GetEmptySpace().front(), 6);
        ASSERT_NE(dish, nullptr);
        EXPECT_EQ(dish->CoverType(), ElementCoverType::Mystery);
        EXPECT_TRUE(dish->IsCovered());
        ASSERT_NE(MysteryBoxController::Instance(), nullptr);
        ASSERT_TRUE(Group().activeSelf());
        ASSERT_TRUE(m_offers.PumpUntil([] { return Child("UpgradeButton").activeSelf(); }));
        ASSERT_TRUE(World().TapUi(Child("UpgradeButton")));
        m_offers.PlayAdvert("UpgradeMysteryBox", c.m_eOutcome);
        EXPECT_TRUE(Group().activeSelf());
        EXPECT_TRUE(dish->IsCovered());
        EXPECT_EQ(Child("ContinueButton").activeSelf(), c.m_eOutcome == EOfferOutcome::Finished);
        EXPECT_EQ(test::OfferWorld::Volumes(), (std::vector<float>{1.0f, 0.8f, 0.5f}));
        const int experience = World().Profile().Experience();
        ASSERT_TRUE(World().TapUi(Child("CloseButton")));
        EXPECT_FALSE(Group().activeSelf());
        EXPECT_EQ(dish->ElementLevel(), c.m_iRevealed);
        EXPECT_NE(World().Profile().Experience(), experience);
        EXPECT_EQ(World().m_analytics.m_sent.back().at("MeasureId_CHOICE"), "decline");
        World().StepSeconds(1.0f);
        EXPECT_FALSE(dish->IsCovered());
    }
}
} // namespace
