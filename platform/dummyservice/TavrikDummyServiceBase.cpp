/*
 * Puts one object behind many service interfaces for builds that use no real provider. Adverts,
 * cloud saving, local notifications, sharing and the social platform are forwarded to helper
 * objects, which their own init methods create; analytics, attribution, A/B tests, achievements,
 * leaderboards and translation are answered here with a log line or a fixed value. Until a role's
 * init has run, its forwarded calls do nothing or return false, null, an empty optional or
 * Unknown. Listeners for cloud saving and the social platform are the exception: they are kept
 * here and handed on at init. The init methods that create a helper also share GeneralInit, which
 * stores the settings.
 */
#include "platform/dummyservice/TavrikDummyServiceBase.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "platform/dummyservice/TavrikDummyServiceConstants.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
namespace
{
using Services::ServicesFoundation::BasicServiceMetaData;
using Services::ServicesFoundation::ServiceProviderID;
namespace CloudSaving = Services::CloudSaving;
namespace LocalNotifications = Services::LocalNotifications;

// The tags serve both as log tags and as names in the metadata records.
constexpr const char* kServiceTag = "TavrikDummyService";
constexpr const char* kAnalyticsTag = "DUMMY_ANALYTICS";
constexpr const char* kSocialTag = "TavrikDummySocialGamingPlatform";
// Returned for each translation query, so untranslated text is easy to spot on screen.
constexpr const char* kDummyTranslation = "DUMMY";
// Shared by the plain event and the transaction event.
constexpr const char* kSendEventsText =
    "Hey! You're trying to send Analytics Events with the Dummy Analytics Service (i.e. no service)!";
constexpr const char* kAchievementsText =
    "Hey! You are trying to use Achievement Service with Dummy Achievements Service (i.e. no service)!";

// The ID of most roles in this class; adverts have their own, and the social platform,
// achievements and leaderboards use SocialID.
const ServiceProviderID& ServiceID()
{
    return TavrikDummyServiceConstants::PROVIDER_ID_TAVRIK_DUMMY_SERVICE;
}

// Shared by the social platform, achievements and leaderboards, so the three report one and the
// same provider.
const ServiceProviderID& SocialID()
{
    return TavrikDummySocialGamingPlatformConstants::PROVIDER_ID_TAVRIK_DUMMY_SOCIAL_GAMING_PLATFORM;
}

// Builds a new record on each call, with the last metadata field left empty. Callers get separate
// objects, so comparing the pointers of two records says nothing about the provider.
std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
Record(const ServiceProviderID& i_id, const std::string& i_name, const std::string& i_description)
{
    return std::make_shared<BasicServiceMetaData>(i_id, i_name, i_description, "");
}

void Log(const char* i_tag, const char* i_text)
{
    Toolbox::Logging::BriskoLogger::Log(i_tag, i_text);
}
} // namespace

// Keeps the first config that is a TavrikDummyServiceSettings. The init methods that create a
// helper all call it, in whatever order the roles are started, so it must cope with repeats and
// with configs of another type. For example, an advert init with a foreign config leaves
// m_settings null, a cloud save init with proper settings stores them, and a later sharing init
// changes nothing.
void TavrikDummyServiceBase::GeneralInit(const ServiceObjectRef& i_config)
{
    if (m_bInitialised)
    {
        return;
    }
    // Stays null when the config does not match, so code that reads the settings must allow for
    // null.
    m_settings = nullptr;
    // The flag is set only on a match, which lets a later init with the right type still succeed.
    // A mismatch does not stop the role itself from starting, as the callers do not look at the
    // outcome.
    if (i_config.As<TavrikDummyServiceSettings>() != nullptr)
    {
        m_settings = i_config;
        m_bInitialised = true;
    }
}

// ---- A/B tests ----

ServiceProviderID TavrikDummyServiceBase::GetABTestServiceID()
{
    return ServiceID();
}

// Neither the request nor the listener is used, so no answer arrives through them; a caller must
// not wait for one.
void TavrikDummyServiceBase::ABTestService_RequestInfo(const Services::ABTesting::ABDataRequestPtr&,
                                                       Services::ABTesting::IABTestServiceListener*)
{
    Log(kServiceTag, "Hey! You are trying to use AB Testing with the Dummy AB Testing Service (i.e. no service)!");
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetABTestServiceMetaData() const
{
    return Record(ServiceID(), kServiceTag, kServiceTag);
}

// ---- Adverts ----

ServiceProviderID TavrikDummyServiceBase::GetAdServiceID()
{
    // The same ID as the helper adapter reports, so it does not change when the adapter is
    // created.
    return TavrikDummyEngineEditorAdsConstants::PROVIDER_ID_TAVRIK_DUMMY_ENGINE_EDITOR_ADS;
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetAdServiceMetaData()
{
    // Before init there is no adapter to ask, so an equivalent kind of record is built from this
    // class's own ID and name.
    if (m_dummyAds)
    {
        return m_dummyAds->GetAdServiceMetaData();
    }
    return Record(GetAdServiceID(), GetAdServiceName(), GetAdServiceName());
}

// Starts the advert role. Calls made to it earlier are dropped, not queued, so placement IDs,
// banner position and loads have to follow this call.
void TavrikDummyServiceBase::AdService_Init(const ServiceObjectRef& i_config)
{
    GeneralInit(i_config);
    // A new adapter replaces the old one on each init. Placement IDs, loaded flags and the banner
    // position set on the old one are gone, and the adapter's own guard against a second init does
    // not come into play.
    m_dummyAds = std::make_unique<TavrikDummyEngineEditorAds>();
    m_dummyAds->AdService_Init(i_config);
}

bool TavrikDummyServiceBase::AdService_IsInitialised()
{
    // Asks the adapter as well as testing the pointer, because the pointer is set before the
    // adapter's own init has run.
    return m_dummyAds && m_dummyAds->AdService_IsInitialised();
}

void TavrikDummyServiceBase::AdService_SetAdPlacementIDs(EAdType i_eAdType,
                                                         const std::vector<std::string>* i_adPlacementIDList)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_SetAdPlacementIDs(i_eAdType, i_adPlacementIDList);
    }
}

// Null before init, so callers must check. The pointer comes from the current adapter, and another
// AdService_Init destroys that adapter, so it should be fetched again and not kept.
const Services::Ads::AdsModelLayer::AdPlacementIDsByAdType* TavrikDummyServiceBase::AdService_GetAllAdPlacementIDs()
{
    return m_dummyAds ? m_dummyAds->AdService_GetAllAdPlacementIDs() : nullptr;
}

// The && stops at a missing adapter, so this query and the availability queries below return false
// before init.
bool TavrikDummyServiceBase::AdService_HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID)
{
    return m_dummyAds && m_dummyAds->AdService_HasAdPlacementID(i_eAdType, i_adPlacementID);
}

bool TavrikDummyServiceBase::AdService_IsBannerAdAvailable(const std::string& i_adPlacementID)
{
    return m_dummyAds && m_dummyAds->AdService_IsBannerAdAvailable(i_adPlacementID);
}

bool TavrikDummyServiceBase::AdService_IsRewardVideoAvailable(const std::string& i_adPlacementID)
{
    return m_dummyAds && m_dummyAds->AdService_IsRewardVideoAvailable(i_adPlacementID);
}

bool TavrikDummyServiceBase::AdService_IsInterstitialAvailable(const std::string& i_adPlacementID)
{
    return m_dummyAds && m_dummyAds->AdService_IsInterstitialAvailable(i_adPlacementID);
}

bool TavrikDummyServiceBase::AdService_IsOfferwallAvailable(const std::string& i_adPlacementID)
{
    return m_dummyAds && m_dummyAds->AdService_IsOfferwallAvailable(i_adPlacementID);
}

bool TavrikDummyServiceBase::AdService_IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID)
{
    return m_dummyAds && m_dummyAds->AdService_IsAdAvailable(i_eAdType, i_adPlacementID);
}

// A load before init is ignored, and the matching availability query stays false until the load is
// repeated after init.
void TavrikDummyServiceBase::AdService_LoadBanner(const std::string& i_adPlacementID)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_LoadBanner(i_adPlacementID);
    }
}

void TavrikDummyServiceBase::AdService_LoadInterstitial(const std::string& i_adPlacementID)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_LoadInterstitial(i_adPlacementID);
    }
}

void TavrikDummyServiceBase::AdService_LoadRewardVideo(const std::string& i_adPlacementID)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_LoadRewardVideo(i_adPlacementID);
    }
}

void TavrikDummyServiceBase::AdService_LoadOfferwall(const std::string& i_adPlacementID)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_LoadOfferwall(i_adPlacementID);
    }
}

// Hiding a banner before init has no effect either, and creates no overlay.
void TavrikDummyServiceBase::AdService_ShowBanner(const AdRequestPtr& i_request, bool i_bShow)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_ShowBanner(i_request, i_bShow);
    }
}

// The callback is handed over only when there is an adapter. Without one it is destroyed uncalled
// and the result is false, so a caller must treat false as the end of the request and not wait for
// the callback. The reward video works the same way.
bool TavrikDummyServiceBase::AdService_ShowInterstitial(const AdRequestPtr& i_request,
                                                        Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback)
{
    return m_dummyAds && m_dummyAds->AdService_ShowInterstitial(i_request, std::move(i_callback));
}

bool TavrikDummyServiceBase::AdService_ShowRewardVideo(const AdRequestPtr& i_request,
                                                       Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback)
{
    return m_dummyAds && m_dummyAds->AdService_ShowRewardVideo(i_request, std::move(i_callback));
}

// False before init, in which case the listener is not told anything.
bool TavrikDummyServiceBase::AdService_ShowOfferwall(const AdRequestPtr& i_request,
                                                     Services::Ads::AdsModelLayer::IOfferwallListener* i_listener)
{
    return m_dummyAds && m_dummyAds->AdService_ShowOfferwall(i_request, i_listener);
}

void TavrikDummyServiceBase::AdService_SetAdRequestReference(const AdRequestPtr& i_request)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_SetAdRequestReference(i_request);
    }
}

// Has to be called after AdService_Init, since the new adapter starts at Bottom.
void TavrikDummyServiceBase::AdService_SetBannerPosition(Services::Ads::AdsModelLayer::EBannerPosition i_ePosition)
{
    if (m_dummyAds)
    {
        m_dummyAds->AdService_SetBannerPosition(i_ePosition);
    }
}

bool TavrikDummyServiceBase::AdService_IsBannerShowing()
{
    return m_dummyAds && m_dummyAds->AdService_IsBannerShowing();
}

// ---- Analytics ----

ServiceProviderID TavrikDummyServiceBase::GetAnalyticsServiceTypeID() const
{
    return ServiceID();
}

// Logs and returns an empty string, which callers must be ready to take as "no user ID".
std::string TavrikDummyServiceBase::Analytics_GetUserID()
{
    Log(kAnalyticsTag,
        "Hey! You're trying to get the analytics user Id with the Dummy Analytics Service (i.e. no service)!");
    return {};
}

// False tells the caller that the event was not sent. The event pointer is neither read nor
// deleted here, so null is accepted and ownership does not change.
bool TavrikDummyServiceBase::Analytics_SendEvent(const std::string&, Services::Analytics::AnalyticEvent*)
{
    Log(kAnalyticsTag, kSendEventsText);
    return false;
}

bool TavrikDummyServiceBase::Analytics_SendTransactionEvent(
    const Services::Analytics::AnalyticsTransactionEvents::TransactionEvent&)
{
    Log(kAnalyticsTag, kSendEventsText);
    return false;
}

// The property is not stored, so it cannot be read back or sent later.
void TavrikDummyServiceBase::Analytics_SetUserProperty(const std::string&, const std::string&)
{
    Log(kAnalyticsTag,
        "Hey! You're trying to set an Analytics user property with the Dummy Analytics Service (i.e. no service)!");
}

void TavrikDummyServiceBase::Analytics_Upload()
{
    Log(kAnalyticsTag, "Hey! You're trying to Upload with the Dummy Analytics Service (i.e. no service)!");
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetAnalyticsServiceMetaData() const
{
    return Record(ServiceID(), kAnalyticsTag, kAnalyticsTag);
}

// ---- Install attribution ----

ServiceProviderID TavrikDummyServiceBase::GetAppAttributionServiceTypeID() const
{
    return ServiceID();
}

// The listener is not stored. It gets no callback from here, and its lifetime does not matter to
// this class.
void TavrikDummyServiceBase::AppAttribution_RegisterListener(Services::AppAttribution::IAppAttributionServiceListener*)
{
    Log(kServiceTag, "Hey! You're trying to register an IAppAttributionServiceListener with the Dummy Analytics "
                     "Service (i.e. no service)!");
}

void TavrikDummyServiceBase::AppAttribution_UnregisterListener(
    Services::AppAttribution::IAppAttributionServiceListener*) const
{
    Log(kServiceTag, "Hey! You're trying to unregister an IAppAttributionServiceListener with the Dummy Analytics "
                     "Service (i.e. no service)!");
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetAppAttributionServiceMetaData() const
{
    return Record(ServiceID(), kServiceTag, kServiceTag);
}

// ---- Cloud saving ----

ServiceProviderID TavrikDummyServiceBase::GetCloudSaveServiceID()
{
    return ServiceID();
}

// Starts the cloud save role in a fixed order: settings, new helper, listeners, then the helper's
// init. A second call replaces the helper, and with it any state the old one held.
void TavrikDummyServiceBase::CloudSaveService_Init(const ServiceObjectRef& i_config)
{
    GeneralInit(i_config);
    m_dummyCloudSaveService = std::make_unique<TavrikDummyCloudSaveService>();
    // Hands over listeners that registered before init, or with an earlier helper. It must come
    // before the helper's init so that they are in place for whatever that init reports.
    m_cloudListeners.ForEachListener([this](CloudListener& i_listener)
                                     { m_dummyCloudSaveService->RegisterCloudSaveServiceListener(&i_listener); });
    m_dummyCloudSaveService->CloudSaveService_Init(i_config);
}

// Without a helper nothing happens and no listener is told, so a caller waiting for a login result
// must run CloudSaveService_Init first. The upload, download and fetch calls below follow the same
// rule.
void TavrikDummyServiceBase::CloudSaveService_Login()
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_Login();
    }
}

void TavrikDummyServiceBase::CloudSaveService_Logout()
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_Logout();
    }
}

void TavrikDummyServiceBase::CloudSaveService_UploadSave(
    const std::shared_ptr<const CloudSaving::CloudSaveData>& i_data)
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_UploadSave(i_data);
    }
}

void TavrikDummyServiceBase::CloudSaveService_DownloadSave(const CloudSaving::CloudSaveMetaData& i_meta)
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_DownloadSave(i_meta);
    }
}

void TavrikDummyServiceBase::CloudSaveService_DownloadSave()
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_DownloadSave();
    }
}

void TavrikDummyServiceBase::CloudSaveService_FetchMetaDataListForAllCloudSaves()
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_FetchMetaDataListForAllCloudSaves();
    }
}

// Before init this is false, the same answer as for a helper with no user logged in.
bool TavrikDummyServiceBase::CloudSaveService_IsLoggedIn()
{
    return m_dummyCloudSaveService && m_dummyCloudSaveService->CloudSaveService_IsLoggedIn();
}

bool TavrikDummyServiceBase::CloudSaveService_DeepCheckIsLoggedIn()
{
    return m_dummyCloudSaveService && m_dummyCloudSaveService->CloudSaveService_DeepCheckIsLoggedIn();
}

bool TavrikDummyServiceBase::CloudSaveService_IsBusy()
{
    return m_dummyCloudSaveService && m_dummyCloudSaveService->CloudSaveService_IsBusy();
}

// An empty optional before init; otherwise whatever the helper answers, which may be empty too.
std::optional<std::string> TavrikDummyServiceBase::CloudSaveService_GetUsernameForLoggedInUser()
{
    return m_dummyCloudSaveService ? m_dummyCloudSaveService->CloudSaveService_GetUsernameForLoggedInUser()
                                   : std::nullopt;
}

// Can be called before or after init. The listener is kept in m_cloudListeners in both cases, and
// a running helper is told at once; if there is none yet, CloudSaveService_Init passes it on. The
// pointer is held in that list, so the listener must unregister before it is destroyed.
void TavrikDummyServiceBase::RegisterCloudSaveServiceListener(CloudListener* i_listener)
{
    if (i_listener == nullptr)
    {
        return;
    }
    // Stored under the listener's own ID, which should stay the same until it unregisters, because
    // removal uses the ID again.
    m_cloudListeners.RegisterListener(i_listener->GetID(), i_listener);
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->RegisterCloudSaveServiceListener(i_listener);
    }
}

// Removes the listener from both places. If it stayed in m_cloudListeners, the next
// CloudSaveService_Init would register it again, perhaps after it was destroyed; if it stayed in
// the helper, the helper could still call it.
void TavrikDummyServiceBase::UnregisterCloudSaveServiceListener(CloudListener* i_listener)
{
    if (i_listener == nullptr)
    {
        return;
    }
    m_cloudListeners.UnregisterListener(i_listener->GetID(), i_listener);
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->UnregisterCloudSaveServiceListener(i_listener);
    }
}

// Unlike listeners, the extractor is not remembered here. Set before init it is dropped, and after
// a second init it has to be set again on the new helper.
void TavrikDummyServiceBase::CloudSaveService_SetMetaDataExtractor(
    std::shared_ptr<CloudSaving::ICloudSaveMetaDataExtractor> i_extractor)
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_SetMetaDataExtractor(std::move(i_extractor));
    }
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetCloudSaveServiceMetaData() const
{
    return Record(ServiceID(), kServiceTag, "");
}

bool TavrikDummyServiceBase::CloudSaveService_IsInitialised() const
{
    return m_dummyCloudSaveService && m_dummyCloudSaveService->CloudSaveService_IsInitialised();
}

// The helper is shut down but not released, so later calls still reach it and its own status
// answers apply. The method can be const because a smart pointer does not pass its constness on to
// the object it points to.
void TavrikDummyServiceBase::CloudSaveService_Shutdown() const
{
    if (m_dummyCloudSaveService)
    {
        m_dummyCloudSaveService->CloudSaveService_Shutdown();
    }
}

// Unknown means that CloudSaveService_Init has not run yet, or that the helper itself says so. The
// processing status below uses Unknown in the same way.
CloudSaving::ECloudSaveServiceSetupStatus TavrikDummyServiceBase::CloudSaveService_GetSetupStatus() const
{
    return m_dummyCloudSaveService ? m_dummyCloudSaveService->CloudSaveService_GetSetupStatus()
                                   : CloudSaving::ECloudSaveServiceSetupStatus::Unknown;
}

CloudSaving::ECloudSaveServiceProcessingStatus TavrikDummyServiceBase::CloudSaveService_GetProcessingStatus() const
{
    return m_dummyCloudSaveService ? m_dummyCloudSaveService->CloudSaveService_GetProcessingStatus()
                                   : CloudSaving::ECloudSaveServiceProcessingStatus::Unknown;
}

// ---- Local notifications ----

ServiceProviderID TavrikDummyServiceBase::GetLocalNotifServiceID()
{
    return ServiceID();
}

// Creates a new helper each time. The helper's init only logs that notifications are not
// supported, so starting this role always leaves a warning in the log.
void TavrikDummyServiceBase::LocalNotifService_Init(const ServiceObjectRef& i_config)
{
    GeneralInit(i_config);
    m_dummyLocalNotifications = std::make_unique<TavrikDummyLocalNotifications>();
    m_dummyLocalNotifications->LocalNotifService_Init(i_config);
}

void TavrikDummyServiceBase::LocalNotifService_Shutdown()
{
    if (m_dummyLocalNotifications)
    {
        m_dummyLocalNotifications->LocalNotifService_Shutdown();
    }
}

// After init this ends in a warning from the helper; before init it is dropped without any log
// entry. The other notification calls behave alike.
void TavrikDummyServiceBase::SendLocalNotification(const LocalNotifications::LocalNotification& i_notification)
{
    if (m_dummyLocalNotifications)
    {
        m_dummyLocalNotifications->SendLocalNotification(i_notification);
    }
}

void TavrikDummyServiceBase::SendRepeatingLocalNotification(
    const LocalNotifications::RepeatingLocalNotification& i_notification)
{
    if (m_dummyLocalNotifications)
    {
        m_dummyLocalNotifications->SendRepeatingLocalNotification(i_notification);
    }
}

void TavrikDummyServiceBase::CancelLocalNotification(int32_t i_notificationID)
{
    if (m_dummyLocalNotifications)
    {
        m_dummyLocalNotifications->CancelLocalNotification(i_notificationID);
    }
}

void TavrikDummyServiceBase::CancelAllLocalNotifications()
{
    if (m_dummyLocalNotifications)
    {
        m_dummyLocalNotifications->CancelAllLocalNotifications();
    }
}

// False either way: without a helper through the &&, and with one because the helper always
// answers false. Only the second case logs a warning.
bool TavrikDummyServiceBase::DoesUserAllowLocalNotifications()
{
    return m_dummyLocalNotifications && m_dummyLocalNotifications->DoesUserAllowLocalNotifications();
}

void TavrikDummyServiceBase::RegisterUserForLocalNotifications()
{
    if (m_dummyLocalNotifications)
    {
        m_dummyLocalNotifications->RegisterUserForLocalNotifications();
    }
}

// Both paths give the same ID, the same name and an empty description, so the record does not
// depend on whether init has run.
TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetLocalNotifServiceMetaData() const
{
    if (m_dummyLocalNotifications)
    {
        return m_dummyLocalNotifications->GetLocalNotifServiceMetaData();
    }
    return Record(ServiceID(), kServiceTag, "");
}

// ---- Push notifications ----

ServiceProviderID TavrikDummyServiceBase::GetPushNotifServiceID()
{
    return ServiceID();
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetPushNotifServiceMetaData() const
{
    return Record(ServiceID(), kServiceTag, "");
}

// ---- Native sharing ----

ServiceProviderID TavrikDummyServiceBase::GetNativeShareServiceID()
{
    return ServiceID();
}

// Only creates the helper. The helper's own init is not called, which is fine because it is empty
// and the helper reports itself initialised from construction.
void TavrikDummyServiceBase::NativeSharingService_Init(const ServiceObjectRef& i_config)
{
    GeneralInit(i_config);
    m_dummyNativeSharing = std::make_unique<TavrikDummyNativeSharingService>();
}

// A share after init writes one warning; before init it leaves no trace at all.
void TavrikDummyServiceBase::NativeSharingService_Share(
    const Services::Platform::NativeSharing::NativeShareSpec& i_spec)
{
    if (m_dummyNativeSharing)
    {
        m_dummyNativeSharing->NativeSharingService_Share(i_spec);
    }
}

// The record depends on init: before it, the name is kServiceTag; after it, the helper's record
// with the name "DummyNativeSharingService" is returned.
TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetNativeShareServiceMetaData() const
{
    if (m_dummyNativeSharing)
    {
        return m_dummyNativeSharing->GetNativeShareServiceMetaData();
    }
    return Record(ServiceID(), kServiceTag, "");
}

// ---- Social platform ----

ServiceProviderID TavrikDummyServiceBase::GetSocialGamingPlatformTypeID()
{
    return SocialID();
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetSocialGamingPlatformMetaData()
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        return m_underlyingNativeSocialGamingPlatform->GetSocialGamingPlatformMetaData();
    }
    return Record(SocialID(), kSocialTag, "");
}

// Follows the same order as CloudSaveService_Init and likewise replaces any earlier helper, so a
// login state held by the old one does not carry over.
void TavrikDummyServiceBase::SocialGamingPlatform_Init(const ServiceObjectRef& i_config)
{
    GeneralInit(i_config);
    m_underlyingNativeSocialGamingPlatform = std::make_unique<TavrikDummySocialGamingPlatform>();
    // The new helper knows no listeners, so those collected so far are registered before its init
    // can report anything to them.
    m_socialListeners.ForEachListener(
        [this](SocialListener& i_listener)
        { m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_RegisterListener(&i_listener); });
    m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_Init(i_config);
}

bool TavrikDummyServiceBase::SocialGamingPlatform_IsInitialised()
{
    return m_underlyingNativeSocialGamingPlatform &&
           m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_IsInitialised();
}

void TavrikDummyServiceBase::SocialGamingPlatform_OnAppBootStart()
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_OnAppBootStart();
    }
}

// Ignored before init, with no callback to the listeners kept here.
void TavrikDummyServiceBase::SocialGamingPlatform_LogIn()
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_LogIn();
    }
}

bool TavrikDummyServiceBase::SocialGamingPlatform_IsLoggedIn()
{
    return m_underlyingNativeSocialGamingPlatform &&
           m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_IsLoggedIn();
}

void TavrikDummyServiceBase::SocialGamingPlatform_LogOut()
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_LogOut();
    }
}

// Null is ignored. Any other listener is kept for future helpers and, if one is running,
// registered with it straight away, so the order of registering and init does not matter.
void TavrikDummyServiceBase::SocialGamingPlatform_RegisterListener(SocialListener* i_listener)
{
    if (i_listener == nullptr)
    {
        return;
    }
    m_socialListeners.RegisterListener(i_listener->GetID(), i_listener);
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_RegisterListener(i_listener);
    }
}

// Must clear the list kept here as well as the helper, or a later SocialGamingPlatform_Init would
// bring the listener back.
void TavrikDummyServiceBase::SocialGamingPlatform_UnregisterListener(SocialListener* i_listener)
{
    if (i_listener == nullptr)
    {
        return;
    }
    m_socialListeners.UnregisterListener(i_listener->GetID(), i_listener);
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_UnregisterListener(i_listener);
    }
}

// ---- Achievements ----

ServiceProviderID TavrikDummyServiceBase::GetAchievementServiceID()
{
    return SocialID();
}

// Only logs; no list is delivered, so a caller must not hold up its flow for one.
void TavrikDummyServiceBase::AchievementService_RequestAchievementsListFromOnline()
{
    Log(kSocialTag, kAchievementsText);
}

// Progress and unlocks are not recorded, not even in memory, so nothing can be reported later on.
void TavrikDummyServiceBase::AchievementService_ReportAchievementProgress(
    const Services::Platform::NativeAchievements::Achievement&)
{
    Log(kSocialTag, kAchievementsText);
}

void TavrikDummyServiceBase::AchievementService_ReportAchievementUnlocked(
    const Services::Platform::NativeAchievements::Achievement&)
{
    Log(kSocialTag, kAchievementsText);
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetAchievementServiceMetaData() const
{
    return Record(SocialID(), kSocialTag, "");
}

// ---- Leaderboards ----

ServiceProviderID TavrikDummyServiceBase::GetLeaderboardServiceID()
{
    return SocialID();
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetLeaderboardServiceMetaData() const
{
    return Record(SocialID(), kSocialTag, "");
}

// The score is dropped after the log entry, and the caller gets no sign of this, as the method
// returns nothing.
void TavrikDummyServiceBase::LeaderboardService_ReportScoreToLeaderboard(
    const Services::Platform::Leaderboards::LeaderboardID&, std::int64_t) const
{
    Log(kSocialTag, "Hey! You are trying to use Leaderboard Service with Dummy Leaderboard Service (i.e. no service)!");
}

// ---- Text translation ----

ServiceProviderID TavrikDummyServiceBase::GetTextTranslationServiceTypeID() const
{
    return ServiceID();
}

// Answers with the INVALID language ID, so having a value here does not mean that a usable
// language is set.
std::optional<TavrikDummyServiceBase::LangID> TavrikDummyServiceBase::GetCurrentLanguage()
{
    return Services::Localisation::LocalisationLangIDTypes::INVALID();
}

// The term is ignored and the optional is always filled. Callers therefore see each term as found
// and do not take their path for a missing translation.
std::optional<std::string> TavrikDummyServiceBase::GetTranslationForTerm(const std::string&, bool)
{
    return kDummyTranslation;
}

// The arguments are not inserted, since the fixed text has no placeholders; a term with two
// arguments still gives "DUMMY".
std::optional<std::string>
TavrikDummyServiceBase::GetFmtTranslationForTerm(const std::string&, const Services::Localisation::TranslationFmtArgs&)
{
    return kDummyTranslation;
}

// Gives the same text for each language, so a language menu built from it shows identical entries.
std::optional<std::string> TavrikDummyServiceBase::GetLanguageNameInNativeTongue(const LangID&)
{
    return kDummyTranslation;
}

TavrikDummyServiceBase::MetaDataPtr TavrikDummyServiceBase::GetTextTranslationServiceMetaData() const
{
    return Record(ServiceID(), kServiceTag, "");
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
