#include "ads/admob/BannerAdPlacement.h"

#include "ads/admob/PlacementEventPost.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
using namespace engine::kits::admob;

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
    : m_adPlacementSettings(std::move(i_settings)), m_kit(std::move(i_kit)), m_inbox(std::move(i_inbox))
{
    CommonConstructor(i_size, i_ePosition, i_customPosition);
}

BannerAdPlacement::~BannerAdPlacement()
{
    UnregisterCallbacks();
}

void BannerAdPlacement::CommonConstructor(AdSize i_size, AdPosition i_ePosition,
                                          std::optional<std::array<int, 2>> i_customPosition)
{
    m_eAdSize = i_size;
    m_eAdPosition = i_ePosition;
    m_adCustomScreenPosition = i_customPosition;
    m_ad.reset();
}

bool BannerAdPlacement::LoadAd(const AdRequest& i_request)
{
    Destroy();
    const GoogleAdMobPlacementsFeature::AdUnitSettings* unit =
        m_adPlacementSettings.GetAdUnitSettingsForCurrentPlatform();
    if (unit == nullptr || !unit->GetID() || !m_kit)
    {
        return false;
    }
    m_ad = m_adCustomScreenPosition ? m_kit->CreateBannerView(*unit->GetID(), m_eAdSize, (*m_adCustomScreenPosition)[0],
                                                              (*m_adCustomScreenPosition)[1])
                                    : m_kit->CreateBannerView(*unit->GetID(), m_eAdSize, m_eAdPosition);
    ++m_iAdGeneration;
    if (!m_ad)
    {
        return false;
    }
    RegisterCallbacks();
    m_ad->Load(i_request);
    return true;
}

bool BannerAdPlacement::ShowAdIfLoaded()
{
    if (m_ad && IsAdLoaded())
    {
        m_ad->Show();
        return true;
    }
    return false;
}

void BannerAdPlacement::Destroy()
{
    if (m_ad)
    {
        UnregisterCallbacks();
        m_ad->Destroy();
        m_ad.reset();
    }
}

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

void BannerAdPlacement::RegisterCallbacks()
{
    const auto post = MakeMainThreadPoster(shared_from_this(), m_inbox);
    using Self = BannerAdPlacement;
    BannerViewEvents events;
    events.m_onAdLoaded = [post] { post([](Self& io_p) { io_p.OnAdLoaded.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onAdFailedToLoad = [post](const LoadAdError& i_error)
    { post([i_error](Self& io_p) { io_p.OnAdFailedToLoad.Raise(io_p.GetAdPlacementID(), i_error); }); };
    events.m_onAdOpening = [post] { post([](Self& io_p) { io_p.OnAdOpening.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onAdClosed = [post] { post([](Self& io_p) { io_p.OnAdClosed.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onPaidEvent = [post](const AdValue&)
    { post([](Self& io_p) { io_p.OnAdPaidEventDetected.Raise(io_p.GetAdPlacementID()); }); };
    m_ad->SetEvents(std::move(events));
}

void BannerAdPlacement::UnregisterCallbacks()
{
    if (m_ad)
    {
        m_ad->ClearEvents();
    }
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
