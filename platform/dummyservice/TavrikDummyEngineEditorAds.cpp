/*
 * Imitates an advert network with nothing but flags and an on-screen overlay. The load calls,
 * which are inline in the class, set a flag per advert type; the interstitial, reward and
 * offerwall shows clear it and pass the request on to the overlay, whose answer they return.
 * Showing or hiding a banner leaves the Banner flag alone. The overlay is fetched on first use by
 * GetDummyAdsDisplay, while placement IDs are kept by the common base code object.
 */
#include "platform/dummyservice/TavrikDummyEngineEditorAds.h"

#include "core/services/ServiceMetaData.h"
#include "platform/dummyservice/TavrikDummyServiceConstants.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
Services::ServicesFoundation::ServiceProviderID TavrikDummyEngineEditorAds::GetAdServiceID()
{
    return TavrikDummyEngineEditorAdsConstants::PROVIDER_ID_TAVRIK_DUMMY_ENGINE_EDITOR_ADS;
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> TavrikDummyEngineEditorAds::GetAdServiceMetaData()
{
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(GetAdServiceID(), GetAdServiceName(),
                                                                                GetAdServiceName(), "");
}

void TavrikDummyEngineEditorAds::AdService_Init(const Services::ServicesFoundation::ServiceObjectRef&)
{
    // A repeat call changes nothing, so placement IDs, loaded flags and a banner position set
    // since the first call survive it.
    if (m_bIsInitialised)
    {
        return;
    }
    m_commonAdServiceBaseCode.Init();
    m_commonAdServiceBaseCode.SetServiceID(GetAdServiceID());
    m_bannerPosition = Services::Ads::AdsModelLayer::EBannerPosition::Bottom;
    for (auto& [type, bLoaded] : m_adTypeLoadStatus)
    {
        bLoaded = false;
    }
    m_bIsInitialised = true;
}

void TavrikDummyEngineEditorAds::AdService_SetAdPlacementIDs(EAdType i_eAdType,
                                                             const std::vector<std::string>* i_adPlacementIDList)
{
    m_commonAdServiceBaseCode.SetAdPlacementIDs(i_eAdType, i_adPlacementIDList);
}

bool TavrikDummyEngineEditorAds::AdService_HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID)
{
    return m_commonAdServiceBaseCode.HasAdPlacementID(i_eAdType, i_adPlacementID);
}

// Uses find because operator[] would insert missing types and cannot be called in a const method.
bool TavrikDummyEngineEditorAds::IsLoaded(EAdType i_eAdType) const
{
    const auto found = m_adTypeLoadStatus.find(i_eAdType);
    return found != m_adTypeLoadStatus.end() && found->second;
}

// The overlay is fetched before the branch, so a hide also creates it when there is none.
void TavrikDummyEngineEditorAds::AdService_ShowBanner(const AdRequestPtr&, bool i_bShow)
{
    DummyAdsDisplay& display = GetDummyAdsDisplay();
    if (i_bShow)
    {
        display.ShowBanner(m_bannerPosition);
    }
    else
    {
        display.HideBanner();
    }
}

bool TavrikDummyEngineEditorAds::AdService_ShowInterstitial(
    const AdRequestPtr& i_request, Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback)
{
    DummyAdsDisplay& display = GetDummyAdsDisplay();
    // Cleared before the show and whatever the overlay returns, so another interstitial needs a
    // new load. The flag is not tested here: a show without a load still reaches the overlay.
    m_adTypeLoadStatus[EAdType::Interstitial] = false;
    return display.ShowInterstitial(i_request, std::move(i_callback));
}

bool TavrikDummyEngineEditorAds::AdService_ShowRewardVideo(
    const AdRequestPtr& i_request, Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback)
{
    DummyAdsDisplay& display = GetDummyAdsDisplay();
    m_adTypeLoadStatus[EAdType::Reward] = false;
    return display.ShowRewardVideo(i_request, std::move(i_callback));
}

bool TavrikDummyEngineEditorAds::AdService_ShowOfferwall(const AdRequestPtr& i_request,
                                                         Services::Ads::AdsModelLayer::IOfferwallListener* i_listener)
{
    DummyAdsDisplay& display = GetDummyAdsDisplay();
    m_adTypeLoadStatus[EAdType::Offerwall] = false;
    return display.ShowOfferwall(i_request, i_listener);
}

bool TavrikDummyEngineEditorAds::AdService_IsBannerShowing()
{
    // Reads the cached reference directly, because GetDummyAdsDisplay would create an overlay just
    // to answer a query. Until this adapter has fetched the overlay the answer is false.
    const DummyAdsDisplay* display = m_dummyAdsDisplayScript.Get();
    return display != nullptr && display->IsBannerShowing();
}

DummyAdsDisplay& TavrikDummyEngineEditorAds::GetDummyAdsDisplay()
{
    if (DummyAdsDisplay* display = m_dummyAdsDisplayScript.Get())
    {
        return *display;
    }
    DummyAdsDisplay* display = engine::FindObjectOfType<DummyAdsDisplay>(true);
    if (display == nullptr)
    {
        // Only an overlay created here is marked to survive scene loads; one that was found is
        // used as it is.
        engine::GameObject& object = engine::GameObject::Create("DummyAdsDisplay");
        engine::DontDestroyOnLoad(object);
        display = &object.AddComponent<DummyAdsDisplay>();
    }
    // Cached for a found overlay as well as a new one, so later calls return at the top without a
    // search.
    m_dummyAdsDisplayGObj = engine::ObjectRef<engine::GameObject>(&display->gameObject());
    m_dummyAdsDisplayScript = engine::ObjectRef<DummyAdsDisplay>(display);
    return *display;
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
