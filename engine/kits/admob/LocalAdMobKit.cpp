/*
 * Plays the part of an ad network on one worker thread. An advert's Load and Show run hooks made
 * here, and these post actions that raise the advert's events later. The actions hold the advert
 * weakly, so events for a dropped advert are skipped. A full-screen show passes through
 * StartShowing and ends in Finish, which both the timer and an early close can reach; a flag
 * shared by the copies of one Showing lets the first of them win. m_shownMutex guards the scripted
 * ending, the latest showing and the banner list.
 */
#include "engine/kits/admob/LocalAdMobKit.h"

namespace engine::kits::admob
{
void LocalAdMobKit::Initialize(std::function<void(const InitializationStatus&)> i_onComplete)
{
    m_thread.Post(m_settings.m_initDelay,
                  [onComplete = std::move(i_onComplete), delay = m_settings.m_initDelay]
                  {
                      InitializationStatus status;
                      // The configured delay itself is reported in milliseconds, so the default
                      // settings give 100 here.
                      status.m_adapterStatusMap["LocalSimulation"] = {AdapterStatus::EState::Ready, "Simulated network",
                                                                      static_cast<int>(delay.count())};
                      // Calling an empty std::function throws, so a caller that wants no callback
                      // may pass none.
                      if (onComplete)
                      {
                          onComplete(status);
                      }
                  });
}

SimulatedAd::Hook LocalAdMobKit::MakeLoadHook()
{
    // The hook captures the kit by plain pointer, so the kit has to outlive any Load or Show made
    // on its adverts.
    return [this](SimulatedAd& io_ad)
    {
        std::weak_ptr<SimulatedAd> ad = io_ad.weak_from_this();
        // m_loadDelay needs no lock: after construction only the advert's length and end are
        // rewritten.
        m_thread.Post(m_settings.m_loadDelay,
                      [ad]
                      {
                          // The locked pointer keeps the advert alive until its handlers return,
                          // even if the app lets go of it meanwhile.
                          if (auto target = ad.lock())
                          {
                              target->RaiseLoaded();
                          }
                      });
    };
}

void LocalAdMobKit::ScriptAdverts(std::chrono::milliseconds i_adLength, EAdEnd i_eAdEnd)
{
    // An advert already on screen keeps the length and end copied when it was shown.
    std::lock_guard lock(m_shownMutex);
    m_settings.m_adLength = i_adLength;
    m_settings.m_eAdEnd = i_eAdEnd;
}

std::shared_ptr<SimulatedAd> LocalAdMobKit::MakeFullScreenAd(const std::string& i_adUnitId,
                                                             SimulatedAd::EFormat i_eFormat)
{
    const auto onShow = [this, i_eFormat](SimulatedAd& io_ad)
    {
        std::chrono::milliseconds length{};
        EAdEnd end = EAdEnd::Watched;
        {
            // Both values are copied together, so they belong to the same script. The lock must be
            // released before StartShowing, which takes the same non-recursive mutex.
            std::lock_guard lock(m_shownMutex);
            length = m_settings.m_adLength;
            end = m_settings.m_eAdEnd;
        }
        if (end == EAdEnd::Failed)
        {
            // Posted even with no delay, so the handler runs on the kit's thread and not inside
            // Show. No Showing is made, so IsAdShowing and GetShownAd don't change.
            m_thread.Post(std::chrono::milliseconds(0),
                          [ad = io_ad.weak_from_this()]
                          {
                              if (auto target = ad.lock())
                              {
                                  target->RaiseFailedToShow({0, "LocalSimulation", "The scripted advert failed."});
                              }
                          });
            return;
        }
        // Both conditions must hold: a watched interstitial and a skipped rewarded advert each
        // pass false.
        StartShowing(io_ad, i_eFormat, length, end == EAdEnd::Watched && i_eFormat == SimulatedAd::EFormat::Rewarded);
    };
    return std::make_shared<SimulatedAd>(i_adUnitId, i_eFormat, MakeLoadHook(), onShow);
}

void LocalAdMobKit::StartShowing(SimulatedAd& io_ad, SimulatedAd::EFormat i_eFormat, std::chrono::milliseconds i_length,
                                 bool i_bRewarded)
{
    const Showing showing{io_ad.weak_from_this(),
                          {i_eFormat, std::chrono::steady_clock::now() + i_length},
                          std::make_shared<std::atomic<bool>>(false)};
    {
        std::lock_guard lock(m_shownMutex);
        // A second show replaces the first here, but the first keeps its own timer and still
        // counts in m_iShowing until it finishes.
        m_shown = showing;
    }
    // Counted before the close is posted, so the decrement in Finish can't run first.
    ++m_iShowing;
    // Posted ahead of the close, so the opening comes first even when the length is 0.
    m_thread.Post(std::chrono::milliseconds(0),
                  [ad = showing.m_ad]
                  {
                      if (auto target = ad.lock())
                      {
                          target->RaiseOpening();
                          target->RaiseImpression();
                      }
                  });
    m_thread.Post(i_length, [this, showing, i_bRewarded] { Finish(showing, i_bRewarded); });
}

void LocalAdMobKit::Finish(const Showing& i_showing, bool i_bRewarded)
{
    // exchange returns the old value, so one call per showing gets past this. With a 5000 ms
    // advert closed at 2000 ms, the early close finishes it, and the timer at 5000 ms finds true
    // and leaves without a reward or a second decrement.
    if (i_showing.m_finished->exchange(true))
    {
        return;
    }
    --m_iShowing;
    {
        std::lock_guard lock(m_shownMutex);
        // The flag's address identifies the showing. If a later advert has taken the slot, it must
        // stay.
        if (m_shown && m_shown->m_finished == i_showing.m_finished)
        {
            m_shown.reset();
        }
    }
    // Raised with the mutex released and the state already updated, so a handler can query the kit
    // or show the next advert without deadlock.
    if (auto target = i_showing.m_ad.lock())
    {
        if (i_bRewarded)
        {
            target->RaiseEarnedReward({"Reward", 1.0});
        }
        target->RaiseClosed();
    }
}

std::optional<LocalAdMobKit::ShownAd> LocalAdMobKit::GetShownAd() const
{
    std::lock_guard lock(m_shownMutex);
    // The flag is checked too because Finish sets it shortly before it clears m_shown.
    if (!m_shown || *m_shown->m_finished)
    {
        return std::nullopt;
    }
    return m_shown->m_shown;
}

bool LocalAdMobKit::CloseShownAd()
{
    std::optional<Showing> showing;
    {
        std::lock_guard lock(m_shownMutex);
        showing = m_shown;
    }
    if (!showing || *showing->m_finished)
    {
        return false;
    }
    // True means a close was queued. If the timer's Finish runs before it, that one decides the
    // reward.
    m_thread.Post(std::chrono::milliseconds(0), [this, closing = *showing] { Finish(closing, false); });
    return true;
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
    return KeepBanner(std::make_shared<SimulatedAd>(i_adUnitId, i_size, i_ePosition, 0, 0, MakeLoadHook()));
}

std::shared_ptr<IBannerView> LocalAdMobKit::CreateBannerView(const std::string& i_adUnitId, AdSize i_size, int i_iX,
                                                             int i_iY)
{
    return KeepBanner(std::make_shared<SimulatedAd>(i_adUnitId, i_size, std::nullopt, i_iX, i_iY, MakeLoadHook()));
}

std::shared_ptr<IBannerView> LocalAdMobKit::KeepBanner(std::shared_ptr<SimulatedAd> i_banner)
{
    std::lock_guard lock(m_shownMutex);
    // Dropped banners are cleared out on each addition, which keeps the list from growing with
    // dead entries; the rest stay in creation order.
    std::erase_if(m_banners, [](const std::weak_ptr<SimulatedAd>& i_kept) { return i_kept.expired(); });
    m_banners.push_back(i_banner);
    return i_banner;
}

std::vector<LocalAdMobKit::ShownBanner> LocalAdMobKit::GetShownBanners() const
{
    std::vector<ShownBanner> shown;
    std::lock_guard lock(m_shownMutex);
    for (const std::weak_ptr<SimulatedAd>& kept : m_banners)
    {
        const std::shared_ptr<SimulatedAd> banner = kept.lock();
        // These calls are made under m_shownMutex, and the getters below also take the banner's
        // own lock. SimulatedAd runs its hooks with that lock released, so the two are not taken
        // in the reverse order.
        if (banner != nullptr && banner->IsVisible() && banner->IsLoaded())
        {
            const auto [x, y] = banner->GetCustomPosition();
            shown.push_back({banner->GetSize(), banner->GetPosition(), x, y});
        }
    }
    return shown;
}
} // namespace engine::kits::admob
