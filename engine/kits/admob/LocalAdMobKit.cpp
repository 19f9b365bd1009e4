#include "engine/kits/admob/LocalAdMobKit.h"

namespace engine::kits::admob
{
void LocalAdMobKit::Initialize(std::function<void(const InitializationStatus&)> i_onComplete)
{
    m_thread.Post(m_settings.m_initDelay,
                  [onComplete = std::move(i_onComplete), delay = m_settings.m_initDelay]
                  {
                      InitializationStatus status;
                      status.m_adapterStatusMap["LocalSimulation"] = {AdapterStatus::EState::Ready, "Simulated network",
                                                                      static_cast<int>(delay.count())};
                      if (onComplete)
                      {
                          onComplete(status);
                      }
                  });
}

SimulatedAd::Hook LocalAdMobKit::MakeLoadHook()
{
    return [this](SimulatedAd& io_ad)
    {
        std::weak_ptr<SimulatedAd> ad = io_ad.weak_from_this();
        m_thread.Post(m_settings.m_loadDelay,
                      [ad]
                      {
                          if (auto target = ad.lock())
                          {
                              target->RaiseLoaded();
                          }
                      });
    };
}

std::shared_ptr<SimulatedAd> LocalAdMobKit::MakeFullScreenAd(const std::string& i_adUnitId,
                                                             SimulatedAd::EFormat i_eFormat)
{
    const bool bRewarded = i_eFormat == SimulatedAd::EFormat::Rewarded;
    const auto onShow = [this, bRewarded](SimulatedAd& io_ad)
    {
        std::weak_ptr<SimulatedAd> ad = io_ad.weak_from_this();
        ++m_iShowing;
        m_thread.Post(std::chrono::milliseconds(0),
                      [ad]
                      {
                          if (auto target = ad.lock())
                          {
                              target->RaiseOpening();
                              target->RaiseImpression();
                          }
                      });
        m_thread.Post(m_settings.m_adLength,
                      [this, ad, bRewarded]
                      {
                          --m_iShowing;
                          if (auto target = ad.lock())
                          {
                              if (bRewarded)
                              {
                                  target->RaiseEarnedReward({"Reward", 1.0});
                              }
                              target->RaiseClosed();
                          }
                      });
    };
    return std::make_shared<SimulatedAd>(i_adUnitId, i_eFormat, MakeLoadHook(), onShow);
}

std::shared_ptr<IRewardedAd> LocalAdMobKit::CreateRewardedAd(const std::string& i_adUnitId)
{
    return MakeFullScreenAd(i_adUnitId, SimulatedAd::EFormat::Rewarded);
}

std::shared_ptr<IInterstitialAd> LocalAdMobKit::CreateInterstitialAd(const std::string& i_adUnitId)
{
    return MakeFullScreenAd(i_adUnitId, SimulatedAd::EFormat::Interstitial);
}

std::shared_ptr<IBannerView> LocalAdMobKit::CreateBannerView(const std::string& i_adUnitId, AdSize i_size,
                                                             AdPosition i_ePosition)
{
    return std::make_shared<SimulatedAd>(i_adUnitId, i_size, i_ePosition, 0, 0, MakeLoadHook());
}

std::shared_ptr<IBannerView> LocalAdMobKit::CreateBannerView(const std::string& i_adUnitId, AdSize i_size, int i_iX,
                                                             int i_iY)
{
    return std::make_shared<SimulatedAd>(i_adUnitId, i_size, std::nullopt, i_iX, i_iY, MakeLoadHook());
}
} // namespace engine::kits::admob
