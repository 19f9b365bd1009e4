/*
 * Drives the local and the fake ad kit through loading, showing and closing of interstitial,
 * rewarded and banner adverts. The adverts report through callbacks, which an EventLog gathers in
 * order of arrival, from any thread. The tests call WaitIdle to let the kit finish its pending
 * work before they look at the outcome. The local kit plays adverts out in real time, with delays
 * of milliseconds, while the fake one fires events when told to.
 */
#include "engine/kits/admob/FakeAdMobKit.h"
#include "engine/kits/admob/LocalAdMobKit.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace engine::kits::admob;
using namespace std::chrono_literals;

// Events as they arrive, from whichever thread.
struct EventLog
{
    // Guards the events and the flag while callbacks write them. The tests read both without it,
    // so they must first let the kit go idle.
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    // One event on the creating thread turns this false for good. It is also true when nothing was
    // recorded, so it means something only beside a check of m_events.
    bool m_bAllOffCaller = true;
    std::thread::id m_caller = std::this_thread::get_id();

    // The callback owns its name but points back to this log, so the log must outlive every advert
    // that can still fire it.
    auto Recorder(std::string i_name)
    {
        return [this, name = std::move(i_name)]
        {
            std::lock_guard lock(m_mutex);
            m_events.push_back(name);
            m_bAllOffCaller = m_bAllOffCaller && std::this_thread::get_id() != m_caller;
        };
    }
};

TEST(AdMobKitFormats, LocalInterstitialOpensAndClosesWithoutARewardOnTheKitThread)
{
    LocalAdMobKit kit(LocalAdMobKit::Settings{1ms, 1ms, 2ms});
    EventLog log;
    auto ad = kit.CreateInterstitialAd("unit");
    InterstitialAdEvents events;
    events.m_onAdLoaded = log.Recorder("loaded");
    events.m_onAdOpening = log.Recorder("opening");
    events.m_onAdClosed = log.Recorder("closed");
    // The events are set before Load, so the loaded event cannot come too early to be seen.
    ad->SetEvents(events);
    ad->Load({});
    kit.WaitIdle();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    kit.WaitIdle();
    // Showing uses up the load; another showing needs another Load.
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(log.m_events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_TRUE(log.m_bAllOffCaller);
}

TEST(AdMobKitFormats, LocalAdvertOnScreenIsReportedAndAnEarlyCloseSkipsItsReward)
{
    // The third setting is the time on screen. 300 ms leaves room to close the advert before its
    // own end.
    LocalAdMobKit kit(LocalAdMobKit::Settings{1ms, 1ms, 300ms});
    EventLog log;
    auto ad = kit.CreateRewardedAd("unit");
    RewardedAdEvents events;
    events.m_onAdOpening = log.Recorder("opening");
    // This event carries an argument that a recorder does not take, so a recorder is made and
    // called on the spot.
    events.m_onUserEarnedReward = [&log](const RewardItem&) { log.Recorder("reward")(); };
    events.m_onAdClosed = log.Recorder("closed");
    ad->SetEvents(events);
    ad->Load({});
    kit.WaitIdle();
    // Loaded is not yet shown, so there is nothing to report or to close.
    EXPECT_FALSE(kit.GetShownAd().has_value());
    EXPECT_FALSE(kit.CloseShownAd());

    // Taken before Show, so the advert's end cannot fall earlier than this time plus 300 ms,
    // however slowly the test runs.
    const auto shownAt = std::chrono::steady_clock::now();
    ad->Show();
    // The advert must be reported as soon as Show returns. A WaitIdle here would sit through it to
    // its end.
    const auto shown = kit.GetShownAd();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->m_eFormat, SimulatedAd::EFormat::Rewarded);
    EXPECT_GE(shown->m_end, shownAt + 300ms);
    EXPECT_TRUE(kit.CloseShownAd());
    kit.WaitIdle(); // past the advert's own end too: it closes once
    EXPECT_FALSE(kit.GetShownAd().has_value());
    EXPECT_FALSE(kit.IsAdShowing());
    EXPECT_FALSE(kit.CloseShownAd());
    EXPECT_EQ(log.m_events, (std::vector<std::string>{"opening", "closed"}));

    // Watched to its end, the next one earns its reward.
    ad->Load({});
    kit.WaitIdle();
    ad->Show();
    kit.WaitIdle();
    EXPECT_FALSE(kit.GetShownAd().has_value());
    // The log still holds the first showing. The second adds three events, with the reward ahead
    // of the close.
    EXPECT_EQ(log.m_events, (std::vector<std::string>{"opening", "closed", "opening", "reward", "closed"}));
}

TEST(AdMobKitFormats, BannerViewsLoadHiddenAndMoveWhereTheyAreTold)
{
    LocalAdMobKit kit(LocalAdMobKit::Settings{1ms, 1ms, 2ms});
    EventLog log;
    auto view = kit.CreateBannerView("unit", AdSize::Banner(), AdPosition::Top);
    BannerViewEvents events;
    events.m_onAdLoaded = log.Recorder("loaded");
    view->SetEvents(events);
    view->Load({});
    kit.WaitIdle();
    // The class beneath the interface exposes visibility and position. A cast to a reference
    // throws if the kit hands out some other type, so no null check is needed.
    auto& banner = dynamic_cast<SimulatedAd&>(*view);
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_TRUE(kit.GetShownBanners().empty());
    auto unloaded = kit.CreateBannerView("other", AdSize::Banner(), AdPosition::Bottom);
    unloaded->Show(); // nothing to show before its load
    view->Show();
    EXPECT_TRUE(banner.IsVisible());
    ASSERT_EQ(kit.GetShownBanners().size(), 1u);
    EXPECT_EQ(kit.GetShownBanners()[0].m_ePosition, AdPosition::Top);
    view->SetPosition(AdPosition::Center);
    EXPECT_EQ(banner.GetPosition(), AdPosition::Center);
    view->SetPosition(10, 20);
    // Coordinates replace the named position, which then reads as no value, so a reader of the
    // position has to check which of the two is in use.
    EXPECT_EQ(banner.GetPosition(), std::nullopt);
    EXPECT_EQ(banner.GetCustomPosition(), (std::pair<int, int>{10, 20}));
    ASSERT_EQ(kit.GetShownBanners().size(), 1u);
    EXPECT_EQ(kit.GetShownBanners()[0].m_ePosition, std::nullopt);
    EXPECT_EQ(kit.GetShownBanners()[0].m_iY, 20);
    view->Hide();
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_TRUE(kit.GetShownBanners().empty());
    view->Show();
    // banner refers to the object destroyed here and must not be used from this point on.
    view.reset(); // a banner view let go is gone from the screen
    EXPECT_TRUE(kit.GetShownBanners().empty());
    EXPECT_EQ(log.m_events, std::vector<std::string>{"loaded"});
}

TEST(AdMobKitFormats, FakeFiresAtTheLatestObjectOfAnAdUnitWhateverItsFormat)
{
    FakeAdMobKit kit;
    kit.GetScript().m_bAutoAnswerLoads = false;
    EventLog log;
    // Both views stay alive on one ad unit. The later creation decides which gets the event,
    // although the first view is given its handlers last.
    auto first = kit.CreateBannerView("unit", AdSize::Banner(), 5, 6);
    auto latest = kit.CreateBannerView("unit", AdSize::Banner(), AdPosition::Bottom);
    BannerViewEvents events;
    events.m_onAdOpening = log.Recorder("latest opening");
    latest->SetEvents(events);
    BannerViewEvents earlier;
    earlier.m_onAdOpening = log.Recorder("first opening");
    first->SetEvents(earlier);
    kit.FireOpening("unit", 1ms);
    // The latest view has no handler for closing, so this must pass without an entry in the log.
    kit.FireClosed("unit");
    kit.WaitIdle();
    EXPECT_EQ(log.m_events, std::vector<std::string>{"latest opening"});
    EXPECT_EQ(kit.GetLatestAd("unit")->GetFormat(), SimulatedAd::EFormat::Banner);
}
} // namespace
