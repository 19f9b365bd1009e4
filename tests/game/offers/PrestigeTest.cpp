#include "OfferWorld.h"
#include "engine/ui/Widgets.h"
#include "game/popups/PrestigeManager.h"
#include "game/presentation/CorePresentation.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{
using test::EOfferOutcome;

class PrestigeTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    test::OfferWorld m_offers;

    test::CoreWorld& World() { return m_offers.World(); }
    static engine::GameObject& Group() { return *engine::GameObject::Find("PrestigePopup")->FindChild("Group"); }
    static engine::Button& DoPrestige()
    {
        return *Group().FindChild("DoPrestigeButton")->GetComponent<engine::Button>();
    }
    static engine::GameObject& Hud(const char* i_name) { return *engine::GameObject::Find("Hud")->FindChild(i_name); }
    static engine::GameObject& Button() { return Hud("PrestigeButton"); }

    void Qualify(int i_level)
    {
        World().Profile().SetTileLevel(i_level);
        PrestigeManager::Instance()->UnlockPrestige();
    }

    // Opens the popup from the HUD button and presses the advert button once it is offered.
    void Press()
    {
        ASSERT_TRUE(World().TapUi(Button()));
        ASSERT_TRUE(Group().activeSelf());
        ASSERT_TRUE(m_offers.PumpUntil([] { return DoPrestige().interactable(); }));
        ASSERT_TRUE(World().TapUi(*Group().FindChild("DoPrestigeButton")));
    }
};

TEST_F(PrestigeTest, TheButtonShowsFromTheThresholdThatEachPrestigeRaises)
{
    Qualify(CorePresentation::kLevelToPrestige - 1);
    EXPECT_FALSE(Button().activeSelf());
    Qualify(CorePresentation::kLevelToPrestige);
    EXPECT_TRUE(Button().activeSelf());
    EXPECT_FALSE(Hud("PrestigeMedal").activeSelf());
    EXPECT_EQ(PrestigeManager::Instance()->PrestigeBonus(), 0.0f);
}

TEST_F(PrestigeTest, AFinishedAdvertResetsTheBoardAndRaisesTheBonusASkippedOneChangesNothing)
{
    Qualify(22);
    BigNumber gold;
    gold.CreateFromString("5000");
    World().Profile().AddGold(gold);
    World().Profile().SetCoinDoublerTime(3600.0f);

    Press();
    m_offers.PlayAdvert("Prestige", EOfferOutcome::Skipped);
    EXPECT_TRUE(Group().activeSelf());
    EXPECT_EQ(World().Profile().PrestigeCount(), 0u);
    EXPECT_EQ(World().Profile().TileLevel(), 22);

    World().Runner().deviceClock().AdvanceSeconds(31.0);
    const std::size_t from = World().m_analytics.m_events.size();
    Press();
    m_offers.PlayAdvert("Prestige", EOfferOutcome::Finished);
    m_offers.Pump(5);
    EXPECT_FALSE(Group().activeSelf());
    EXPECT_EQ(World().Profile().PrestigeCount(), 1u);
    EXPECT_EQ(World().Profile().TileLevel(), 1);
    EXPECT_EQ(World().Profile().Wallet().FormatToString(), "");
    EXPECT_GT(World().Profile().CoinDoublerTime(), 3500.0f);
    EXPECT_FALSE(Button().activeSelf());
    EXPECT_TRUE(Hud("PrestigeMedal").activeSelf());
    EXPECT_FLOAT_EQ(PrestigeManager::Instance()->PrestigeBonus(), CorePresentation::kPrestigeIncrease);
    const auto events = m_offers.EventsFrom(from);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{"EventId_KQPopup", "EventId_AdShow", "EventId_AdClosed", "EventId_AdViewed"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_Prestige"), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
}
} // namespace
