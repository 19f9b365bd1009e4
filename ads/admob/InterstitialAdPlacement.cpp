#include "ads/admob/InterstitialAdPlacement.h"

#include "ads/admob/PlacementEventPost.h"
#include "core/toolbox/logging/BriskoLogger.h"

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
using namespace engine::kits::admob;
using Toolbox::Logging::BriskoLogger;

InterstitialAdPlacement::InterstitialAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                                                 std::shared_ptr<IAdMobKit> i_kit,
                                                 std::shared_ptr<KitEventInbox> i_inbox)
    : m_adPlacementSettings(std::move(i_settings)), m_kit(std::move(i_kit)), m_inbox(std::move(i_inbox))
{
}

InterstitialAdPlacement::~InterstitialAdPlacement()
{
    UnregisterCallbacks();
}

bool InterstitialAdPlacement::LoadAd(const AdRequest& i_request)
{
    Destroy();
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
    m_ad = m_kit->CreateInterstitialAd(*unit->GetID());
    ++m_iAdGeneration;
    if (!m_ad)
    {
        return false;
    }
    RegisterCallbacks();
    m_ad->Load(i_request);
    return true;
}

bool InterstitialAdPlacement::ShowAdIfLoaded()
{
    if (m_ad && IsAdLoaded())
    {
        m_ad->Show();
        return true;
    }
    return false;
}

void InterstitialAdPlacement::Destroy()
{
    if (m_ad)
    {
        UnregisterCallbacks();
        m_ad->Destroy();
        m_ad.reset();
    }
}

void InterstitialAdPlacement::RegisterCallbacks()
{
    const auto post = MakeMainThreadPoster(shared_from_this(), m_inbox);
    using Self = InterstitialAdPlacement;
    InterstitialAdEvents events;
    events.m_onAdLoaded = [post] { post([](Self& io_p) { io_p.OnAdLoaded.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onAdFailedToLoad = [post](const LoadAdError& i_error)
    { post([i_error](Self& io_p) { io_p.OnAdFailedToLoad.Raise(io_p.GetAdPlacementID(), i_error); }); };
    events.m_onAdOpening = [post] { post([](Self& io_p) { io_p.OnAdOpening.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onAdFailedToShow = [post](const AdError& i_error)
    { post([i_error](Self& io_p) { io_p.OnAdFailedToShow.Raise(io_p.GetAdPlacementID(), i_error); }); };
    events.m_onAdDidRecordImpression = [post]
    { post([](Self& io_p) { io_p.OnAdDidRecordImpression.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onAdClosed = [post] { post([](Self& io_p) { io_p.OnAdClosed.Raise(io_p.GetAdPlacementID()); }); };
    events.m_onPaidEvent = [post](const AdValue&)
    { post([](Self& io_p) { io_p.OnAdPaidEventDetected.Raise(io_p.GetAdPlacementID()); }); };
    m_ad->SetEvents(std::move(events));
}

void InterstitialAdPlacement::UnregisterCallbacks()
{
    if (m_ad)
    {
        m_ad->ClearEvents();
    }
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
