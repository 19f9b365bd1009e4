#pragma once

#include "engine/kits/admob/AdMobKit.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace engine::kits::admob
{
// An advert object whose events a kit raises itself (the local simulation and the test fake):
// a banner view, an interstitial or a rewarded advert, as made. The Raise calls may come from
// any thread; each reads the receivers under a lock and calls them outside it. Load and Show
// only record the call and tell the owning kit; a banner's Show and Hide set its visibility.
class SimulatedAd : public IRewardedAd,
                    public IInterstitialAd,
                    public IBannerView,
                    public std::enable_shared_from_this<SimulatedAd>
{
public:
    enum class EFormat
    {
        Banner,
        Interstitial,
        Rewarded,
    };
    using Hook = std::function<void(SimulatedAd&)>;

    SimulatedAd(std::string i_adUnitId, EFormat i_eFormat, Hook i_onLoad, Hook i_onShow);
    // A banner view at a position, or at x and y when the position is not given.
    SimulatedAd(std::string i_adUnitId, AdSize i_size, std::optional<AdPosition> i_ePosition, int i_iX, int i_iY,
                Hook i_onLoad);

    [[nodiscard]] const std::string& GetAdUnitId() const override { return m_sAdUnitId; }
    void SetEvents(RewardedAdEvents i_events) override;
    void SetEvents(InterstitialAdEvents i_events) override;
    void SetEvents(BannerViewEvents i_events) override;
    void ClearEvents() override;
    void Load(const AdRequest& i_request) override;
    [[nodiscard]] bool IsLoaded() const override { return m_bLoaded; }
    void Show() override;
    void Hide() override { m_bVisible = false; }
    void SetPosition(AdPosition i_ePosition) override;
    void SetPosition(int i_iX, int i_iY) override;
    void Destroy() override;

    [[nodiscard]] EFormat GetFormat() const { return m_eFormat; }
    [[nodiscard]] bool IsDestroyed() const { return m_bDestroyed; }
    [[nodiscard]] bool IsVisible() const { return m_bVisible; }
    [[nodiscard]] AdSize GetSize() const { return m_size; }
    // The banner's position; nothing while it sits at x and y.
    [[nodiscard]] std::optional<AdPosition> GetPosition() const;
    [[nodiscard]] std::pair<int, int> GetCustomPosition() const;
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
    const EFormat m_eFormat;
    const AdSize m_size;
    Hook m_onLoad;
    Hook m_onShow;
    mutable std::mutex m_mutex;
    // Every format's receivers, held in the widest form; the ones a format lacks stay empty.
    RewardedAdEvents m_events;
    AdRequest m_lastRequest;
    std::optional<AdPosition> m_ePosition;
    int m_iX = 0;
    int m_iY = 0;
    std::atomic<bool> m_bLoaded{false};
    std::atomic<bool> m_bVisible{false};
    std::atomic<bool> m_bDestroyed{false};
    std::atomic<int> m_iLoadCount{0};
    std::atomic<int> m_iShowCount{0};
};
} // namespace engine::kits::admob
