#include "engine/kits/admob/LocalAdMobKit.h"

#include "engine/kits/admob/SimulatedRewardedAd.h"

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

std::shared_ptr<IRewardedAd> LocalAdMobKit::CreateRewardedAd(const std::string& i_adUnitId)
{
    const auto onLoad = [this](SimulatedRewardedAd& io_ad)
    {
        std::weak_ptr<SimulatedRewardedAd> ad = io_ad.weak_from_this();
        m_thread.Post(m_settings.m_loadDelay,
                      [ad]
                      {
                          if (auto target = ad.lock())
                          {
                              target->RaiseLoaded();
                          }
                      });
    };
    const auto onShow = [this](SimulatedRewardedAd& io_ad)
    {
        std::weak_ptr<SimulatedRewardedAd> ad = io_ad.weak_from_this();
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
                      [this, ad]
                      {
                          --m_iShowing;
                          if (auto target = ad.lock())
                          {
                              target->RaiseEarnedReward({"Reward", 1.0});
                              target->RaiseClosed();
                          }
                      });
    };
    return std::make_shared<SimulatedRewardedAd>(i_adUnitId, onLoad, onShow);
}
} // namespace engine::kits::admob
