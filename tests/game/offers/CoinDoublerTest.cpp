/*
 * Takes the coin doubler popup from the tap that opens it to the advert's result, and checks the
 * time gained, the sounds and the analytics. A test opens the popup from FastCoinsButton, waits
 * until DoubleButton takes presses, taps it and lets OfferWorld fire the advert's events. Event
 * names and their values share one index in m_events and m_sent, so an index taken before a tap
 * leads to the records that the tap caused. The last test uses the local kit instead, whose advert
 * ends by itself in real time.
 */
#include "OfferWorld.h"
#include "engine/ui/Widgets.h"
#include "game/popups/CoinDoublerController.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
using test::EOfferOutcome;
constexpr float kHour = 3600.0f;

class CoinDoublerTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    // Declared last and so destroyed first: the world shuts down while the data folder and the
    // console capture still exist.
    test::OfferWorld m_offers;

    test::CoreWorld& World() { return m_offers.World(); }
    static engine::GameObject& Popup() { return *engine::GameObject::Find("CoinDoublerPopup")->FindChild("Group"); }
    static engine::GameObject& Child(const char* i_name) { return *Popup().FindChild(i_name); }
    static CoinDoublerController& Doubler() { return *Popup().GetComponent<CoinDoublerController>(); }
    bool DoubleInteractable() { return Child("DoubleButton").GetComponent<engine::Button>()->interactable(); }

    // Has to return void, since a failed ASSERT leaves the function with a bare return. Such a
    // failure ends Open but not the test that called it.
    void Open()
    {
        ASSERT_TRUE(World().TapUi(*engine::GameObject::Find("FastCoinsButton")));
        ASSERT_TRUE(Popup().activeSelf());
    }
};

TEST_F(CoinDoublerTest, EachOutcomeGrantsOnlyOnFinishedAndRestoresTheSounds)
{
    struct Case
    {
        EOfferOutcome m_eOutcome;
        std::vector<std::string> m_events;
        float m_fAddedHours;
    };
    const Case cases[] = {
        {EOfferOutcome::Finished, {"EventId_AdShow", "EventId_KQPopup", "EventId_AdClosed", "EventId_AdViewed"}, 4.0f},
        {EOfferOutcome::Skipped, {"EventId_AdShow", "EventId_KQPopup", "EventId_AdClosed", "EventId_AdViewed"}, 0.0f},
        {EOfferOutcome::Failed, {"EventId_AdShow", "EventId_KQPopup", "EventId_AdClosed", "EventId_AdViewed"}, 0.0f},
        // No result follows a refused show.
        {EOfferOutcome::Refused, {"EventId_AdShow", "EventId_KQPopup"}, 0.0f},
    };
    const std::vector<float> volumes = test::OfferWorld::Volumes();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_eOutcome));
        // The rounds share one world. Without this reset the four hours won in the first round
        // would still be on the clock when the second round expects zero.
        World().Profile().SetCoinDoublerTime(0.0f);
        m_offers.Manager().m_clock->m_bValid = true;
        World().m_analytics.m_events.clear();
        World().m_analytics.m_sent.clear();
        Open();
        ASSERT_TRUE(m_offers.PumpUntil([&] { return DoubleInteractable(); }));
        int fastCoins = 0;
        const engine::Subscription counted = CoinDoublerController::OnFastCoin.Subscribe([&] { ++fastCoins; });
        // A refusal: the advert became unavailable in the second since the last refresh.
        if (c.m_eOutcome == EOfferOutcome::Refused)
        {
            m_offers.HoldLoad("DoubleCoinProduction");
        }
        const std::size_t from = World().m_analytics.m_events.size();
        ASSERT_TRUE(World().TapUi(Child("DoubleButton")));
        // The tap's own interface report sits at from, EventId_AdShow at from + 1 and
        // EventId_KQPopup at from + 2. EventsFrom drops interface reports, so the tables above
        // start with the advert.
        const auto& decision = World().m_analytics.m_sent[from + 2];
        EXPECT_EQ(decision.at("MeasureId_CHOICE"), "option_1");
        EXPECT_EQ(decision.at("MeasureId_REWARDED_AD_AVAILABLE"),
                  c.m_eOutcome == EOfferOutcome::Refused ? "false" : "true");
        if (c.m_eOutcome != EOfferOutcome::Refused)
        {
            EXPECT_EQ(test::OfferWorld::Volumes(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
        }
        m_offers.PlayAdvert("DoubleCoinProduction", c.m_eOutcome);
        if (c.m_eOutcome == EOfferOutcome::Refused)
        {
            m_offers.AnswerLoads("DoubleCoinProduction");
        }
        EXPECT_EQ(m_offers.EventsFrom(from), c.m_events);
        if (c.m_eOutcome != EOfferOutcome::Refused)
        {
            // The viewed event comes last in these rounds, so its status is at the back of the
            // list; after a refused show the back holds the popup decision instead.
            EXPECT_EQ(World().m_analytics.m_sent.back().at("MeasureId_AD_STATUS"),
                      c.m_eOutcome == EOfferOutcome::Finished  ? "Finished"
                      : c.m_eOutcome == EOfferOutcome::Skipped ? "Skipped"
                                                               : "Failed");
        }
        // Four hours are 14400 seconds; the slack covers the game time stepped since the reward.
        EXPECT_NEAR(World().Profile().CoinDoublerTime(), c.m_fAddedHours * kHour, 5.0f);
        EXPECT_EQ(fastCoins, c.m_eOutcome == EOfferOutcome::Finished ? 1 : 0);
        EXPECT_EQ(test::OfferWorld::Volumes(), volumes);
        EXPECT_FALSE(engine::AudioListener::pause());

        // The close declines and uploads; the check stops with the popup.
        const int uploads = World().m_neighbours.m_iUploads;
        ASSERT_TRUE(World().TapUi(Child("CloseButton")));
        EXPECT_FALSE(Popup().activeSelf());
        // Closing sends a decision of its own, so the last choice is a decline even after a
        // finished advert.
        EXPECT_EQ(World().m_analytics.m_sent.back().at("MeasureId_CHOICE"), "decline");
        EXPECT_EQ(World().m_neighbours.m_iUploads, uploads + 1);
        // The reload time between adverts.
        World().Runner().deviceClock().AdvanceSeconds(31.0);
        m_offers.Pump(3);
    }
}

TEST_F(CoinDoublerTest, OfferRuleBarAndClockText)
{
    // The bar is the time divided by 12 hours and stops at 1, and the offer ends at exactly 11
    // hours. So 3725 seconds read as 1 h 2 min 5 s and fill 3725 / 43200, about 0.086; 39599
    // seconds still allow the offer and 39600 do not; 90000 seconds are 25 hours, written as one
    // day and one hour on a full bar.
    const struct
    {
        float m_fSeconds;
        bool m_bOffered;
        float m_fBar;
        const char* m_text;
    } cases[] = {
        {0.0f, true, 0.0f, "00:00:00"},
        {3725.0f, true, 3725.0f / (12.0f * kHour), "01:02:05"},
        {11.0f * kHour - 1.0f, true, (11.0f * kHour - 1.0f) / (12.0f * kHour), "10:59:59"},
        {11.0f * kHour, false, 11.0f / 12.0f, "11:00:00"},
        {90000.0f, false, 1.0f, "1.01:00:00"},
    };
    Open();
    for (const auto& c : cases)
    {
        World().Profile().SetCoinDoublerTime(c.m_fSeconds);
        // Called directly, so the new time shows without waiting for the timed refresh.
        Doubler().UpdatePopup();
        EXPECT_EQ(DoubleInteractable(), c.m_bOffered) << c.m_text;
        EXPECT_NEAR(Child("BarProgress").transform().localScale().x, c.m_fBar, 1e-4f) << c.m_text;
        EXPECT_EQ(Child("TimeLeft").GetComponent<engine::Text>()->text(), c.m_text);
    }
}

TEST_F(CoinDoublerTest, WithoutAdvertsTheButtonStaysOffAndOneNoticeIsSent)
{
    m_offers.Manager().m_clock->m_bValid = false;
    Open();
    // Three seconds span several refreshes, yet the notice must go out a single time.
    World().StepSeconds(3.0f);
    EXPECT_FALSE(DoubleInteractable());
    const auto& events = World().m_analytics.m_events;
    EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_AdsNotAvailable"), 1);
    // Once the clock is valid the next refresh offers the advert.
    m_offers.Manager().m_clock->m_bValid = true;
    World().StepSeconds(1.1f);
    EXPECT_TRUE(DoubleInteractable());
}

TEST_F(CoinDoublerTest, FinishedAdvertLightsTheDoublerIconAtOnce)
{
    engine::GameObject& active = *engine::GameObject::Find("FastCoinsButton")->FindChild("ActiveIcon");
    EXPECT_FALSE(active.activeSelf());
    Open();
    World().Step();
    ASSERT_TRUE(World().TapUi(Child("DoubleButton")));
    m_offers.PlayAdvert("DoubleCoinProduction", EOfferOutcome::Finished);
    // The popup is still open here: the icon must light with the reward, not with the close.
    EXPECT_TRUE(active.activeSelf());
}

// The app's own road: the local kit plays the advert in real time while the popup stays open and asks for
// the advert every second; the advert on screen is left alone, so its reward, close and sounds come back.
TEST(CoinDoublerLocalKit, TheOnceASecondCheckLeavesTheAdvertOnScreenAlone)
{
    test::TempDataFolder data;
    test::ConsoleCapture console{true};
    auto kit = std::make_shared<engine::kits::admob::LocalAdMobKit>(
        engine::kits::admob::LocalAdMobKit::Settings{std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    kit->ScriptAdverts(std::chrono::milliseconds(400), engine::kits::admob::LocalAdMobKit::EAdEnd::Watched);
    test::OfferWorld offers({}, kit);
    offers.Manager().m_clock->m_bValid = true;
    test::CoreWorld& world = offers.World();
    engine::GameObject& popup = *engine::GameObject::Find("CoinDoublerPopup")->FindChild("Group");
    const auto& button = *popup.FindChild("DoubleButton")->GetComponent<engine::Button>();
    ASSERT_TRUE(world.TapUi(*engine::GameObject::Find("FastCoinsButton")));
    ASSERT_TRUE(offers.PumpUntil([&] { return button.interactable(); }));
    const std::vector<float> volumes = test::OfferWorld::Volumes();

    ASSERT_TRUE(world.TapUi(*popup.FindChild("DoubleButton")));
    int checksWhileShown = 0;
    // Steps the world directly, because Pump would wait for the advert to end and no check would
    // run beneath it. The loop stops once the reward lifts the time above one hour, or after 400
    // steps if no reward comes.
    for (int step = 0; step < 400 && world.Profile().CoinDoublerTime() < kHour; ++step)
    {
        // A second of game time (one check) in a few milliseconds of real time.
        const bool bShowing = kit->IsAdShowing();
        world.StepSeconds(1.0f);
        // Counts a step when the advert was up both before and after it, so a step in which the
        // advert starts or ends is left out.
        if (bShowing && kit->IsAdShowing())
        {
            ++checksWhileShown;
            EXPECT_FALSE(button.interactable()) << "no second offer over the advert";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Without this the test could pass with no check having met the advert.
    EXPECT_GE(checksWhileShown, 2);
    // Up to 400 game seconds can pass in the loop, so the tolerance is as wide.
    EXPECT_NEAR(world.Profile().CoinDoublerTime(), 4.0f * kHour, 400.0f);
    EXPECT_EQ(test::OfferWorld::Volumes(), volumes);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(popup.activeSelf());
}
} // namespace
