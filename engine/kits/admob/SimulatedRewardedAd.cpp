/*
 * Keeps the state of one rewarded advert and delivers its events. Load and Show go out to the
 * owner through hooks, and the owner reports back through the Raise methods, which look up the
 * current receiver and skip an empty one. Receivers and the last request share a mutex; the flags
 * and counters are atomic.
 */
#include "engine/kits/admob/SimulatedRewardedAd.h"

namespace engine::kits::admob
{
SimulatedRewardedAd::SimulatedRewardedAd(std::string i_adUnitId, Hook i_onLoad, Hook i_onShow)
    : m_sAdUnitId(std::move(i_adUnitId)), m_onLoad(std::move(i_onLoad)), m_onShow(std::move(i_onShow))
{
}

void SimulatedRewardedAd::SetEvents(RewardedAdEvents i_events)
{
    std::lock_guard lock(m_mutex);
    m_events = std::move(i_events);
}

void SimulatedRewardedAd::ClearEvents()
{
    std::lock_guard lock(m_mutex);
    m_events = {};
}

RewardedAdEvents SimulatedRewardedAd::Events() const
{
    // Callers get a copy and run the handler after the lock is gone, so a handler can change the
    // receivers without deadlock.
    std::lock_guard lock(m_mutex);
    return m_events;
}

AdRequest SimulatedRewardedAd::GetLastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

void SimulatedRewardedAd::Load(const AdRequest& i_request)
{
    if (m_bDestroyed)
    {
        return;
    }
    {
        // The request is in place, and the lock free, before the hook runs, so the hook may call
        // GetLastRequest.
        std::lock_guard lock(m_mutex);
        m_lastRequest = i_request;
    }
    ++m_iLoadCount;
    if (m_onLoad)
    {
        m_onLoad(*this);
    }
}

void SimulatedRewardedAd::Show()
{
    if (m_bDestroyed)
    {
        return;
    }
    ++m_iShowCount;
    if (m_onShow)
    {
        m_onShow(*this);
    }
}

void SimulatedRewardedAd::Destroy()
{
    // Marked before the rest is reset, so a load event arriving later is ignored.
    m_bDestroyed = true;
    m_bLoaded = false;
    ClearEvents();
}

void SimulatedRewardedAd::RaiseLoaded()
{
    // A load can complete after Destroy; it must not set the loaded flag again.
    if (m_bDestroyed)
    {
        return;
    }
    m_bLoaded = true;
    if (auto handler = Events().m_onAdLoaded)
    {
        handler();
    }
}

void SimulatedRewardedAd::RaiseFailedToLoad(const LoadAdError& i_error)
{
    m_bLoaded = false;
    if (auto handler = Events().m_onAdFailedToLoad)
    {
        handler(i_error);
    }
}

void SimulatedRewardedAd::RaiseOpening()
{
    // A shown advert is used up.
    m_bLoaded = false;
    if (auto handler = Events().m_onAdOpening)
    {
        handler();
    }
}

void SimulatedRewardedAd::RaiseFailedToShow(const AdError& i_error)
{
    // The loaded flag is untouched, whereas an opening clears it.
    if (auto handler = Events().m_onAdFailedToShow)
    {
        handler(i_error);
    }
}

void SimulatedRewardedAd::RaiseImpression()
{
    if (auto handler = Events().m_onAdDidRecordImpression)
    {
        handler();
    }
}

void SimulatedRewardedAd::RaiseEarnedReward(const RewardItem& i_reward)
{
    if (auto handler = Events().m_onUserEarnedReward)
    {
        handler(i_reward);
    }
}

void SimulatedRewardedAd::RaiseClosed()
{
    if (auto handler = Events().m_onAdClosed)
    {
        handler();
    }
}

void SimulatedRewardedAd::RaisePaid(const AdValue& i_value)
{
    if (auto handler = Events().m_onPaidEvent)
    {
        handler(i_value);
    }
}
} // namespace engine::kits::admob
