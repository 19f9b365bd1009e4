/*
 * Adds the interstitial parts to KitAdPlacement: how the kit object is made and two receivers
 * beyond the common ones. LoadKitAd calls the factory, counts the generation, takes the events
 * from MakeKitEvents and then starts the load.
 */
#include "ads/admob/InterstitialAdPlacement.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
using namespace engine::kits::admob;

InterstitialAdPlacement::InterstitialAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                                                 std::shared_ptr<IAdMobKit> i_kit,
                                                 std::shared_ptr<KitEventInbox> i_inbox)
    : KitAdPlacement(std::move(i_settings), std::move(i_kit), std::move(i_inbox))
{
}

bool InterstitialAdPlacement::LoadAd(const AdRequest& i_request)
{
    return LoadKitAd(i_request,
                     [this](const std::string& i_adUnitID)
                     {
                         LogFoundAdUnit(kLogTag, i_adUnitID);
                         return m_kit->CreateInterstitialAd(i_adUnitID);
                     });
}

// The placement must be owned by a shared_ptr, because the posters are built from
// shared_from_this.
InterstitialAdEvents InterstitialAdPlacement::MakeKitEvents()
{
    using Self = InterstitialAdPlacement;
    // The poster records the current generation, already counted up for the new object: receivers
    // made for object 3 carry 3, and late events carrying 2 are dropped.
    const auto post = MainThreadPoster();
    InterstitialAdEvents events = MakeCommonKitEvents<InterstitialAdEvents>();
    // The error is captured by value because the raise runs later, after the kit's call has
    // returned.
    events.m_onAdFailedToShow = [post](const AdError& i_error)
    { post([i_error](Self& io_p) { io_p.OnAdFailedToShow.Raise(io_p.GetAdPlacementID(), i_error); }); };
    events.m_onAdDidRecordImpression = [post]
    { post([](Self& io_p) { io_p.OnAdDidRecordImpression.Raise(io_p.GetAdPlacementID()); }); };
    return events;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
