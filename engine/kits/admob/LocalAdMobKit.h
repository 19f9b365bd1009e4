#pragma once

#include "engine/kits/admob/AdMobKit.h"
#include "engine/kits/admob/KitEventThread.h"

#include <atomic>
#include <chrono>

namespace engine::kits::admob
{
// The offline stand-in for the network: initialisation completes after a moment, every load
// succeeds after a short delay, and a shown advert opens at once, then earns its reward and
// closes after its length, all in real time on the kit's own thread.
class LocalAdMobKit : public IAdMobKit
{
public:
    struct Settings
    {
        std::chrono::milliseconds m_initDelay{100};
        std::chrono::milliseconds m_loadDelay{500};
        std::chrono::milliseconds m_adLength{5000};
    };

    LocalAdMobKit() : LocalAdMobKit(Settings{}) {}
    explicit LocalAdMobKit(Settings i_settings) : m_settings(i_settings) {}

    void Initialize(std::function<void(const InitializationStatus&)> i_onComplete) override;
    [[nodiscard]] std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& i_adUnitId) override;

    // An advert is on screen (for a backend that draws one).
    [[nodiscard]] bool IsAdShowing() const { return m_iShowing > 0; }
    // Blocks until every event scheduled so far has been raised.
    void WaitIdle() { m_thread.WaitIdle(); }

private:
    Settings m_settings;
    std::atomic<int> m_iShowing{0};
    // Last: its thread stops before the rest goes.
    KitEventThread m_thread;
};
} // namespace engine::kits::admob
