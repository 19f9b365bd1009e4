#pragma once

#include "ads/admob/KitAdPlacement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
// One interstitial placement: wraps the kit's interstitial (remade by every load) and raises
// its events on the main thread: the kit's receivers only post into the adapter's inbox.
class InterstitialAdPlacement : public KitAdPlacement<InterstitialAdPlacement, engine::kits::admob::IInterstitialAd>
{
public:
    static constexpr const char* kLogTag = "InterstitialAdPlacement";

    InterstitialAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                            std::shared_ptr<engine::kits::admob::IAdMobKit> i_kit,
                            std::shared_ptr<KitEventInbox> i_inbox);

    [[nodiscard]] bool IsAdLoaded() const override { return m_ad && m_ad->IsLoaded(); }
    bool LoadAd(const engine::kits::admob::AdRequest& i_request) override;

    [[nodiscard]] const std::shared_ptr<engine::kits::admob::IInterstitialAd>&
    GetUnderlyingGoogleAdMobInterstitial() const
    {
        return m_ad;
    }

    engine::Event<const std::string&, const engine::kits::admob::AdError&> OnAdFailedToShow;
    engine::Event<const std::string&> OnAdDidRecordImpression;

private:
    friend KitAdPlacement;
    engine::kits::admob::InterstitialAdEvents MakeKitEvents();
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
