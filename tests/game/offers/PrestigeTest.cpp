/*
 * Checks when a prestige is offered, what it resets and what it keeps, and that a restart finds
 * the same state. A test raises the tile level, has the manager judge it again, opens the popup
 * from the HUD and presses the advert button, after which OfferWorld plays the outcome. Only a
 * finished advert carries out the prestige; a skipped or missing one leaves the popup open and the
 * profile as it was.
 */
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

    // Setting the level alone does not show the button here; UnlockPrestige has to run afterwards
    // to compare the new level with the threshold.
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
    // One level below the threshold keeps the button hidden and the threshold itself shows it, so
    // the limit is inclusive.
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
    // The skip leaves the popup open, so the second Press below taps the HUD button with the popup
    // already showing.
    m_offers.PlayAdvert("Prestige", EOfferOutcome::Skipped);
    EXPECT_TRUE(Group().activeSelf());
    EXPECT_EQ(World().Profile().PrestigeCount(), 0u);
    EXPECT_EQ(World().Profile().TileLevel(), 22);

    // Past the reload time the open popup's check loads the next advert.
    World().Runner().deviceClock().AdvanceSeconds(31.0);
    ASSERT_TRUE(m_offers.PumpUntil([] { return DoPrestige().interactable(); }));
    const std::size_t from = World().m_analytics.m_events.size();
    Press();
    m_offers.PlayAdvert("Prestige", EOfferOutcome::Finished);
    m_offers.Pump(5);
    EXPECT_FALSE(Group().activeSelf());
    EXPECT_EQ(World().Profile().PrestigeCount(), 1u);
    EXPECT_EQ(World().Profile().TileLevel(), 1);
    // An empty wallet formats as an empty string, not as 0, so this means the 5000 gold is gone.
    EXPECT_EQ(World().Profile().Wallet().FormatToString(), "");
    // The doubler time outlives the reset. It started at 3600 seconds, and the margin of 100
    // allows for the time that passes in the test.
    EXPECT_GT(World().Profile().CoinDoublerTime(), 3500.0f);
    // Back at level 1 the board is below the threshold again, so the button goes while the medal
    // stays.
    EXPECT_FALSE(Button().activeSelf());
    EXPECT_TRUE(Hud("PrestigeMedal").activeSelf());
    EXPECT_FLOAT_EQ(PrestigeManager::Instance()->PrestigeBonus(), CorePresentation::kPrestigeIncrease);
    const auto events = m_offers.EventsFrom(from);
    ASSERT_GE(events.size(), 4u);
    // The decision is sent before the advert is shown, the reverse of the coin doubler and the
    // mystery box. Only the first four events are compared in order, because the prestige itself
    // adds more behind them.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{"EventId_KQPopup", "EventId_AdShow", "EventId_AdClosed", "EventId_AdViewed"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_Prestige"), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(PrestigeTest, APressAfterTheAdvertWentAwayShowsNothingAndReportsIt)
{
    Qualify(22);
    ASSERT_TRUE(World().TapUi(Button()));
    ASSERT_TRUE(m_offers.PumpUntil([] { return DoPrestige().interactable(); }));
    // Taken away after the button was enabled and before the next refresh could disable it, so the
    // press still gets through.
    m_offers.HoldLoad("Prestige");
    const std::size_t from = World().m_analytics.m_events.size();
    ASSERT_TRUE(World().TapUi(*Group().FindChild("DoPrestigeButton")));
    m_offers.Pump(3);
    EXPECT_EQ(m_offers.EventsFrom(from), (std::vector<std::string>{"EventId_KQPopup", "EventId_AdsNotAvailable"}));
    // The tap's interface report is at from, which puts the decision at from + 1. No advert event
    // comes between them, as the press finds no advert to show.
    EXPECT_EQ(World().m_analytics.m_sent[from + 1].at("MeasureId_REWARDED_AD_AVAILABLE"), "false");
    EXPECT_TRUE(Group().activeSelf());
    EXPECT_EQ(World().Profile().PrestigeCount(), 0u);
    EXPECT_FALSE(engine::AudioListener::pause());
    m_offers.AnswerLoads("Prestige");
}

// The prestige as saved: a restart finds the raised count and bonus on a new board, with the doubler time and
// the settings kept.
TEST(PrestigeRestart, TheSavedProfileKeepsThePrestigeAcrossARestart)
{
    test::TempDataFolder data;
    test::ConsoleCapture console{true};
    {
        test::OfferWorld offers;
        test::CoreWorld& world = offers.World();
        world.Profile().SetTileLevel(22);
        PrestigeManager::Instance()->UnlockPrestige();
        world.Profile().SetCoinDoublerTime(7200.0f);
        world.Profile().SetMusicOn(false);
        engine::GameObject& popup = *engine::GameObject::Find("PrestigePopup")->FindChild("Group");
        ASSERT_TRUE(world.TapUi(*engine::GameObject::Find("Hud")->FindChild("PrestigeButton")));
        const auto& button = *popup.FindChild("DoPrestigeButton")->GetComponent<engine::Button>();
        ASSERT_TRUE(offers.PumpUntil([&] { return button.interactable(); }));
        ASSERT_TRUE(world.TapUi(*popup.FindChild("DoPrestigeButton")));
        offers.PlayAdvert("Prestige", EOfferOutcome::Finished);
        offers.Pump(5);
        ASSERT_EQ(world.Profile().PrestigeCount(), 1u);
        // Quits the game the way a player would, before the world is destroyed, so the second
        // world starts from what was saved.
        world.Quit();
    }
    // A plain core world is enough here, as nothing after the restart asks for an advert.
    test::CoreWorld world;
    world.StepSeconds(1.0f);
    EXPECT_EQ(world.Profile().PrestigeCount(), 1u);
    EXPECT_EQ(world.Profile().TileLevel(), 1);
    EXPECT_EQ(world.Profile().Wallet().FormatToString(), "");
    // Started at 7200 seconds; the margin of 200 covers the play before the quit and the second
    // after the restart.
    EXPECT_GT(world.Profile().CoinDoublerTime(), 7000.0f);
    EXPECT_FALSE(world.Profile().MusicOn());
    EXPECT_FLOAT_EQ(PrestigeManager::Instance()->PrestigeBonus(), CorePresentation::kPrestigeIncrease);
    engine::GameObject& hud = *engine::GameObject::Find("Hud");
    EXPECT_FALSE(hud.FindChild("PrestigeButton")->activeSelf());
    EXPECT_TRUE(hud.FindChild("PrestigeMedal")->activeSelf());
    EXPECT_EQ(hud.FindChild("PrestigeMedal/Count")->GetComponent<engine::Text>()->text(), "1");
}
} // namespace
