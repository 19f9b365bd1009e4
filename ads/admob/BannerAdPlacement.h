#pragma once

#include "ads/admob/IAdPlacement.h"
#include "ads/admob/KitEventInbox.h"
#include "engine/event/Event.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
// One banner placement: wraps the kit's banner view, remade by every load at the placement's
// position (or its x and y), and raises the view's events on the main thread through the
// adapter's inbox. A view counts as loaded once its load has started.
class BannerAdPlacement : public GoogleAdMobPlacementsFeature::IAdPlacement,
                          public std::enable_shared_from_this<BannerAdPlacement>
{
public:
    using AdSize = engine::kits::admob::AdSize;
    using AdPosition = engine::kits::admob::AdPosition;

    BannerAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                      std::shared_ptr<engine::kits::admob::IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox);
    BannerAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                      std::shared_ptr<engine::kits::admob::IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox,
                      AdSize i_size, AdPosition i_ePosition,
                      std::optional<std::array<int, 2>> i_customPosition = std::nullopt);
    ~BannerAdPlacement() override;

    [[nodiscard]] GoogleAdMobPlacementsFeature::AdPlacementSettings& GetSettings() override
    {
        return m_adPlacementSettings;
    }
    [[nodiscard]] bool IsAdLoaded() const override { return m_ad != nullptr; }
    bool LoadAd(const engine::kits::admob::AdRequest& i_request) override;
    bool ShowAdIfLoaded() override;
    void Destroy() override;

    [[nodiscard]] std::string GetAdPlacementID() const { return m_adPlacementSettings.GetID(); }
    [[nodiscard]] const std::shared_ptr<engine::kits::admob::IBannerView>& GetUnderlyingGoogleAdMobBanner() const
    {
        return m_ad;
    }
    [[nodiscard]] AdSize GetBannerSize() const { return m_eAdSize; }
    [[nodiscard]] AdPosition GetBannerPosition() const { return m_eAdPosition; }
    void SetBannerSize(AdSize i_size) { m_eAdSize = i_size; }
    // Also moves an existing view.
    void SetBannerPosition(AdPosition i_ePosition);
    void HideBanner();
    [[nodiscard]] std::uint64_t GetAdGeneration() const { return m_iAdGeneration; }

    engine::Event<const std::string&> OnAdLoaded;
    engine::Event<const std::string&, const engine::kits::admob::LoadAdError&> OnAdFailedToLoad;
    engine::Event<const std::string&> OnAdOpening;
    engine::Event<const std::string&> OnAdClosed;
    engine::Event<const std::string&> OnAdPaidEventDetected;

private:
    void CommonConstructor(AdSize i_size, AdPosition i_ePosition, std::optional<std::array<int, 2>> i_customPosition);
    void RegisterCallbacks();
    void UnregisterCallbacks();

    GoogleAdMobPlacementsFeature::AdPlacementSettings m_adPlacementSettings;
    AdSize m_eAdSize;
    AdPosition m_eAdPosition = AdPosition::Bottom;
    std::optional<std::array<int, 2>> m_adCustomScreenPosition;
    std::shared_ptr<engine::kits::admob::IAdMobKit> m_kit;
    std::shared_ptr<KitEventInbox> m_inbox;
    std::shared_ptr<engine::kits::admob::IBannerView> m_ad;
    std::uint64_t m_iAdGeneration = 0;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
