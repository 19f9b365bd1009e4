#pragma once

#include "ads/admob/KitAdPlacement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
// One rewarded placement: wraps the kit's rewarded advert (remade by every load) and raises
// its events on the main thread: the kit's receivers only post into the adapter's inbox.
class RewardAdPlacement : public KitAdPlacement<RewardAdPlacement, engine::kits::admob::IRewardedAd>
{
public:
    static constexpr const char* kLogTag = "RewardAdPlacement";

    RewardAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                      std::shared_ptr<engine::kits::admob::IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox);

    [[nodiscard]] bool IsAdLoaded() const override;
    bool LoadAd(const engine::kits::admob::AdRequest& i_request) override;

    [[nodiscard]] const std::shared_ptr<engine::kits::admob::IRewardedAd>& GetUnderlyingGoogleAdMobRewardAd() const
    {
        return m_ad;
    }

    engine::Event<const std::string&, const engine::kits::admob::AdError&> OnAdFailedToShow;
    engine::Event<const std::string&> OnAdDidRecordImpression;
    engine::Event<const std::string&, const engine::kits::admob::RewardItem&> OnAdGrantedUserAReward;

private:
    friend KitAdPlacement;
    engine::kits::admob::RewardedAdEvents MakeKitEvents();
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
