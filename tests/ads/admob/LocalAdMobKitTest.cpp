/*
 * Runs the local kit with its real thread and checks which events an advert raises, in what order
 * and on which thread. Each test registers handlers that write to a list, loads and shows an
 * advert, and reads the list after WaitIdle. That wait is what makes the results complete, since
 * the events arrive while the test's own thread carries on.
 */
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
    // The handlers run on the kit's thread, so every write to the lists is made under this lock.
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
    // The number after 'init' is the size of the adapter status map, so one adapter is expected.
    EXPECT_EQ(events, (std::vector<std::string>{"init:1", "loaded", "opening", "reward:Reward", "closed"}));
    for (const auto& id : threads)
    {
        EXPECT_NE(id, std::this_thread::get_id());
    }

    ad->Destroy();
    // Loading after Destroy is allowed but silent, so the count stays at the five events from
    // before.
    ad->Load({});
    kit.WaitIdle();
    EXPECT_EQ(events.size(), 5u) << "a destroyed advert raises nothing";
}

TEST(LocalAdMobKit, ScriptedAdvertsLastTheirLengthAndEndAsTold)
{
    // A skipped advert differs from a watched one only by the missing reward. A failed one never
    // opens, so it has no close either.
    const struct
    {
        LocalAdMobKit::EAdEnd m_eEnd;
        std::vector<std::string> m_events;
    } cases[] = {
        {LocalAdMobKit::EAdEnd::Watched, {"opening", "reward", "closed"}},
        {LocalAdMobKit::EAdEnd::Skipped, {"opening", "closed"}},
        {LocalAdMobKit::EAdEnd::Failed, {"failed"}},
    };
    LocalAdMobKit kit(LocalAdMobKit::Settings{1ms, 1ms, 1ms});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_eEnd));
        std::mutex mutex;
        std::vector<std::string> events;
        const auto record = [&](std::string i_event)
        {
            std::lock_guard lock(mutex);
            events.push_back(std::move(i_event));
        };
        // Each case needs a new advert, because showing one uses it up.
        auto ad = kit.CreateRewardedAd("unit");
        RewardedAdEvents handlers;
        handlers.m_onAdOpening = [&] { record("opening"); };
        handlers.m_onAdFailedToShow = [&](const AdError&) { record("failed"); };
        handlers.m_onUserEarnedReward = [&](const RewardItem&) { record("reward"); };
        handlers.m_onAdClosed = [&] { record("closed"); };
        ad->SetEvents(handlers);
        ad->Load({});
        kit.WaitIdle();

        kit.ScriptAdverts(40ms, c.m_eEnd);
        // Read before Show, so that the measured length can only come out longer than the scripted
        // 40 ms, never shorter through a delay.
        const auto shownAt = std::chrono::steady_clock::now();
        ad->Show();
        const auto shown = kit.GetShownAd();
        EXPECT_EQ(shown.has_value(), c.m_eEnd != LocalAdMobKit::EAdEnd::Failed);
        if (shown)
        {
            EXPECT_GE(shown->m_end - shownAt, 40ms);
        }
        // Also keeps the handlers from running after the list and lock of this round are gone, as
        // the kit outlives them.
        kit.WaitIdle();
        EXPECT_FALSE(kit.IsAdShowing());
        EXPECT_EQ(events, c.m_events);
    }
}
} // namespace
