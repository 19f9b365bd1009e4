#pragma once

#include "engine/kits/admob/AdMobKit.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace engine::kits::admob
{
// A rewarded advert whose events a kit raises itself (the local simulation and the test fake).
// The Raise calls may come from any thread; each reads the receivers under a lock and calls
// them outside it. Load and Show only record the call and tell the owning kit.
class SimulatedRewardedAd : public IRewardedAd, public std::enable_shared_from_this<SimulatedRewardedAd>
{
public:
    using Hook = std::function<void(SimulatedRewardedAd&)>;

    SimulatedRewardedAd(std::string i_adUnitId, Hook i_onLoad, Hook i_onShow);

    [[nodiscard]] const std::string& GetAdUnitId() const override { return m_sAdUnitId; }
    void SetEvents(RewardedAdEvents i_events) override;
    void ClearEvents() override;
    void Load(const AdRequest& i_request) override;
    [[nodiscard]] bool IsLoaded() const override { return m_bLoaded; }
    void Show() override;
    void Destroy() override;

    [[nodiscard]] bool IsDestroyed() const { return m_bDestroyed; }
    [[nodiscard]] AdRequest GetLastRequest() const;
    [[nodiscard]] int GetLoadCount() const { return m_iLoadCount; }
    [[nodiscard]] int GetShowCount() const { return m_iShowCount; }

    void RaiseLoaded();
    void RaiseFailedToLoad(const LoadAdError& i_error);
    void RaiseOpening();
    void RaiseFailedToShow(const AdError& i_error);
    void RaiseImpression();
    void RaiseEarnedReward(const RewardItem& i_reward);
    void RaiseClosed();
    void RaisePaid(const AdValue& i_value);

private:
    RewardedAdEvents Events() const;

    const std::string m_sAdUnitId;
    Hook m_onLoad;
    Hook m_onShow;
    mutable std::mutex m_mutex;
    RewardedAdEvents m_events;
    AdRequest m_lastRequest;
    std::atomic<bool> m_bLoaded{false};
    std::atomic<bool> m_bDestroyed{false};
    std::atomic<int> m_iLoadCount{0};
    std::atomic<int> m_iShowCount{0};
};
} // namespace engine::kits::admob
