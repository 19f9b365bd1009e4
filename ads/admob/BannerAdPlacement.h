#pragma once

#include "ads/admob/KitAdPlacement.h"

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
class BannerAdPlacement : public KitAdPlacement<BannerAdPlacement, engine::kits::admob::IBannerView>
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

    [[nodiscard]] bool IsAdLoaded() const override { return m_ad != nullptr; }
    bool LoadAd(const engine::kits::admob::AdRequest& i_request) override;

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

private:
    friend KitAdPlacement;
    engine::kits::admob::BannerViewEvents MakeKitEvents();
    void CommonConstructor(AdSize i_size, AdPosition i_ePosition, std::optional<std::array<int, 2>> i_customPosition);

    AdSize m_eAdSize;
    AdPosition m_eAdPosition = AdPosition::Bottom;
    std::optional<std::array<int, 2>> m_adCustomScreenPosition;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
