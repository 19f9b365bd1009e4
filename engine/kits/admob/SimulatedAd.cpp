/*
 * Keeps one advert's state and passes events to its receivers. The app's Load and Show count the
 * call and run the owner's hook; the owner answers through the Raise methods, which call the
 * matching receiver if there is one. Receivers of all three formats are converted to one struct,
 * so raising an event needs no case per format. The mutex covers the receivers, the last request
 * and the position, while the flags and counters are atomics read without it. After Destroy, Load
 * and Show do nothing.
 */
#include "engine/kits/admob/SimulatedAd.h"

namespace engine::kits::admob
{
SimulatedAd::SimulatedAd(std::string i_adUnitId, EFormat i_eFormat, Hook i_onLoad, Hook i_onShow)
    : m_sAdUnitId(std::move(i_adUnitId)), m_eFormat(i_eFormat), m_onLoad(std::move(i_onLoad)),
      m_onShow(std::move(i_onShow))
{
}

// No show hook is taken, so m_onShow stays empty and Show on a banner just counts and makes it
// visible.
SimulatedAd::SimulatedAd(std::string i_adUnitId, AdSize i_size, std::optional<AdPosition> i_ePosition, int i_iX,
                         int i_iY, Hook i_onLoad)
    : m_sAdUnitId(std::move(i_adUnitId)), m_eFormat(EFormat::Banner), m_size(i_size), m_onLoad(std::move(i_onLoad)),
      m_ePosition(i_ePosition), m_iX(i_iX), m_iY(i_iY)
{
}

void SimulatedAd::SetEvents(RewardedAdEvents i_events)
{
    std::lock_guard lock(m_mutex);
    m_events = std::move(i_events);
}

void SimulatedAd::SetEvents(InterstitialAdEvents i_events)
{
    // The whole set is replaced, so receivers from an earlier SetEvents don't linger. With no
    // reward receiver, RaiseEarnedReward does nothing.
    RewardedAdEvents events;
    events.m_onAdLoaded = std::move(i_events.m_onAdLoaded);
    events.m_onAdFailedToLoad = std::move(i_events.m_onAdFailedToLoad);
    events.m_onAdOpening = std::move(i_events.m_onAdOpening);
    events.m_onAdFailedToShow = std::move(i_events.m_onAdFailedToShow);
    events.m_onAdDidRecordImpression = std::move(i_events.m_onAdDidRecordImpression);
    events.m_onAdClosed = std::move(i_events.m_onAdClosed);
    events.m_onPaidEvent = std::move(i_events.m_onPaidEvent);
    SetEvents(std::move(events));
}

void SimulatedAd::SetEvents(BannerViewEvents i_events)
{
    // Banners have no receiver for a failed show, an impression or a reward, so those Raise calls
    // pass silently.
    RewardedAdEvents events;
    events.m_onAdLoaded = std::move(i_events.m_onAdLoaded);
    events.m_onAdFailedToLoad = std::move(i_events.m_onAdFailedToLoad);
    events.m_onAdOpening = std::move(i_events.m_onAdOpening);
    events.m_onAdClosed = std::move(i_events.m_onAdClosed);
    events.m_onPaidEvent = std::move(i_events.m_onPaidEvent);
    SetEvents(std::move(events));
}

void SimulatedAd::SetPosition(AdPosition i_ePosition)
{
    std::lock_guard lock(m_mutex);
    // x and y keep their old values; readers should look at them only when GetPosition returns
    // nothing.
    m_ePosition = i_ePosition;
}

void SimulatedAd::SetPosition(int i_iX, int i_iY)
{
    std::lock_guard lock(m_mutex);
    m_ePosition.reset();
    m_iX = i_iX;
    m_iY = i_iY;
}

std::optional<AdPosition> SimulatedAd::GetPosition() const
{
    std::lock_guard lock(m_mutex);
    return m_ePosition;
}

std::pair<int, int> SimulatedAd::GetCustomPosition() const
{
    std::lock_guard lock(m_mutex);
    return {m_iX, m_iY};
}

void SimulatedAd::ClearEvents()
{
    std::lock_guard lock(m_mutex);
    m_events = {};
}

RewardedAdEvents SimulatedAd::Events() const
{
    std::lock_guard lock(m_mutex);
    // Returning a copy lets the Raise methods call a handler without the lock, so the handler may
    // itself call SetEvents or ClearEvents. A handler already copied still runs if the receivers
    // are cleared meanwhile.
    return m_events;
}

AdRequest SimulatedAd::GetLastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

void SimulatedAd::Load(const AdRequest& i_request)
{
    if (m_bDestroyed)
    {
        return;
    }
    {
        // Stored before the hook runs, so the hook can read this request. The lock ends here
        // because GetLastRequest takes it again.
        std::lock_guard lock(m_mutex);
        m_lastRequest = i_request;
    }
    ++m_iLoadCount;
    if (m_onLoad)
    {
        m_onLoad(*this);
    }
}

void SimulatedAd::Show()
{
    if (m_bDestroyed)
    {
        return;
    }
    ++m_iShowCount;
    if (m_eFormat == EFormat::Banner)
    {
        // This doesn't wait for the load: a banner shown early counts as on screen once it is
        // loaded as well.
        m_bVisible = true;
    }
    if (m_onShow)
    {
        m_onShow(*this);
    }
}

void SimulatedAd::Destroy()
{
    // Set first, because a load event may still be waiting and RaiseLoaded checks this flag.
    m_bDestroyed = true;
    m_bLoaded = false;
    m_bVisible = false;
    ClearEvents();
}

void SimulatedAd::RaiseLoaded()
{
    // Without this check a late load event would mark a destroyed advert as loaded again.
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

void SimulatedAd::RaiseFailedToLoad(const LoadAdError& i_error)
{
    m_bLoaded = false;
    if (auto handler = Events().m_onAdFailedToLoad)
    {
        handler(i_error);
    }
}

void SimulatedAd::RaiseOpening()
{
    // A shown full-screen advert is used up; a banner stays on its view.
    if (m_eFormat != EFormat::Banner)
    {
        m_bLoaded = false;
    }
    if (auto handler = Events().m_onAdOpening)
    {
        handler();
    }
}

void SimulatedAd::RaiseFailedToShow(const AdError& i_error)
{
    // Unlike RaiseOpening, this leaves the loaded flag as it was.
    if (auto handler = Events().m_onAdFailedToShow)
    {
        handler(i_error);
    }
}

void SimulatedAd::RaiseImpression()
{
    if (auto handler = Events().m_onAdDidRecordImpression)
    {
        handler();
    }
}

void SimulatedAd::RaiseEarnedReward(const RewardItem& i_reward)
{
    if (auto handler = Events().m_onUserEarnedReward)
    {
        handler(i_reward);
    }
}

void SimulatedAd::RaiseClosed()
{
    // There is no destroyed check here: Destroy has emptied the receivers, so nothing is called
    // unless new ones are set afterwards.
    if (auto handler = Events().m_onAdClosed)
    {
        handler();
    }
}

void SimulatedAd::RaisePaid(const AdValue& i_value)
{
    if (auto handler = Events().m_onPaidEvent)
    {
        handler(i_value);
    }
}
} // namespace engine::kits::admob
