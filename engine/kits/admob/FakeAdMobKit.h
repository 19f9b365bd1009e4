#pragma once

#include "engine/kits/admob/AdMobKit.h"
#include "engine/kits/admob/KitEventThread.h"
#include "engine/kits/admob/SimulatedAd.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace engine::kits::admob
{
// A scriptable kit for tests. It records every call and raises events only from its own
// thread, after the chosen delay: automatically as scripted, or when a test fires one. Fire
// calls target the latest advert object (banner view, interstitial or rewarded) made for an ad
// unit. WaitIdle blocks until every event
// posted so far has been raised, so a test then steps frames without guessing at timing.
class FakeAdMobKit : public IAdMobKit
{
public:
    using Ms = std::chrono::milliseconds;

    struct Script
    {
        bool m_bCompleteInitialization = true;
        Ms m_initDelay{0};
        // Loads answer by themselves: loaded (or failed to load) after the delay.
        bool m_bAutoAnswerLoads = true;
        bool m_bLoadsSucceed = true;
        Ms m_loadDelay{0};
    };

    Script& GetScript() { return m_script; }

    void Initialize(std::function<void(const InitializationStatus&)> i_onComplete) override;
    [[nodiscard]] std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& i_adUnitId) override;
    [[nodiscard]] std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& i_adUnitId) override;
    [[nodiscard]] std::shared_ptr<IBannerView> CreateBannerView(const std::string& i_adUnitId, AdSize i_size,
                                                                AdPosition i_ePosition) override;
    [[nodiscard]] std::shared_ptr<IBannerView> CreateBannerView(const std::string& i_adUnitId, AdSize i_size, int i_iX,
                                                                int i_iY) override;

    // Completes an initialisation that the script held back.
    void CompleteInitialization(InitializationStatus i_status = {}, Ms i_delay = Ms(0));
    void FireLoaded(const std::string& i_adUnitId, Ms i_delay = Ms(0));
    void FireFailedToLoad(const std::string& i_adUnitId, LoadAdError i_error, Ms i_delay = Ms(0));
    void FireOpening(const std::string& i_adUnitId, Ms i_delay = Ms(0));
    void FireFailedToShow(const std::string& i_adUnitId, AdError i_error, Ms i_delay = Ms(0));
    void FireEarnedReward(const std::string& i_adUnitId, RewardItem i_reward, Ms i_delay = Ms(0));
    void FireClosed(const std::string& i_adUnitId, Ms i_delay = Ms(0));
    void FirePaid(const std::string& i_adUnitId, Ms i_delay = Ms(0));
    void WaitIdle() { m_thread.WaitIdle(); }

    [[nodiscard]] int GetInitializeCount() const;
    // Ad units in the order their adverts were loaded (one entry per Load).
    [[nodiscard]] std::vector<std::string> GetLoadLog() const;
    [[nodiscard]] std::shared_ptr<SimulatedAd> GetLatestAd(const std::string& i_adUnitId) const;

private:
    [[nodiscard]] SimulatedAd::Hook MakeLoadHook();
    std::shared_ptr<SimulatedAd> Keep(std::shared_ptr<SimulatedAd> i_ad);
    void PostTo(const std::string& i_adUnitId, Ms i_delay, std::function<void(SimulatedAd&)> i_raise);

    Script m_script;
    mutable std::mutex m_mutex;
    int m_iInitializeCount = 0;
    std::function<void(const InitializationStatus&)> m_pendingInit;
    std::vector<std::shared_ptr<SimulatedAd>> m_ads;
    std::vector<std::string> m_loadLog;
    // Last: its thread stops before the rest goes.
    KitEventThread m_thread;
};
} // namespace engine::kits::admob
