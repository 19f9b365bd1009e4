/*
 * Checks how time spent away turns into gold, from the popup that offers it and the advert that
 * doubles it to the report sent at settlement. The fixture lets a small board produce, moves the
 * clock through a pause and a resume, and compares the reported gold with rate times seconds.
 * Amounts are read from the recorded analytics, so a test marks the event count first and then
 * looks at what was sent after it. The cold start test does the same across two worlds that share
 * one data folder.
 */
#include "OfferWorld.h"
#include "engine/ui/Widgets.h"
#include "game/popups/WelcomePopupController.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using test::EOfferOutcome;

class WelcomePopupTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    test::OfferWorld m_offers;

    test::CoreWorld& World() { return m_offers.World(); }
    static engine::GameObject& Group() { return *engine::GameObject::Find("WelcomePopup")->FindChild("Group"); }
    static engine::GameObject& Child(const char* i_name) { return *Group().FindChild(i_name); }
    static WelcomePopupController& Welcome()
    {
        return *engine::GameObject::Find("WelcomePopup")->GetComponent<WelcomePopupController>();
    }

    // Two uncovered dishes so that the board produces.
    BigNumber Rate()
    {
        // Places the dishes while the cell is empty; a later call finds it taken and just reads
        // the rate.
        if (World().Elements().GetElementScriptAt({0, 0}) == nullptr)
        {
            World().Place({0, 0}, 3, true);
            World().Place({0, 1}, 5, true);
            World().StepSeconds(1.0f);
        }
        return World().Elements().GetGoldPerSecond(false);
    }

    static BigNumber Times(const BigNumber& i_rate, float i_fFactor)
    {
        // Multiply changes the number in place, so it works on a copy and the caller's rate stays
        // usable.
        BigNumber amount;
        amount.CreateFromNumber(i_rate);
        amount.Multiply(i_fFactor);
        return amount;
    }

    // Away for the seconds: a pause, the device clock moved on, a resume.
    void Away(double i_dSeconds)
    {
        World().Runner().Pause();
        World().Runner().Resume(i_dSeconds);
        World().Step();
    }

    BigNumber Wallet() { return World().Profile().Wallet(); }
    // The parameters at the first start or restart report from the index on.
    const std::map<std::string, std::string>& SettledAt(std::size_t i_from)
    {
        // Names and parameters are two lists with a shared index: the name at i belongs to the
        // parameters at i.
        const auto& events = World().m_analytics.m_events;
        for (std::size_t i = i_from; i < events.size(); ++i)
        {
            if (events[i] == "EventId_GameRestarted" || events[i] == "EventId_GameStarted")
            {
                return World().m_analytics.m_sent[i];
            }
        }
        // Static because a reference is returned. When no settlement is found, at() on this empty
        // map throws and fails the test.
        static const std::map<std::string, std::string> s_none;
        return s_none;
    }

    std::size_t Mark() { return m_offers.World().m_analytics.m_events.size(); }
};

// One settlement is expected per absence, popup or not: below the minimum it reports zero gold, at
// the minimum the full time counts, and three times the maximum is cut to the maximum.
TEST_F(WelcomePopupTest, TimeAwayIsPaidAtTheRateUpToTheCapAndBelowTheMinimumNoPopup)
{
    const BigNumber rate = Rate();
    const float min = Welcome().MinMinutes * 60.0f;
    const float max = Welcome().MaxMinutes * 60.0f;
    ASSERT_LE(min, max);
    const struct
    {
        double m_dAway;
        bool m_bShown;
        float m_fPaidSeconds;
    } cases[] = {
        {min * 0.2, false, 0.0f},
        {min, true, min},
        {max * 3.0, true, max},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_dAway);
        const BigNumber before = Wallet();
        const std::size_t from = Mark();
        Away(c.m_dAway);
        EXPECT_EQ(Group().activeSelf(), c.m_bShown);
        if (c.m_bShown)
        {
            EXPECT_EQ(Child("Earning").GetComponent<engine::Text>()->text(),
                      Times(rate, c.m_fPaidSeconds).FormatToUI());
            ASSERT_TRUE(World().TapUi(Child("CloseButton")));
            EXPECT_FALSE(Group().activeSelf());
        }
        const auto events = m_offers.EventsFrom(from);
        EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_GameRestarted"), 1);
        EXPECT_EQ(SettledAt(from).at("MeasureId_GOLD_EARNED"), Times(rate, c.m_fPaidSeconds).FormatToUI());
        EXPECT_FALSE(Wallet().IsInferior(before));
    }
}

TEST_F(WelcomePopupTest, EachOutcomeDoublesOnlyOnFinished)
{
    // Also called for its effect: it places the producing dishes, without which the time away
    // would earn nothing.
    ASSERT_NE(Rate().FormatToString(), "");
    for (const EOfferOutcome outcome :
         {EOfferOutcome::Finished, EOfferOutcome::Skipped, EOfferOutcome::Failed, EOfferOutcome::Refused})
    {
        SCOPED_TRACE(static_cast<int>(outcome));
        m_offers.Manager().m_clock->m_bValid = true;
        World().Runner().deviceClock().AdvanceSeconds(31.0);
        Away(600.0);
        ASSERT_TRUE(Group().activeSelf());
        ASSERT_TRUE(
            m_offers.PumpUntil([] { return Child("DoubleButton").GetComponent<engine::Button>()->interactable(); }));
        const BigNumber plain = Welcome().Earnings();
        // The load is held before the tap, so that it stays unanswered while the refusal is
        // checked.
        if (outcome == EOfferOutcome::Refused)
        {
            m_offers.HoldLoad("DoubleOfflineEarnings");
        }
        const std::size_t from = Mark();
        ASSERT_TRUE(World().TapUi(Child("DoubleButton")));
        m_offers.PlayAdvert("DoubleOfflineEarnings", outcome);
        if (outcome == EOfferOutcome::Refused)
        {
            // Still open and collectable; a later pause counts again.
            EXPECT_TRUE(Group().activeSelf());
            World().Runner().Pause();
            EXPECT_FALSE(Group().activeSelf());
            World().Runner().Resume(0.0);
            World().Step();
            m_offers.AnswerLoads("DoubleOfflineEarnings");
        }
        // The order matters. A finished advert is reported as viewed before the settlement and as
        // closed after it, while a skipped or failed one settles without a viewed event. After a
        // refusal the settlement comes before the suspension, and the second restart belongs to
        // the resume.
        const std::vector<std::string> expected =
            outcome == EOfferOutcome::Finished
                ? std::vector<std::string>{"EventId_AdShow", "EventId_KQPopup", "EventId_AdViewed",
                                           "EventId_GameRestarted", "EventId_AdClosed"}
            : outcome == EOfferOutcome::Refused
                ? std::vector<std::string>{"EventId_AdShow", "EventId_KQPopup", "EventId_GameRestarted",
                                           "EventId_GameSuspended", "EventId_GameRestarted"}
                : std::vector<std::string>{"EventId_AdShow", "EventId_KQPopup", "EventId_GameRestarted",
                                           "EventId_AdClosed"};
        EXPECT_EQ(m_offers.EventsFrom(from), expected);
        // SettledAt takes the first report after the mark, so after a refusal this reads the
        // popup's amount and not the later resume.
        EXPECT_EQ(SettledAt(from).at("MeasureId_GOLD_EARNED"),
                  Times(plain, outcome == EOfferOutcome::Finished ? 2.0f : 1.0f).FormatToUI());
        EXPECT_EQ(SettledAt(from).at("MeasureId_DOUBLE_IT"), outcome == EOfferOutcome::Finished ? "true" : "false");
        EXPECT_EQ(test::OfferWorld::Volumes(), (std::vector<float>{1.0f, 0.8f, 0.5f}));
        EXPECT_FALSE(Group().activeSelf());
    }
}

// Pausing acts like collecting: the popup closes and the undoubled gold is reported at once,
// before the resume.
TEST_F(WelcomePopupTest, APauseWithThePopupOpenPaysThePlainAmountAndQuitSettles)
{
    const BigNumber rate = Rate();
    const float away = Welcome().MaxMinutes * 60.0f;
    Away(away);
    ASSERT_TRUE(Group().activeSelf());
    std::size_t from = Mark();
    World().Runner().Pause();
    EXPECT_FALSE(Group().activeSelf());
    EXPECT_EQ(SettledAt(from).at("MeasureId_GOLD_EARNED"), Times(rate, away).FormatToUI());
    World().Runner().Resume(0.0);
    World().Step();
    // A new mark, so that the one restart counted below comes from quitting.
    from = Mark();
    World().Quit();
    const auto events = m_offers.EventsFrom(from);
    EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_GameRestarted"), 1);
}

// Uses no fixture because it needs two worlds in turn on the same folder. The scope destroys the
// first before the second starts 900 seconds after the quit.
TEST(WelcomePopupStart, ColdStartReportsGameStartedAndPaysTheTimeAway)
{
    test::TempDataFolder data;
    test::ConsoleCapture console{true};
    engine::DateTime quitAt;
    {
        test::CoreWorld world;
        world.Place({0, 0}, 4, true);
        world.StepSeconds(1.0f);
        const auto& events = world.m_analytics.m_events;
        EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_GameStarted"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "EventId_GameRestarted"), 0);
        world.Quit();
        quitAt = engine::DeviceClock::UtcNow();
    }
    test::CoreWorldSettings settings;
    settings.m_runner.m_startUtc = quitAt + engine::TimeSpan::FromSeconds(900.0);
    test::CoreWorld world(settings);
    EXPECT_TRUE(engine::GameObject::Find("WelcomePopup")->FindChild("Group")->activeSelf());
    // Nothing is placed in the second world, so its rate rests on the dish loaded from the save.
    BigNumber expected = world.Elements().GetGoldPerSecond(false);
    expected.Multiply(900.0f);
    EXPECT_EQ(engine::GameObject::Find("WelcomePopup")->GetComponent<WelcomePopupController>()->Earnings().FormatToUI(),
              expected.FormatToUI());
}
} // namespace
