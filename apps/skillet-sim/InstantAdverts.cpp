/*
 * Answers advert and network-time requests without any network. The kit hands out simulated
 * adverts whose callbacks raise their events at once, with both full-screen formats sharing one
 * factory. The time fetcher notes a request when it is initialised or refreshed, and answers it
 * from the device clock in the next call of Process.
 */
#include "InstantAdverts.h"

#include "engine/time/BuildDate.h"
#include "engine/time/DeviceClock.h"

#include <algorithm>

using engine::kits::admob::SimulatedAd;

void InstantAdMobKit::Initialize(std::function<void(const engine::kits::admob::InitializationStatus&)> i_onComplete)
{
    engine::kits::admob::InitializationStatus status;
    status.m_adapterStatusMap["InstantSimulation"] = {engine::kits::admob::AdapterStatus::EState::Ready,
                                                      "Simulated network", 0};
    if (i_onComplete)
    {
        i_onComplete(status);
    }
}

std::shared_ptr<SimulatedAd> InstantAdMobKit::MakeFullScreenAd(const std::string& i_adUnitId,
                                                               SimulatedAd::EFormat i_eFormat)
{
    // Reduced to a bool and captured by value, because the advert keeps the callback after this
    // call has returned.
    const bool bRewarded = i_eFormat == SimulatedAd::EFormat::Rewarded;
    return std::make_shared<SimulatedAd>(
        i_adUnitId, i_eFormat, [](SimulatedAd& io_ad) { io_ad.RaiseLoaded(); },
        [bRewarded](SimulatedAd& io_ad)
        {
            // A rewarded advert raises its reward before it closes, so a listener that acts on
            // closing has already had the reward event. An interstitial raises the other three
            // only.
            io_ad.RaiseOpening();
            io_ad.RaiseImpression();
            if (bRewarded)
            {
                io_ad.RaiseEarnedReward({"Reward", 1.0});
            }
            io_ad.RaiseClosed();
        });
}

std::shared_ptr<engine::kits::admob::IRewardedAd> InstantAdMobKit::CreateRewardedAd(const std::string& i_adUnitId)
{
    return MakeFullScreenAd(i_adUnitId, SimulatedAd::EFormat::Rewarded);
}

std::shared_ptr<engine::kits::admob::IInterstitialAd>
InstantAdMobKit::CreateInterstitialAd(const std::string& i_adUnitId)
{
    return MakeFullScreenAd(i_adUnitId, SimulatedAd::EFormat::Interstitial);
}

std::shared_ptr<engine::kits::admob::IBannerView>
InstantAdMobKit::CreateBannerView(const std::string& i_adUnitId, engine::kits::admob::AdSize i_size,
                                  engine::kits::admob::AdPosition i_ePosition)
{
    // The coordinates are zero here because the position places the banner; the overload below
    // passes no position and real coordinates instead.
    return std::make_shared<SimulatedAd>(i_adUnitId, i_size, i_ePosition, 0, 0,
                                         [](SimulatedAd& io_ad) { io_ad.RaiseLoaded(); });
}

std::shared_ptr<engine::kits::admob::IBannerView>
InstantAdMobKit::CreateBannerView(const std::string& i_adUnitId, engine::kits::admob::AdSize i_size, int i_iX, int i_iY)
{
    return std::make_shared<SimulatedAd>(i_adUnitId, i_size, std::nullopt, i_iX, i_iY,
                                         [](SimulatedAd& io_ad) { io_ad.RaiseLoaded(); });
}

void DeviceClockTimeFetcher::Process(float /*i_unscaledSeconds*/)
{
    if (m_bAsked && m_listener != nullptr)
    {
        // Cleared before the listener is called, so that a refresh requested from inside the
        // callback stays pending for the next frame.
        m_bAsked = false;
        const engine::DateTime now = engine::DeviceClock::UtcNow();
        if (m_dShiftSeconds < 0.0)
        {
            // A negative shift means not yet worked out. With the build 100 s ahead of the device
            // clock it becomes 101; with the device 50 s past the build, -49 is raised to 0. It is
            // worked out once, so later answers advance exactly as the device clock does.
            m_dShiftSeconds = std::max(0.0, (engine::BuildDate::Utc() - now).TotalSeconds() + 1.0);
        }
        m_listener->OnNTPTimeServiceImpl_ObtainedServerTimeUTC(now.AddSeconds(m_dShiftSeconds));
    }
}
