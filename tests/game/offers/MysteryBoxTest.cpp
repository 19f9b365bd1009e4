/*
 * Plays the mystery dish offer on the board: a tap on a covered dish opens the popup, an advert
 * may raise the dish by one level, and closing the popup uncovers it. The outcomes run one after
 * another in the same world, so each round skips the reload time, takes a free cell and at the end
 * clears any popup that would block the next tap. The sound history is never reset and serves as
 * the record of which level was announced.
 */
#include "OfferWorld.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementScript.h"
#include "game/popups/MysteryBoxController.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

    // The level is padded to two digits, so level 6 gives voice_dish_06.
    static std::string Voice(int i_level)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "voice_dish_%02d", i_level);
        return name;
    }
    // Lists the clips since the world began; a caller who wants only the new ones must note the
    // size first.
    static std::vector<std::string> Voices()
    {
        std::vector<std::string> clips;
        for (const auto& played : SoundFactory::Instance()->VoiceSource->history())
        {
            clips.push_back(played.m_sClip);
        }
        return clips;
    }

    // A covered mystery dish on the cell, tapped on the board.
    ElementScript* OpenMystery(LineRow i_cell, int i_level)
    {
        World().Elements().CreateNewElement(ElementCoverType::Mystery, i_level, i_cell);
        // Gives the new dish time to settle on its cell before the tap.
        World().StepSeconds(2.0f);
        World().Tap(i_cell);
        return World().Elements().GetElementScriptAt(i_cell);
    }
};

TEST_F(MysteryBoxTest, AFinishedAdvertRaisesTheDishOthersLeaveItAndTheCloseRevealsIt)
{
    const struct
    {
        EOfferOutcome m_eOutcome;
        int m_iRevealed;
        std::vector<std::string> m_events;
    } cases[] = {
        {EOfferOutcome::Finished, 7, {"EventId_AdShow", "EventId_KQPopup", "EventId_AdClosed", "EventId_AdViewed"}},
        {EOfferOutcome::Skipped, 6, {"EventId_AdShow", "EventId_KQPopup", "EventId_AdClosed", "EventId_AdViewed"}},
        {EOfferOutcome::Failed, 6, {"EventId_AdShow", "EventId_KQPopup", "EventId_AdClosed", "EventId_AdViewed"}},
        {EOfferOutcome::Refused, 6, {"EventId_AdShow", "EventId_KQPopup"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_eOutcome));
        World().Runner().deviceClock().AdvanceSeconds(31.0);
        ASSERT_FALSE(World().Elements().GetEmptySpace().empty());
        // Marks where this round's clips begin, since those of earlier rounds stay in the history.
        const std::size_t voices = Voices().size();
        ElementScript* dish = OpenMystery(World().Elements().GetEmptySpace().front(), 6);
        ASSERT_NE(dish, nullptr);
        EXPECT_EQ(dish->CoverType(), ElementCoverType::Mystery);
        EXPECT_TRUE(dish->IsCovered());
        ASSERT_NE(MysteryBoxController::Instance(), nullptr);
        ASSERT_TRUE(Group().activeSelf()) << "the tap opens the popup";
        ASSERT_TRUE(m_offers.PumpUntil([] { return Child("UpgradeButton").activeSelf(); }));
        // The voice of the dish at the end of the reveal.
        World().StepSeconds(1.0f);
        const std::vector<std::string> played = Voices();
        // Compares the whole tail and not just its last clip, so a voice played twice would fail
        // too.
        EXPECT_EQ(std::vector<std::string>(played.begin() + static_cast<std::ptrdiff_t>(voices), played.end()),
                  std::vector<std::string>{Voice(6)});

        if (c.m_eOutcome == EOfferOutcome::Refused)
        {
            // The advert has to fail after the button has appeared, otherwise there would be
            // nothing to press.
            m_offers.HoldLoad("UpgradeMysteryBox");
        }
        const std::size_t from = World().m_analytics.m_events.size();
        ASSERT_TRUE(World().TapUi(Child("UpgradeButton")));
        m_offers.PlayAdvert("UpgradeMysteryBox", c.m_eOutcome);
        if (c.m_eOutcome == EOfferOutcome::Refused)
        {
            m_offers.AnswerLoads("UpgradeMysteryBox");
        }
        EXPECT_EQ(m_offers.EventsFrom(from), c.m_events);
        EXPECT_TRUE(Group().activeSelf());
        // The advert changes only the level to be revealed; the cover stays on until the popup is
        // closed.
        EXPECT_TRUE(dish->IsCovered());
        // The button to continue appears only once the upgrade has been won.
        EXPECT_EQ(Child("ContinueButton").activeSelf(), c.m_eOutcome == EOfferOutcome::Finished);
        EXPECT_EQ(Voices().back(), Voice(c.m_iRevealed)) << "a finished upgrade plays the new level's voice";
        // Menu, voice and music in that order, back at their levels from before the advert.
        EXPECT_EQ(test::OfferWorld::Volumes(), (std::vector<float>{1.0f, 0.8f, 0.5f}));
        EXPECT_FALSE(engine::AudioListener::pause());
        const int experience = World().Profile().Experience();
        ASSERT_TRUE(World().TapUi(Child("CloseButton")));
        EXPECT_FALSE(Group().activeSelf());
        // The level is already final at the close, while the cover needs the second stepped below
        // to come off.
        EXPECT_EQ(dish->ElementLevel(), c.m_iRevealed);
        EXPECT_NE(World().Profile().Experience(), experience);
        // The close reports a decline in every round, also after the upgrade was won.
        EXPECT_EQ(World().m_analytics.m_sent.back().at("MeasureId_CHOICE"), "decline");
        World().StepSeconds(1.0f);
        EXPECT_FALSE(dish->IsCovered());
        // The new dish and the experience may have opened popups that hold the board's input.
        for (const char* popup : {"LevelUpPopup", "NewFoodPopup"})
        {
            if (engine::GameObject::Find(popup)->FindChild("Group")->activeSelf())
            {
                ASSERT_TRUE(World().TapClose(popup));
                World().StepSeconds(0.5f);
            }
        }
    }
}
} // namespace
