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

TEST(LocalAdMobKit, SimulatesInitialisationLoadAndAWatchedAdvertOnItsOwnThread)
{
    LocalAdMobKit kit(LocalAdMobKit::Settings{1ms, 1ms, 2ms});
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    const auto record = [&](std::string i_event)
    {
        std::lock_guard lock(mutex);
        events.push_back(std::move(i_event));
        threads.push_back(std::this_thread::get_id());
    };

    kit.Initialize([&](const InitializationStatus& i_status)
                   { record("init:" + std::to_string(i_status.m_adapterStatusMap.size())); });
    auto ad = kit.CreateRewardedAd("unit");
    RewardedAdEvents handlers;
    handlers.m_onAdLoaded = [&] { record("loaded"); };
    handlers.m_onAdOpening = [&] { record("opening"); };
    handlers.m_onUserEarnedReward = [&](const RewardItem& i_reward) { record("reward:" + i_reward.m_sType); };
    handlers.m_onAdClosed = [&] { record("closed"); };
    ad->SetEvents(handlers);
    ad->Load({});
    kit.WaitIdle();
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_TRUE(kit.IsAdShowing());
    kit.WaitIdle();
    EXPECT_FALSE(kit.IsAdShowing());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown advert is used up";
    EXPECT_EQ(events, (std::vector<std::string>{"init:1", "loaded", "opening", "reward:Reward", "closed"}));
    for (const auto& id : threads)
    {
        EXPECT_NE(id, std::this_thread::get_id());
    }

    ad->Destroy();
    ad->Load({});
    kit.WaitIdle();
    EXPECT_EQ(events.size(), 5u) << "a destroyed advert raises nothing";
}
} // namespace
