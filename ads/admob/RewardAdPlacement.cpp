/*
 * Builds a rewarded advert through the kit and turns the kit's callbacks into this placement's
 * events. LoadAd hands the shared base a factory for the advert, and MakeKitEvents supplies the
 * receivers; those set here post a closure that raises the event with the placement's id.
 */
#include "ads/admob/RewardAdPlacement.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
using namespace engine::kits::admob;

RewardAdPlacement::RewardAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                                     std::shared_ptr<IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox)
    : KitAdPlacement(std::move(i_settings), std::move(i_kit), std::move(i_inbox))
{
}

bool RewardAdPlacement::IsAdLoaded() const
{
    // m_ad is tested first, so a placement without an advert answers false.
    return m_ad && m_ad->IsLoaded();
}

bool RewardAdPlacement::LoadAd(const AdRequest& i_request)
{
    return LoadKitAd(i_request,
                     [this](const std::string& i_adUnitID)
                     {
                         LogFoundAdUnit(kLogTag, i_adUnitID);
                         return m_kit->CreateRewardedAd(i_adUnitID);
                     });
}

RewardedAdEvents RewardAdPlacement::MakeKitEvents()
{
    using Self = RewardAdPlacement;
    const auto post = MainThreadPoster();
    RewardedAdEvents events = MakeCommonKitEvents<RewardedAdEvents>();
    // The error is copied into the posted closure, because the kit's reference need not last until
    // the closure runs. The reward below is copied for the same reason.
    events.m_onAdFailedToShow = [post](const AdError& i_error)
    { post([i_error](Self& io_p) { io_p.OnAdFailedToShow.Raise(io_p.GetAdPlacementID(), i_error); }); };
    events.m_onAdDidRecordImpression = [post]
    { post([](Self& io_p) { io_p.OnAdDidRecordImpression.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onUserEarnedReward = [post](const RewardItem& i_reward)
    { post([i_reward](Self& io_p) { io_p.OnAdGrantedUserAReward.Raise(io_p.GetAdPlacementID(), i_reward); }); };
    return events;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
