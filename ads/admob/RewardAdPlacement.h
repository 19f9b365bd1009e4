#pragma once

#include "ads/admob/IAdPlacement.h"
#include "ads/admob/KitEventInbox.h"
#include "engine/event/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
// One rewarded placement: wraps the kit's rewarded advert (remade by every load) and raises
// its events on the main thread: the kit's receivers only post into the adapter's inbox.
class RewardAdPlacement : public GoogleAdMobPlacementsFeature::IAdPlacement,
                          public std::enable_shared_from_this<RewardAdPlacement>
{
public:
    static constexpr const char* kLogTag = "RewardAdPlacement";

    RewardAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                      std::shared_ptr<engine::kits::admob::IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox);
    ~RewardAdPlacement() override;

    [[nodiscard]] GoogleAdMobPlacementsFeature::AdPlacementSettings& GetSettings() override
    {
        return m_adPlacementSettings;
    }
    [[nodiscard]] bool IsAdLoaded() const override;
    bool LoadAd(const engine::kits::admob::AdRequest& i_request) override;
    bool ShowAdIfLoaded() override;
    void Destroy() override;

    [[nodiscard]] std::string GetAdPlacementID() const { return m_adPlacementSettings.GetID(); }
    [[nodiscard]] const std::shared_ptr<engine::kits::admob::IRewardedAd>& GetUnderlyingGoogleAdMobRewardAd() const
    {
        return m_ad;
    }
    // Counts the kit adverts made so far; events are matched to the one they came from.
    [[nodiscard]] std::uint64_t GetAdGeneration() const { return m_iAdGeneration; }

    engine::Event<const std::string&> OnAdLoaded;
    engine::Event<const std::string&, const engine::kits::admob::LoadAdError&> OnAdFailedToLoad;
    engine::Event<const std::string&> OnAdOpening;
    engine::Event<const std::string&, const engine::kits::admob::AdError&> OnAdFailedToShow;
    engine::Event<const std::string&> OnAdDidRecordImpression;
    engine::Event<const std::string&, const engine::kits::admob::RewardItem&> OnAdGrantedUserAReward;
    engine::Event<const std::string&> OnAdClosed;
    engine::Event<const std::string&> OnAdPaidEventDetected;

private:
    void RegisterCallbacks();
    void UnregisterCallbacks();

    GoogleAdMobPlacementsFeature::AdPlacementSettings m_adPlacementSettings;
    std::shared_ptr<engine::kits::admob::IAdMobKit> m_kit;
    std::shared_ptr<KitEventInbox> m_inbox;
    std::shared_ptr<engine::kits::admob::IRewardedAd> m_ad;
    std::uint64_t m_iAdGeneration = 0;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
