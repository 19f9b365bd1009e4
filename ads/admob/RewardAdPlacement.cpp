#include "ads/admob/RewardAdPlacement.h"

#include "ads/admob/PlacementEventPost.h"
#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
using namespace engine::kits::admob;
using Toolbox::Logging::BriskoLogger;

RewardAdPlacement::RewardAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                                     std::shared_ptr<IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox)
    : m_adPlacementSettings(std::move(i_settings)), m_kit(std::move(i_kit)), m_inbox(std::move(i_inbox))
{
}

RewardAdPlacement::~RewardAdPlacement()
{
    UnregisterCallbacks();
}

bool RewardAdPlacement::IsAdLoaded() const
{
    return m_ad && m_ad->IsLoaded();
}

bool RewardAdPlacement::LoadAd(const AdRequest& i_request)
{
    if (m_ad)
    {
        UnregisterCallbacks();
        m_ad->Destroy();
        m_ad.reset();
    }
    const GoogleAdMobPlacementsFeature::AdUnitSettings* unit =
        m_adPlacementSettings.GetAdUnitSettingsForCurrentPlatform();
    if (unit == nullptr || !unit->GetID() || !m_kit)
    {
        return false;
    }
    const std::string placementID = GetAdPlacementID();
    BriskoLogger::LogInfoFmt(kLogTag, "Found AdUnitSettings for '{0}' Placement during LoadAd.", placementID);
    BriskoLogger::LogInfoFmt(kLogTag, "Found AdUnitID '{0}' for Placement '{1}' during LoadAd.", *unit->GetID(),
                             placementID);
    m_ad = m_kit->CreateRewardedAd(*unit->GetID());
    ++m_iAdGeneration;
    if (!m_ad)
    {
        return false;
    }
    RegisterCallbacks();
    m_ad->Load(i_request);
    return true;
}

bool RewardAdPlacement::ShowAdIfLoaded()
{
    if (m_ad && IsAdLoaded())
    {
        m_ad->Show();
        return true;
    }
    return false;
}

void RewardAdPlacement::Destroy()
{
    if (m_ad)
    {
        UnregisterCallbacks();
        m_ad->Destroy();
        m_ad.reset();
    }
}

void RewardAdPlacement::RegisterCallbacks()
{
    if (!m_ad)
    {
        return;
    }
    const auto post = MakeMainThreadPoster(shared_from_this(), m_inbox);
    RewardedAdEvents events;
    events.m_onAdLoaded = [post]
    { post([](RewardAdPlacement& io_p) { io_p.OnAdLoaded.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onAdFailedToLoad = [post](const LoadAdError& i_error)
    { post([i_error](RewardAdPlacement& io_p) { io_p.OnAdFailedToLoad.Raise(io_p.GetAdPlacementID(), i_error); }); };
    events.m_onAdOpening = [post]
    { post([](RewardAdPlacement& io_p) { io_p.OnAdOpening.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onAdFailedToShow = [post](const AdError& i_error)
    { post([i_error](RewardAdPlacement& io_p) { io_p.OnAdFailedToShow.Raise(io_p.GetAdPlacementID(), i_error); }); };
    events.m_onAdDidRecordImpression = [post]
    { post([](RewardAdPlacement& io_p) { io_p.OnAdDidRecordImpression.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onUserEarnedReward = [post](const RewardItem& i_reward)
    {
        post([i_reward](RewardAdPlacement& io_p)
             { io_p.OnAdGrantedUserAReward.Raise(io_p.GetAdPlacementID(), i_reward); });
    };
    events.m_onAdClosed = [post]
    { post([](RewardAdPlacement& io_p) { io_p.OnAdClosed.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onPaidEvent = [post](const AdValue&)
    { post([](RewardAdPlacement& io_p) { io_p.OnAdPaidEventDetected.Raise(io_p.GetAdPlacementID()); }); };
    m_ad->SetEvents(std::move(events));
}

void RewardAdPlacement::UnregisterCallbacks()
{
    if (m_ad)
    {
        m_ad->ClearEvents();
    }
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
