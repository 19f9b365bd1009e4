#pragma once

#include "ads/admob/IAdPlacement.h"
#include "ads/admob/KitEventInbox.h"
#include "ads/admob/PlacementEventPost.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/event/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
{
// What every placement format shares: the settings, the kit object of the last load (remade by
// every load, its generation counted so late events of an old one are dropped), showing,
// destroying, and the events every kit object raises, posted to the main thread through the
// adapter's inbox. TSelf names its kit events with `MakeKitEvents()`.
template <class TSelf, class TKitAd>
class KitAdPlacement : public GoogleAdMobPlacementsFeature::IAdPlacement, public std::enable_shared_from_this<TSelf>
{
public:
    KitAdPlacement(const KitAdPlacement&) = delete;
    KitAdPlacement& operator=(const KitAdPlacement&) = delete;
    ~KitAdPlacement() override
    {
        if (m_ad)
        {
            m_ad->ClearEvents();
        }
    }

    [[nodiscard]] GoogleAdMobPlacementsFeature::AdPlacementSettings& GetSettings() override
    {
        return m_adPlacementSettings;
    }

    bool ShowAdIfLoaded() override
    {
        if (m_ad && IsAdLoaded())
        {
            m_ad->Show();
            return true;
        }
        return false;
    }

    void Destroy() override
    {
        if (m_ad)
        {
            m_ad->ClearEvents();
            m_ad->Destroy();
            m_ad.reset();
        }
    }

    [[nodiscard]] std::string GetAdPlacementID() const { return m_adPlacementSettings.GetID(); }
    // Counts the kit objects made so far; events are matched to the one they came from.
    [[nodiscard]] std::uint64_t GetAdGeneration() const { return m_iAdGeneration; }

    engine::Event<const std::string&> OnAdLoaded;
    engine::Event<const std::string&, const engine::kits::admob::LoadAdError&> OnAdFailedToLoad;
    engine::Event<const std::string&> OnAdOpening;
    engine::Event<const std::string&> OnAdClosed;
    engine::Event<const std::string&> OnAdPaidEventDetected;

protected:
    KitAdPlacement(GoogleAdMobPlacementsFeature::AdPlacementSettings i_settings,
                   std::shared_ptr<engine::kits::admob::IAdMobKit> i_kit, std::shared_ptr<KitEventInbox> i_inbox)
        : m_adPlacementSettings(std::move(i_settings)), m_kit(std::move(i_kit)), m_inbox(std::move(i_inbox))
    {
    }

    // Destroys the last kit object, makes the next with i_create(ad unit id) for the placement's
    // unit on this platform, hands it TSelf's receivers and starts its load.
    template <class TCreate>
    bool LoadKitAd(const engine::kits::admob::AdRequest& i_request, TCreate i_create)
    {
        Destroy();
        const GoogleAdMobPlacementsFeature::AdUnitSettings* unit =
            m_adPlacementSettings.GetAdUnitSettingsForCurrentPlatform();
        if (unit == nullptr || !unit->GetID() || !m_kit)
        {
            return false;
        }
        m_ad = i_create(*unit->GetID());
        ++m_iAdGeneration;
        if (!m_ad)
        {
            return false;
        }
        m_ad->SetEvents(static_cast<TSelf&>(*this).MakeKitEvents());
        m_ad->Load(i_request);
        return true;
    }

    void LogFoundAdUnit(const char* i_logTag, const std::string& i_adUnitID) const
    {
        using Toolbox::Logging::BriskoLogger;
        const std::string placementID = GetAdPlacementID();
        BriskoLogger::LogInfoFmt(i_logTag, "Found AdUnitSettings for '{0}' Placement during LoadAd.", placementID);
        BriskoLogger::LogInfoFmt(i_logTag, "Found AdUnitID '{0}' for Placement '{1}' during LoadAd.", i_adUnitID,
                                 placementID);
    }

    // The kit receivers of the events above, each posting its raise to the main thread.
    template <class TKitEvents>
    TKitEvents MakeCommonKitEvents()
    {
        using namespace engine::kits::admob;
        const auto post = MakeMainThreadPoster(this->shared_from_this(), m_inbox);
        TKitEvents events;
        events.m_onAdLoaded = [post] { post([](TSelf& io_p) { io_p.OnAdLoaded.Raise(io_p.GetAdPlacementID()); }); };
        events.m_onAdFailedToLoad = [post](const LoadAdError& i_error)
        { post([i_error](TSelf& io_p) { io_p.OnAdFailedToLoad.Raise(io_p.GetAdPlacementID(), i_error); }); };
        events.m_onAdOpening = [post] { post([](TSelf& io_p) { io_p.OnAdOpening.Raise(io_p.GetAdPlacementID()); }); };
        events.m_onAdClosed = [post] { post([](TSelf& io_p) { io_p.OnAdClosed.Raise(io_p.GetAdPlacementID()); }); };
        events.m_onPaidEvent = [post](const AdValue&)
        { post([](TSelf& io_p) { io_p.OnAdPaidEventDetected.Raise(io_p.GetAdPlacementID()); }); };
        return events;
    }

    // Posts a format's own raise to the main thread, as the common receivers do.
    auto MainThreadPoster() { return MakeMainThreadPoster(this->shared_from_this(), m_inbox); }

    GoogleAdMobPlacementsFeature::AdPlacementSettings m_adPlacementSettings;
    std::shared_ptr<engine::kits::admob::IAdMobKit> m_kit;
    std::shared_ptr<KitEventInbox> m_inbox;
    std::shared_ptr<TKitAd> m_ad;
    std::uint64_t m_iAdGeneration = 0;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::AdFormats
