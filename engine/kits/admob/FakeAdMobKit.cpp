/*
 * Creates simulated adverts, keeps them in one list and gives each a hook that logs its loads and,
 * if the script says so, queues an answer on the event thread. The Fire calls go through PostTo,
 * which finds the advert in that list and queues the event on the same thread. One mutex guards
 * the counter, the pending callback, the list and the log. The script is read outside that mutex,
 * so set it before making the calls it should affect.
 */
#include "engine/kits/admob/FakeAdMobKit.h"

namespace engine::kits::admob
{
void FakeAdMobKit::Initialize(std::function<void(const InitializationStatus&)> i_onComplete)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_iInitializeCount;
        // Stored before the script is consulted, because CompleteInitialization takes the callback
        // from here. A second Initialize before completion replaces the first callback, which is
        // then never called.
        m_pendingInit = std::move(i_onComplete);
    }
    // The lock is already released here: CompleteInitialization takes the same non-recursive mutex
    // and would deadlock otherwise.
    if (m_script.m_bCompleteInitialization)
    {
        InitializationStatus status;
        status.m_adapterStatusMap["FakeNetwork"] = {AdapterStatus::EState::Ready, "Fake", 0};
        CompleteInitialization(status, m_script.m_initDelay);
    }
}

void FakeAdMobKit::CompleteInitialization(InitializationStatus i_status, Ms i_delay)
{
    std::function<void(const InitializationStatus&)> onComplete;
    {
        std::lock_guard lock(m_mutex);
        // Taking the callback out makes completion happen once per Initialize: a repeated call
        // finds it empty and posts nothing. The explicit null matters because a moved-from
        // std::function has an unspecified value.
        onComplete = std::move(m_pendingInit);
        m_pendingInit = nullptr;
    }
    if (onComplete)
    {
        m_thread.Post(i_delay, [onComplete, status = std::move(i_status)] { onComplete(status); });
    }
}

SimulatedAd::Hook FakeAdMobKit::MakeLoadHook()
{
    // The hook holds a plain pointer to the kit, so an advert must not be loaded after the kit is
    // gone.
    return [this](SimulatedAd& io_ad)
    {
        {
            std::lock_guard lock(m_mutex);
            m_loadLog.push_back(io_ad.GetAdUnitId());
        }
        if (!m_script.m_bAutoAnswerLoads)
        {
            return;
        }
        std::weak_ptr<SimulatedAd> ad = io_ad.weak_from_this();
        // The outcome is fixed when the load starts. Changing the script while an answer is queued
        // affects later loads only.
        const bool bSucceed = m_script.m_bLoadsSucceed;
        m_thread.Post(m_script.m_loadDelay,
                      [ad, bSucceed]
                      {
                          if (auto target = ad.lock())
                          {
                              if (bSucceed)
                              {
                                  target->RaiseLoaded();
                              }
                              else
                              {
                                  LoadAdError error;
                                  error.m_iCode = 3;
                                  error.m_sDomain = "fake";
                                  error.m_sMessage = "No fill.";
                                  target->RaiseFailedToLoad(error);
                              }
                          }
                      });
    };
}

std::shared_ptr<SimulatedAd> FakeAdMobKit::Keep(std::shared_ptr<SimulatedAd> i_ad)
{
    std::lock_guard lock(m_mutex);
    // Nothing removes entries, so tests can still inspect or fire events on an advert after the
    // app has released it.
    m_ads.push_back(i_ad);
    return i_ad;
}

std::shared_ptr<IRewardedAd> FakeAdMobKit::CreateRewardedAd(const std::string& i_adUnitId)
{
    return Keep(std::make_shared<SimulatedAd>(i_adUnitId, SimulatedAd::EFormat::Rewarded, MakeLoadHook(), nullptr));
}

std::shared_ptr<IInterstitialAd> FakeAdMobKit::CreateInterstitialAd(const std::string& i_adUnitId)
{
    return Keep(std::make_shared<SimulatedAd>(i_adUnitId, SimulatedAd::EFormat::Interstitial, MakeLoadHook(), nullptr));
}

std::shared_ptr<IBannerView> FakeAdMobKit::CreateBannerView(const std::string& i_adUnitId, AdSize i_size,
                                                            AdPosition i_ePosition)
{
    return Keep(std::make_shared<SimulatedAd>(i_adUnitId, i_size, i_ePosition, 0, 0, MakeLoadHook()));
}

std::shared_ptr<IBannerView> FakeAdMobKit::CreateBannerView(const std::string& i_adUnitId, AdSize i_size, int i_iX,
                                                            int i_iY)
{
    // No named position is passed here, only coordinates; the other overload passes a position
    // with zero coordinates.
    return Keep(std::make_shared<SimulatedAd>(i_adUnitId, i_size, std::nullopt, i_iX, i_iY, MakeLoadHook()));
}

void FakeAdMobKit::PostTo(const std::string& i_adUnitId, Ms i_delay, std::function<void(SimulatedAd&)> i_raise)
{
    // The target is chosen now, not when the delay ends. If an event is fired with a 50 ms delay
    // and a new advert for the same unit is made 10 ms later, the older advert still receives it.
    // An unknown unit posts nothing.
    std::shared_ptr<SimulatedAd> ad = GetLatestAd(i_adUnitId);
    if (!ad)
    {
        return;
    }
    m_thread.Post(i_delay, [ad, raise = std::move(i_raise)] { raise(*ad); });
}

void FakeAdMobKit::FireLoaded(const std::string& i_adUnitId, Ms i_delay)
{
    PostTo(i_adUnitId, i_delay, [](SimulatedAd& io_ad) { io_ad.RaiseLoaded(); });
}

void FakeAdMobKit::FireFailedToLoad(const std::string& i_adUnitId, LoadAdError i_error, Ms i_delay)
{
    PostTo(i_adUnitId, i_delay, [error = std::move(i_error)](SimulatedAd& io_ad) { io_ad.RaiseFailedToLoad(error); });
}

void FakeAdMobKit::FireOpening(const std::string& i_adUnitId, Ms i_delay)
{
    PostTo(i_adUnitId, i_delay, [](SimulatedAd& io_ad) { io_ad.RaiseOpening(); });
}

void FakeAdMobKit::FireFailedToShow(const std::string& i_adUnitId, AdError i_error, Ms i_delay)
{
    PostTo(i_adUnitId, i_delay, [error = std::move(i_error)](SimulatedAd& io_ad) { io_ad.RaiseFailedToShow(error); });
}

void FakeAdMobKit::FireEarnedReward(const std::string& i_adUnitId, RewardItem i_reward, Ms i_delay)
{
    PostTo(i_adUnitId, i_delay,
           [reward = std::move(i_reward)](SimulatedAd& io_ad) { io_ad.RaiseEarnedReward(reward); });
}

void FakeAdMobKit::FireClosed(const std::string& i_adUnitId, Ms i_delay)
{
    PostTo(i_adUnitId, i_delay, [](SimulatedAd& io_ad) { io_ad.RaiseClosed(); });
}

void FakeAdMobKit::FirePaid(const std::string& i_adUnitId, Ms i_delay)
{
    // The value is in millionths of the currency unit, so 1000 means 0.001 USD.
    PostTo(i_adUnitId, i_delay, [](SimulatedAd& io_ad) { io_ad.RaisePaid({1000, "USD"}); });
}

int FakeAdMobKit::GetInitializeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_iInitializeCount;
}

std::vector<std::string> FakeAdMobKit::GetLoadLog() const
{
    std::lock_guard lock(m_mutex);
    return m_loadLog;
}

std::shared_ptr<SimulatedAd> FakeAdMobKit::GetLatestAd(const std::string& i_adUnitId) const
{
    std::lock_guard lock(m_mutex);
    // Keep appends, so walking backwards meets the newest advert for the unit first.
    for (auto it = m_ads.rbegin(); it != m_ads.rend(); ++it)
    {
        if ((*it)->GetAdUnitId() == i_adUnitId)
        {
            return *it;
        }
    }
    return nullptr;
}
} // namespace engine::kits::admob
