/*
 * Answers the whole advert interface from a map of loaded flags, one per advert type. A load sets
 * its flag at once, the availability queries read it back, and an interstitial, reward or
 * offerwall show clears it, so each of those adverts goes through load, query and show in turn.
 * Placement IDs are stored and can be looked up, but they play no part in loading or availability.
 * AdService_Init must come before the first load, because it resets the flags.
 */
#pragma once

#include "ads/service/CommonAdServiceBaseCode.h"
#include "ads/service/IAdService.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "platform/dummyservice/DummyAdsDisplay.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// An advert adapter without an advert network: a load only sets the type's loaded flag, and a show (which
// clears it) puts a fake advert on the "DummyAdsDisplay" overlay, kept across scene loads and shared by
// every adapter of this kind.
class TavrikDummyEngineEditorAds final : public Services::Ads::AdsModelLayer::IAdService
{
public:
    using EAdType = Services::Ads::AdsModelLayer::EAdType;
    using AdRequestPtr = Services::Ads::AdsModelLayer::AdRequestPtr;

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetAdServiceID() override;
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> GetAdServiceMetaData() override;
    void AdService_Init(const Services::ServicesFoundation::ServiceObjectRef& i_config) override;
    [[nodiscard]] bool AdService_ShouldThisServiceBeInitialisedOnBoot() override { return true; }
    // Turns true in AdService_Init. The loads and shows do not check it, so a caller has to.
    [[nodiscard]] bool AdService_IsInitialised() override { return m_bIsInitialised; }
    void AdService_SetAdPlacementIDs(EAdType i_eAdType, const std::vector<std::string>* i_adPlacementIDList) override;
    // The pointer is obtained from this adapter's own base code object, so it should not outlive
    // the adapter.
    [[nodiscard]] const Services::Ads::AdsModelLayer::AdPlacementIDsByAdType* AdService_GetAllAdPlacementIDs() override
    {
        return &m_commonAdServiceBaseCode.GetAllAdPlacementIDs();
    }
    [[nodiscard]] bool AdService_HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID) override;
    // True even for a type without a flag in the map, for which AdService_IsAdAvailable stays
    // false.
    [[nodiscard]] bool AdService_IsAdTypeSupported(EAdType) override { return true; }
    // The placement ID is ignored here and in the queries below: after a banner load for placement
    // "a", a query for placement "b" is also true.
    [[nodiscard]] bool AdService_IsBannerAdAvailable(const std::string&) override { return IsLoaded(EAdType::Banner); }
    [[nodiscard]] bool AdService_IsRewardVideoAvailable(const std::string&) override
    {
        return IsLoaded(EAdType::Reward);
    }
    [[nodiscard]] bool AdService_IsInterstitialAvailable(const std::string&) override
    {
        return IsLoaded(EAdType::Interstitial);
    }
    [[nodiscard]] bool AdService_IsOfferwallAvailable(const std::string&) override
    {
        return IsLoaded(EAdType::Offerwall);
    }
    // The flag of Banner, Interstitial, Reward or Offerwall; false for any other type.
    [[nodiscard]] bool AdService_IsAdAvailable(EAdType i_eAdType, const std::string&) override
    {
        return IsLoaded(i_eAdType);
    }
    // Loading is finished when the call returns, so the matching query is true in the very next
    // statement. No callback reports it, and loading twice has the same effect as loading once.
    void AdService_LoadBanner(const std::string&) override { m_adTypeLoadStatus[EAdType::Banner] = true; }
    void AdService_LoadInterstitial(const std::string&) override { m_adTypeLoadStatus[EAdType::Interstitial] = true; }
    void AdService_LoadRewardVideo(const std::string&) override { m_adTypeLoadStatus[EAdType::Reward] = true; }
    void AdService_LoadOfferwall(const std::string&) override { m_adTypeLoadStatus[EAdType::Offerwall] = true; }
    void AdService_ShowBanner(const AdRequestPtr& i_request, bool i_bShow) override;
    bool AdService_ShowInterstitial(const AdRequestPtr& i_request,
                                    Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback) override;
    bool AdService_ShowRewardVideo(const AdRequestPtr& i_request,
                                   Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback) override;
    bool AdService_ShowOfferwall(const AdRequestPtr& i_request,
                                 Services::Ads::AdsModelLayer::IOfferwallListener* i_listener) override;
    void AdService_SetAdRequestReference(const AdRequestPtr& i_request) override
    {
        m_commonAdServiceBaseCode.SetAdRequestReference(i_request);
    }
    // Used by the next banner show.
    void AdService_SetBannerPosition(Services::Ads::AdsModelLayer::EBannerPosition i_ePosition) override
    {
        // Only stores the value; a banner that is already up is not moved by this call.
        m_bannerPosition = i_ePosition;
    }
    [[nodiscard]] bool AdService_IsBannerShowing() override;
    // Does nothing, because AdService_ShowOfferwall receives its listener with each show.
    void AdService_SetOfferwallResultHandler(Services::Ads::AdsModelLayer::IOfferwallListener*) override {}
    // Consent changes nothing in this adapter, as there is no advert network to pass it to.
    void AdService_GiveGDPRConsent(bool) override {}
    void AdService_SetAdvertiserTrackingConsent(bool) override {}

    // Used in the metadata as both the name and the description.
    [[nodiscard]] std::string GetAdServiceName() const { return "TavrikDummyEngineEditorAds"; }
    [[nodiscard]] Services::Ads::AdsModelLayer::EBannerPosition bannerPosition() const { return m_bannerPosition; }
    [[nodiscard]] const AdRequestPtr& latestAdRequest() const { return m_commonAdServiceBaseCode.GetLatestAdRequest(); }

private:
    [[nodiscard]] bool IsLoaded(EAdType i_eAdType) const;
    // The overlay: the one this adapter made, else one already in the scenes, else a new one.
    DummyAdsDisplay& GetDummyAdsDisplay();

    Services::Ads::AdsModelLayer::CommonAdServiceBaseCode m_commonAdServiceBaseCode;
    // The first AdService_Init sets Bottom again, so a position chosen before it is lost.
    Services::Ads::AdsModelLayer::EBannerPosition m_bannerPosition =
        Services::Ads::AdsModelLayer::EBannerPosition::Bottom;
    engine::ObjectRef<engine::GameObject> m_dummyAdsDisplayGObj;
    // Empty until the first banner, interstitial, reward or offerwall call; when Get() gives null,
    // GetDummyAdsDisplay searches again and, failing that, creates an overlay.
    engine::ObjectRef<DummyAdsDisplay> m_dummyAdsDisplayScript;
    // Lists the types that have a load call. AdService_Init resets whatever entries are present,
    // and IsLoaded treats a missing entry as not loaded.
    std::map<EAdType, bool> m_adTypeLoadStatus{{EAdType::Banner, false},
                                               {EAdType::Interstitial, false},
                                               {EAdType::Reward, false},
                                               {EAdType::Offerwall, false}};
    // Set at the end of the first AdService_Init and not cleared again, which turns later init
    // calls into no-ops.
    bool m_bIsInitialised = false;
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
