/*
 * Creates and steers the kit's banner view for one placement. Size and position are only stored at
 * first; LoadAd reads them when it has a view made, so they must be set before the load. Moving or
 * hiding acts on the view that exists now, and hiding without one does nothing.
 */
#include "ads/admob/BannerAdPlacement.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
using namespace engine::kits::admob;

// Without a size and place given, the banner has the standard size and sits at the bottom.
BannerAdPlacement::BannerAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                                     std::shared_ptr<IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox)
    : BannerAdPlacement(std::move(i_settings), std::move(i_kit), std::move(i_inbox), AdSize::Banner(),
                        AdPosition::Bottom)
{
}

BannerAdPlacement::BannerAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                                     std::shared_ptr<IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox,
                                     AdSize i_size, AdPosition i_ePosition,
                                     std::optional<std::array<int, 2>> i_customPosition)
    : KitAdPlacement(std::move(i_settings), std::move(i_kit), std::move(i_inbox))
{
    CommonConstructor(i_size, i_ePosition, i_customPosition);
}

void BannerAdPlacement::CommonConstructor(AdSize i_size, AdPosition i_ePosition,
                                          std::optional<std::array<int, 2>> i_customPosition)
{
    m_eAdSize = i_size;
    m_eAdPosition = i_ePosition;
    m_adCustomScreenPosition = i_customPosition;
    // There is no view until the first load, so IsAdLoaded starts out false.
    m_ad.reset();
}

bool BannerAdPlacement::LoadAd(const AdRequest& i_request)
{
    return LoadKitAd(i_request,
                     [this](const std::string& i_adUnitID)
                     {
                         // A custom position wins over m_eAdPosition: {10, 20} puts the view at x
                         // 10 and y 20, and the named position is not passed to the kit.
                         return m_adCustomScreenPosition
                                    ? m_kit->CreateBannerView(i_adUnitID, m_eAdSize, (*m_adCustomScreenPosition)[0],
                                                              (*m_adCustomScreenPosition)[1])
                                    : m_kit->CreateBannerView(i_adUnitID, m_eAdSize, m_eAdPosition);
                     });
}

// The position is stored even when there is no view, so that the next load uses it.
void BannerAdPlacement::SetBannerPosition(AdPosition i_ePosition)
{
    m_eAdPosition = i_ePosition;
    if (m_ad)
    {
        m_ad->SetPosition(i_ePosition);
    }
}

void BannerAdPlacement::HideBanner()
{
    if (m_ad)
    {
        m_ad->Hide();
    }
}

BannerViewEvents BannerAdPlacement::MakeKitEvents()
{
    return MakeCommonKitEvents<BannerViewEvents>();
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
