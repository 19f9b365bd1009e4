#pragma once

#include "engine/kits/admob/AdMobKit.h"
#include "engine/kits/admob/KitEventThread.h"
#include "engine/kits/admob/SimulatedAd.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine::kits::admob
{
// The offline stand-in for the network: initialisation completes after a moment, every load
// succeeds after a short delay, and a shown full-screen advert opens at once and closes after its
// length, all in real time on the kit's own thread. How a shown advert ends is scripted: by default
// it is watched to the end (a rewarded one earns its reward before it closes). A banner view is
// on screen while it is loaded and between its Show and Hide.
class LocalAdMobKit : public IAdMobKit
{
public:
    // How the adverts shown end.
    enum class EAdEnd
    {
        Watched, // open, and after the length (rewarded) the reward, then the close
        Skipped, // open, and after the length the close without a reward
        Failed,  // no opening: it fails to show at once
    };

    struct Settings
    {
        std::chrono::milliseconds m_initDelay{100};
        std::chrono::milliseconds m_loadDelay{500};
        std::chrono::milliseconds m_adLength{5000};
        EAdEnd m_eAdEnd = EAdEnd::Watched;
    };

    LocalAdMobKit() : LocalAdMobKit(Settings{}) {}
    explicit LocalAdMobKit(Settings i_settings) : m_settings(i_settings) {}

    void Initialize(std::function<void(const InitializationStatus&)> i_onComplete) override;
    [[nodiscard]] std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& i_adUnitId) override;
    [[nodiscard]] std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& i_adUnitId) override;
    [[nodiscard]] std::shared_ptr<IBannerView> CreateBannerView(const std::string& i_adUnitId, AdSize i_size,
                                                                AdPosition i_ePosition) override;
    [[nodiscard]] std::shared_ptr<IBannerView> CreateBannerView(const std::string& i_adUnitId, AdSize i_size, int i_iX,
                                                                int i_iY) override;

    // The full-screen advert on screen, for a backend that draws one.
    struct ShownAd
    {
        SimulatedAd::EFormat m_eFormat = SimulatedAd::EFormat::Interstitial;
        std::chrono::steady_clock::time_point m_end; // when it closes by itself
    };

    // The length and the end of the full-screen adverts shown from now on (any thread).
    void ScriptAdverts(std::chrono::milliseconds i_adLength, EAdEnd i_eAdEnd);

    // An advert is on screen (for a backend that draws one).
    [[nodiscard]] bool IsAdShowing() const { return m_iShowing > 0; }
    [[nodiscard]] std::optional<ShownAd> GetShownAd() const;
    // A banner view on screen, for a backend that draws one.
    struct ShownBanner
    {
        AdSize m_size;
        std::optional<AdPosition> m_ePosition; // nothing: at m_iX, m_iY
        int m_iX = 0;
        int m_iY = 0;
    };
    // The banner views on screen, oldest first.
    [[nodiscard]] std::vector<ShownBanner> GetShownBanners() const;
    // The player closes the advert on screen before its end: it closes without its reward (a skip), on the
    // kit's thread. False when none is shown.
    bool CloseShownAd();
    // Blocks until every event scheduled so far has been raised.
    void WaitIdle() { m_thread.WaitIdle(); }

private:
    struct Showing
    {
        std::weak_ptr<SimulatedAd> m_ad;
        ShownAd m_shown;
        std::shared_ptr<std::atomic<bool>> m_finished; // the end and an early close, whichever comes first
    };

    [[nodiscard]] SimulatedAd::Hook MakeLoadHook();
    void Finish(const Showing& i_showing, bool i_bRewarded);
    void StartShowing(SimulatedAd& io_ad, SimulatedAd::EFormat i_eFormat, std::chrono::milliseconds i_length,
                      bool i_bRewarded);
    [[nodiscard]] std::shared_ptr<IBannerView> KeepBanner(std::shared_ptr<SimulatedAd> i_banner);
    [[nodiscard]] std::shared_ptr<SimulatedAd> MakeFullScreenAd(const std::string& i_adUnitId,
                                                                SimulatedAd::EFormat i_eFormat);

    Settings m_settings; // the advert's length and end under m_shownMutex
    std::atomic<int> m_iShowing{0};
    mutable std::mutex m_shownMutex;
    std::optional<Showing> m_shown;                    // the latest shown, until it finishes
    std::vector<std::weak_ptr<SimulatedAd>> m_banners; // every banner view made, under m_shownMutex
    // Last: its thread stops before the rest goes.
    KitEventThread m_thread;
};
} // namespace engine::kits::admob
