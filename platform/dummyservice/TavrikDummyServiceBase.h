/*
 * Puts twelve service interfaces behind one object that needs no real provider. They fall into two
 * groups. Adverts, cloud saving, local notifications, sharing and the social platform have to be
 * started with their own Init, because their work goes to a sub-adapter that the Init creates. The
 * other seven have an empty Init and answer straight from construction. All twelve share one
 * settings handle and one m_bInitialised flag, which describe the object as a whole and not the
 * readiness of a single service.
 */
#pragma once

#include "ads/livetuning/ABTesting.h"
#include "ads/service/IAdService.h"
#include "analytics/attribution/IAppAttributionService.h"
#include "analytics/service/IAnalyticsService.h"
#include "core/services/ServiceMetaData.h"
#include "core/services/ServiceObjectRef.h"
#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "platform/achievements/IAchievementsService.h"
#include "platform/cloudsaving/ICloudSaveService.h"
#include "platform/dummyservice/TavrikDummyCloudSaveService.h"
#include "platform/dummyservice/TavrikDummyEngineEditorAds.h"
#include "platform/dummyservice/TavrikDummyLocalNotifications.h"
#include "platform/dummyservice/TavrikDummyNativeSharingService.h"
#include "platform/dummyservice/TavrikDummySocialGamingPlatform.h"
#include "platform/leaderboards/ILeaderboardsService.h"
#include "platform/leaderboards/LeaderboardID.h"
#include "platform/localnotifications/ILocalNotificationService.h"
#include "platform/nativesharing/INativeSharingService.h"
#include "platform/pushnotifications/IPushNotifService.h"
#include "platform/social/ISocialGamingPlatform.h"
#include "shell/localisation/TextTranslation/ITextTranslationService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// Its only role is to be recognised by type.
class TavrikDummyServiceSettings final : public Services::ServicesFoundation::ServiceObject
{
};

// Every optional service with no provider behind it: fixed answers, a log line where a caller would expect
// an effect, and five small sub-adapters (adverts, cloud saving, local notifications, sharing, social
// platform), each made anew by its service's Init. Cloud and social listeners are kept here and registered
// again with every new sub-adapter, so a listener registered before the Init hears what the Init reports.
// Before its Init a forwarding operation does nothing and answers false, none or unknown.
class TavrikDummyServiceBase final : public Services::ServicesFoundation::ServiceObject,
                                     public Services::ABTesting::IABTestService,
                                     public Services::Ads::AdsModelLayer::IAdService,
                                     public Services::Analytics::IAnalyticsService,
                                     public Services::AppAttribution::IAppAttributionService,
                                     public Services::CloudSaving::ICloudSaveService,
                                     public Services::LocalNotifications::ILocalNotificationService,
                                     public Services::Platform::PushNotifications::IPushNotifService,
                                     public Services::Platform::NativeSharing::INativeSharingService,
                                     public Services::Platform::SocialGamingPlatform::ISocialGamingPlatform,
                                     public Services::Platform::NativeAchievements::IAchievementsService,
                                     public Services::Platform::Leaderboards::ILeaderboardsService,
                                     public Services::Localisation::TextTranslation::ITextTranslationService
{
public:
    using ServiceObjectRef = Services::ServicesFoundation::ServiceObjectRef;
    using ServiceProviderID = Services::ServicesFoundation::ServiceProviderID;
    using MetaDataPtr = std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>;
    using EAdType = Services::Ads::AdsModelLayer::EAdType;
    using AdRequestPtr = Services::Ads::AdsModelLayer::AdRequestPtr;
    using CloudListener = Services::CloudSaving::ICloudSaveServiceListener;
    using SocialListener = Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener;
    using LangID = Services::Localisation::LocalisationLangID;

    // Tells whether GeneralInit has accepted settings, not whether a given service can be used.
    // After ABTestService_Init alone on a new object this is still false, while
    // ABTestService_IsInitialised is true, so ask the service's own query where it has one.
    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }

    // A/B tests.
    [[nodiscard]] ServiceProviderID GetABTestServiceID() override;
    void ABTestService_Init(const ServiceObjectRef&) override {}
    // Holds from construction and still holds after ABTestService_Shutdown, since both Init and
    // Shutdown are empty and change no state.
    [[nodiscard]] bool ABTestService_IsInitialised() override { return true; }
    void ABTestService_RequestInfo(const Services::ABTesting::ABDataRequestPtr&,
                                   Services::ABTesting::IABTestServiceListener*) override;
    void ABTestService_Shutdown() override {}
    [[nodiscard]] std::string GetABTestServiceName() const { return "TavrikDummyService"; }
    [[nodiscard]] MetaDataPtr GetABTestServiceMetaData() const;
    // No A/B listener is stored in this class, so this call and the failure one below have nobody
    // to reach. The only A/B listener the class is given is the argument of
    // ABTestService_RequestInfo.
    void ABTestService_NotifyAllListeners_InfoReceived(const std::shared_ptr<Services::ABTesting::ABDataResponse>&) {}
    void ABTestService_NotifyAllListeners_InfoRequestFailed(
        const std::shared_ptr<Services::ABTesting::ABDataResponse_Error>&)
    {
    }

    // Adverts, through the advert sub-adapter.
    [[nodiscard]] ServiceProviderID GetAdServiceID() override;
    [[nodiscard]] MetaDataPtr GetAdServiceMetaData() override;
    // Has to come before placement ids are set or adverts are loaded and shown, because those
    // calls act on the sub-adapter made here.
    void AdService_Init(const ServiceObjectRef& i_config) override;
    [[nodiscard]] bool AdService_ShouldThisServiceBeInitialisedOnBoot() override { return true; }
    [[nodiscard]] bool AdService_IsInitialised() override;
    // This class has no field of its own for placement ids; they belong to the sub-adapter. Ids
    // passed before AdService_Init are therefore not remembered for it and must be passed again
    // afterwards.
    void AdService_SetAdPlacementIDs(EAdType i_eAdType, const std::vector<std::string>* i_adPlacementIDList) override;
    // Test the pointer before use: before AdService_Init there is no sub-adapter to supply the
    // ids.
    [[nodiscard]] const Services::Ads::AdsModelLayer::AdPlacementIDsByAdType* AdService_GetAllAdPlacementIDs() override;
    [[nodiscard]] bool AdService_HasAdPlacementID(EAdType i_eAdType, const std::string& i_adPlacementID) override;
    // The same for each type and even before AdService_Init, so it does not mean that an advert
    // can be shown. Use the availability queries with a placement id for that.
    [[nodiscard]] bool AdService_IsAdTypeSupported(EAdType) override { return true; }
    [[nodiscard]] bool AdService_IsBannerAdAvailable(const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsRewardVideoAvailable(const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsInterstitialAvailable(const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsOfferwallAvailable(const std::string& i_adPlacementID) override;
    [[nodiscard]] bool AdService_IsAdAvailable(EAdType i_eAdType, const std::string& i_adPlacementID) override;
    void AdService_LoadBanner(const std::string& i_adPlacementID) override;
    void AdService_LoadInterstitial(const std::string& i_adPlacementID) override;
    void AdService_LoadRewardVideo(const std::string& i_adPlacementID) override;
    void AdService_LoadOfferwall(const std::string& i_adPlacementID) override;
    void AdService_ShowBanner(const AdRequestPtr& i_request, bool i_bShow) override;
    // True once the advert sub-adapter exists (it then shows the advert).
    bool AdService_ShowInterstitial(const AdRequestPtr& i_request,
                                    Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback) override;
    bool AdService_ShowRewardVideo(const AdRequestPtr& i_request,
                                   Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback) override;
    bool AdService_ShowOfferwall(const AdRequestPtr& i_request,
                                 Services::Ads::AdsModelLayer::IOfferwallListener* i_listener) override;
    void AdService_SetAdRequestReference(const AdRequestPtr& i_request) override;
    void AdService_SetBannerPosition(Services::Ads::AdsModelLayer::EBannerPosition i_ePosition) override;
    [[nodiscard]] bool AdService_IsBannerShowing() override;
    // The handler is dropped, so the only offerwall listener this class can work with is the one
    // passed to AdService_ShowOfferwall.
    void AdService_SetOfferwallResultHandler(Services::Ads::AdsModelLayer::IOfferwallListener*) override {}
    // Neither this consent nor the tracking consent below is stored or passed on, so the advert
    // calls behave the same whatever was answered.
    void AdService_GiveGDPRConsent(bool) override {}
    void AdService_SetAdvertiserTrackingConsent(bool) override {}
    // Equals the text of the advert provider id in TavrikDummyEngineEditorAdsConstants, not the
    // "TavrikDummyService" used as the name of several other services here.
    [[nodiscard]] std::string GetAdServiceName() const { return "TavrikDummyEngineEditorAds"; }
    // A borrowed pointer that m_dummyAds still owns: null before AdService_Init, and dangling once
    // a later AdService_Init has replaced the sub-adapter. Fetch it again for each use and do not
    // delete it.
    [[nodiscard]] TavrikDummyEngineEditorAds* adsSubAdapter() const { return m_dummyAds.get(); }

    // Analytics.
    [[nodiscard]] ServiceProviderID GetAnalyticsServiceTypeID() const override;
    void Analytics_Init(const ServiceObjectRef&) override {}
    void Analytics_Update() override {}
    // Empty: no user id.
    [[nodiscard]] std::string Analytics_GetUserID() override;
    bool Analytics_SendEvent(const std::string& i_name, Services::Analytics::AnalyticEvent* i_event) override;
    bool Analytics_SendTransactionEvent(
        const Services::Analytics::AnalyticsTransactionEvents::TransactionEvent& i_event) override;
    void Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value) override;
    void Analytics_Shutdown() override {}
    void Analytics_Upload() override;
    // Matches none of the provider ids in TavrikDummyServiceConstants, so it cannot stand in for
    // an id when services are compared.
    [[nodiscard]] std::string GetAnalyticsServiceName() const { return "DUMMY_ANALYTICS"; }
    [[nodiscard]] MetaDataPtr GetAnalyticsServiceMetaData() const;
    // True without any call. Because Analytics_Init is empty, an event sent before it is handled
    // exactly like one sent after it.
    [[nodiscard]] bool Analytics_IsInitialised() const { return true; }

    // Install attribution.
    [[nodiscard]] ServiceProviderID GetAppAttributionServiceTypeID() const override;
    void AppAttribution_Init(const ServiceObjectRef&) override {}
    void AppAttribution_Update() override {}
    void AppAttribution_OnAppSuspend() override {}
    void AppAttribution_OnAppResume() override {}
    void AppAttribution_Shutdown() override {}
    // No field keeps attribution listeners, and the update, suspend and resume calls are empty, so
    // a listener gets nothing later from those calls.
    void AppAttribution_RegisterListener(Services::AppAttribution::IAppAttributionServiceListener*) override;
    [[nodiscard]] std::string GetAppAttributionServiceName() const { return "TavrikDummyService"; }
    [[nodiscard]] MetaDataPtr GetAppAttributionServiceMetaData() const;
    // Can be const because the class holds no attribution listener that would have to be removed.
    void AppAttribution_UnregisterListener(Services::AppAttribution::IAppAttributionServiceListener*) const;

    // Cloud saving, through the cloud sub-adapter.
    [[nodiscard]] ServiceProviderID GetCloudSaveServiceID() override;
    void CloudSaveService_Init(const ServiceObjectRef& i_config) override;
    void CloudSaveService_Login() override;
    void CloudSaveService_Logout() override;
    void
    CloudSaveService_UploadSave(const std::shared_ptr<const Services::CloudSaving::CloudSaveData>& i_data) override;
    void CloudSaveService_DownloadSave(const Services::CloudSaving::CloudSaveMetaData& i_meta) override;
    void CloudSaveService_FetchMetaDataListForAllCloudSaves() override;
    [[nodiscard]] bool CloudSaveService_IsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_DeepCheckIsLoggedIn() override;
    [[nodiscard]] bool CloudSaveService_IsBusy() override;
    [[nodiscard]] std::optional<std::string> CloudSaveService_GetUsernameForLoggedInUser() override;
    // The pointer is kept beyond this call, as CloudSaveService_Init hands the kept listeners to
    // each new sub-adapter. The listener must stay alive until it is taken out with
    // UnregisterCloudSaveServiceListener.
    void RegisterCloudSaveServiceListener(CloudListener* i_listener) override;
    // Unlike the listeners, the extractor has no field in this class. Call this after
    // CloudSaveService_Init: before it there is no sub-adapter to take the extractor, and nothing
    // here keeps it for later.
    void CloudSaveService_SetMetaDataExtractor(
        std::shared_ptr<Services::CloudSaving::ICloudSaveMetaDataExtractor> i_extractor) override;
    [[nodiscard]] std::string GetCloudSaveServiceName() const { return "TavrikDummyService"; }
    [[nodiscard]] MetaDataPtr GetCloudSaveServiceMetaData() const;
    [[nodiscard]] bool CloudSaveService_IsInitialised() const;
    // Being const, this cannot reset m_dummyCloudSaveService, so the sub-adapter still exists
    // after the call.
    void CloudSaveService_Shutdown() const;
    void CloudSaveService_DownloadSave();
    [[nodiscard]] Services::CloudSaving::ECloudSaveServiceSetupStatus CloudSaveService_GetSetupStatus() const;
    [[nodiscard]] Services::CloudSaving::ECloudSaveServiceProcessingStatus CloudSaveService_GetProcessingStatus() const;
    // A listener can be known in two places, m_cloudListeners and the current sub-adapter, and
    // removal has to cover both. Left in the first, it would come back with the next
    // CloudSaveService_Init; left in the second, it could still be called.
    void UnregisterCloudSaveServiceListener(CloudListener* i_listener);

    // Local notifications, through the sub-adapter that warns they are not supported.
    [[nodiscard]] ServiceProviderID GetLocalNotifServiceID() override;
    void LocalNotifService_Init(const ServiceObjectRef& i_config) override;
    // Tests the sub-adapter pointer and not m_bInitialised, so the Init of another service, such
    // as AdService_Init, does not make this true.
    [[nodiscard]] bool LocalNotifService_IsInitialised() override { return m_dummyLocalNotifications != nullptr; }
    void LocalNotifService_Update(float) override {}
    void LocalNotifService_Shutdown() override;
    void SendLocalNotification(const Services::LocalNotifications::LocalNotification& i_notification) override;
    void SendRepeatingLocalNotification(
        const Services::LocalNotifications::RepeatingLocalNotification& i_notification) override;
    void CancelLocalNotification(int32_t i_notificationID) override;
    void CancelAllLocalNotifications() override;
    [[nodiscard]] std::optional<std::vector<std::string>> GetIDsForClickedLocalNotifications() override
    {
        // None rather than an empty list, so callers must test the result before dereferencing it.
        // It is the same before and after LocalNotifService_Init.
        return std::nullopt;
    }
    [[nodiscard]] bool DoesUserAllowLocalNotifications() override;
    void RegisterUserForLocalNotifications() override;
    [[nodiscard]] std::string GetLocalNotifServiceName() const { return "TavrikDummyService"; }
    [[nodiscard]] MetaDataPtr GetLocalNotifServiceMetaData() const;

    // Push notifications.
    [[nodiscard]] ServiceProviderID GetPushNotifServiceID() override;
    void PushNotifService_Init(const ServiceObjectRef&) override {}
    // Ready from construction, yet no message is delivered by ticking the service:
    // PushNotifService_Update is empty and no push listener is held here.
    [[nodiscard]] bool PushNotifService_IsInitialised() override { return true; }
    void PushNotifService_Update() override {}
    void PushNotifService_Shutdown() override {}
    [[nodiscard]] std::string GetPushNotifServiceName() const { return "TavrikDummyService"; }
    [[nodiscard]] MetaDataPtr GetPushNotifServiceMetaData() const;

    // Native sharing, through the sharing sub-adapter.
    [[nodiscard]] ServiceProviderID GetNativeShareServiceID() override;
    void NativeSharingService_Init(const ServiceObjectRef& i_config) override;
    // Turns true when NativeSharingService_Init makes the sub-adapter. The class declares no
    // shutdown for sharing, so there is no matching call that turns it back to false.
    [[nodiscard]] bool NativeSharingService_IsInitialised() override { return m_dummyNativeSharing != nullptr; }
    void NativeSharingService_Share(const Services::Platform::NativeSharing::NativeShareSpec& i_spec) override;
    [[nodiscard]] std::string GetNativeShareServiceName() const { return "TavrikDummyService"; }
    [[nodiscard]] MetaDataPtr GetNativeShareServiceMetaData() const;

    // Social platform, through the social sub-adapter.
    [[nodiscard]] ServiceProviderID GetSocialGamingPlatformTypeID() override;
    [[nodiscard]] MetaDataPtr GetSocialGamingPlatformMetaData() override;
    void SocialGamingPlatform_Init(const ServiceObjectRef& i_config) override;
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisBeInitialisedOnBoot() override { return true; }
    // Together with the answer above, this tells boot code both to initialise and to log in. The
    // order matters: SocialGamingPlatform_LogIn has no effect until SocialGamingPlatform_Init has
    // made the sub-adapter.
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisLogInOnBoot() override { return true; }
    [[nodiscard]] bool SocialGamingPlatform_IsInitialised() override;
    void SocialGamingPlatform_OnAppBootStart() override;
    // Fixed, so a caller that waits for the platform to become idle goes on at once. It cannot be
    // used to find out whether a login has finished.
    [[nodiscard]] bool SocialGamingPlatform_IsBusy() override { return false; }
    void SocialGamingPlatform_Process(float) override {}
    void SocialGamingPlatform_LogIn() override;
    [[nodiscard]] bool SocialGamingPlatform_IsLoggedIn() override;
    [[nodiscard]] std::optional<std::string> SocialGamingPlatform_GetLoggedInUsername() override
    {
        // Does not look at the login state, so a missing name is no sign of being logged out. Use
        // SocialGamingPlatform_IsLoggedIn to decide that.
        return std::nullopt;
    }
    void SocialGamingPlatform_LogOut() override;
    // As with cloud listeners, the pointer outlives this call and is given to each new social
    // sub-adapter, so it must stay valid until SocialGamingPlatform_UnregisterListener.
    void SocialGamingPlatform_RegisterListener(SocialListener* i_listener) override;
    void SocialGamingPlatform_UnregisterListener(SocialListener* i_listener) override;
    // The same text as the id in TavrikDummySocialGamingPlatformConstants.
    // TavrikDummyServiceHook::GetProviderID answers "TavrikDummyService" for this service, so do
    // not compare the hook's id with this name.
    [[nodiscard]] std::string GetSocialGamingPlatformName() const { return "TavrikDummySocialGamingPlatform"; }

    // Achievements.
    [[nodiscard]] ServiceProviderID GetAchievementServiceID() override;
    void AchievementService_Init(const ServiceObjectRef&) override {}
    // Independent of the social platform: true even while m_underlyingNativeSocialGamingPlatform
    // is null because SocialGamingPlatform_Init has not run.
    [[nodiscard]] bool AchievementService_IsInitialised() override { return true; }
    void AchievementService_RequestAchievementsListFromOnline() override;
    void
    AchievementService_ReportAchievementProgress(const Services::Platform::NativeAchievements::Achievement&) override;
    void
    AchievementService_ReportAchievementUnlocked(const Services::Platform::NativeAchievements::Achievement&) override;
    [[nodiscard]] std::optional<Services::Platform::NativeAchievements::AchievementID>
    AchievementService_GetAchievementTypeForServiceSpecificKey(const std::string&) override
    {
        // Keys are unknown in both directions, since
        // AchievementService_GetServiceSpecificKeyForAchievementType gives none as well. Code that
        // maps keys must cope with none for each achievement.
        return std::nullopt;
    }
    // Goes with AchievementsService_DoesThisOfferAnAchievementsUI, which is false. Change the two
    // together, so that callers who ask first are not sent to a screen that does not open.
    void AchievementsService_ShowAchievementsUI() override {}
    // The listener is not kept, so it needs no unregistering, and the notify method further down
    // has nobody to tell.
    void
    AchievementsService_RegisterListener(Services::Platform::NativeAchievements::IAchievementsServiceListener*) override
    {
    }
    [[nodiscard]] std::string GetAchievementServiceName() const { return "TavrikDummySocialGamingPlatform"; }
    [[nodiscard]] MetaDataPtr GetAchievementServiceMetaData() const;
    void AchievementService_Update() const {}
    void AchievementService_Shutdown() const {}
    [[nodiscard]] std::optional<std::string> AchievementService_GetServiceSpecificKeyForAchievementType(
        const Services::Platform::NativeAchievements::AchievementID&) const
    {
        return std::nullopt;
    }
    [[nodiscard]] bool AchievementsService_DoesThisOfferAnAchievementsUI() const { return false; }
    void AchievementsService_NotifyListenersAbout_RequestAchievementsListFromOnline(
        const Services::Platform::NativeAchievements::OnlineAchievementsData*) const
    {
    }

    // Leaderboards.
    [[nodiscard]] ServiceProviderID GetLeaderboardServiceID() override;
    void LeaderboardService_Init(const ServiceObjectRef&) override {}
    [[nodiscard]] bool LeaderboardService_IsInitialised() override { return true; }
    void LeaderboardService_ShowLeaderboardsUI() override {}
    [[nodiscard]] std::string GetLeaderboardServiceName() const { return "TavrikDummySocialGamingPlatform"; }
    [[nodiscard]] MetaDataPtr GetLeaderboardServiceMetaData() const;
    void LeaderboardService_Update() const {}
    void LeaderboardService_Shutdown() const {}
    // The method is const and the class has no field for scores, so a reported score cannot be
    // read back from this object.
    void LeaderboardService_ReportScoreToLeaderboard(const Services::Platform::Leaderboards::LeaderboardID&,
                                                     std::int64_t) const;
    // Has to agree with LeaderboardService_ShowLeaderboardsUI, which does nothing. Answering true
    // here would let callers offer a leaderboard screen that never opens.
    [[nodiscard]] bool LeaderboardService_DoesThisOfferALeaderboardUI() const { return false; }

    // Text translation: every term has the translation "DUMMY"; raw texts have none.
    [[nodiscard]] ServiceProviderID GetTextTranslationServiceTypeID() const override;
    void TextTranslationService_Init(const ServiceObjectRef&) override {}
    void TextTranslationService_OnAppSuspend() override {}
    void TextTranslationService_OnAppResume() override {}
    void TextTranslationService_Shutdown() override {}
    [[nodiscard]] std::optional<LangID> GetCurrentLanguage() override;
    [[nodiscard]] std::optional<std::vector<LangID>> GetSupportedLanguageIDList() override { return std::nullopt; }
    // The requested language is ignored and no state changes, so callers must not expect
    // GetCurrentLanguage to answer with the language they have just passed.
    void ChangeLanguage(const LangID&) override {}
    // Holds for any string, even an empty one, to agree with GetTranslationForTerm, which has a
    // text for each term. A mistyped term therefore goes unnoticed with this service.
    [[nodiscard]] bool HasTranslationForTerm(const std::string&) override { return true; }
    [[nodiscard]] std::optional<std::string> GetTranslationForTerm(const std::string&, bool) override;
    [[nodiscard]] std::optional<std::string>
    GetFmtTranslationForTerm(const std::string&, const Services::Localisation::TranslationFmtArgs&) override;
    [[nodiscard]] std::optional<std::string> GetLanguageNameInNativeTongue(const LangID&) override;
    [[nodiscard]] std::string GetTextTranslationServiceName() const { return "TavrikDummyService"; }
    [[nodiscard]] MetaDataPtr GetTextTranslationServiceMetaData() const;
    [[nodiscard]] bool OffersTermTranslation() const { return true; }
    // Must stay in step with HasTranslationForRawText: callers can use it to skip raw texts
    // altogether and send only terms to this service.
    [[nodiscard]] bool OffersRawTextTranslation() const { return false; }
    [[nodiscard]] bool HasTranslationForRawText(const std::string&) const { return false; }
    // The empty string stands for a missing translation, because the return type has no way to say
    // none. For "Play", HasTranslationForRawText is false and this gives "", so showing the result
    // unchecked would blank the text.
    [[nodiscard]] std::string GetTranslationForRawText(const std::string&, bool) const { return ""; }
    [[nodiscard]] std::string GetFmtTranslationForRawText(const std::string&,
                                                          const Services::Localisation::TranslationFmtArgs&) const
    {
        // The format arguments are not used. A caller that needs the text has to fill in its own
        // source string.
        return "";
    }

private:
    // Keeps the settings and turns initialised when they are a TavrikDummyServiceSettings; once initialised,
    // nothing.
    void GeneralInit(const ServiceObjectRef& i_config);

    // GeneralInit does nothing once m_bInitialised is set, so the first accepted settings stay. A
    // different TavrikDummyServiceSettings object passed to it later does not replace them.
    ServiceObjectRef m_settings;
    // The class declares no destructor, so the implicit one must see the complete sub-adapter
    // types. Replacing their includes with forward declarations would break files that create or
    // destroy this object, such as the hook with its make_shared.
    std::unique_ptr<TavrikDummyEngineEditorAds> m_dummyAds;
    std::unique_ptr<TavrikDummyCloudSaveService> m_dummyCloudSaveService;
    std::unique_ptr<TavrikDummyLocalNotifications> m_dummyLocalNotifications;
    std::unique_ptr<TavrikDummyNativeSharingService> m_dummyNativeSharing;
    std::unique_ptr<TavrikDummySocialGamingPlatform> m_underlyingNativeSocialGamingPlatform;
    // Members are destroyed in reverse order, so both listener collections are gone before the
    // sub-adapters declared above them. A sub-adapter must not reach back into these collections
    // from its destructor.
    Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<CloudListener> m_cloudListeners;
    Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<SocialListener> m_socialListeners;
    // One flag for all services. It does not show which sub-adapters exist, so code that forwards
    // a call has to test the pointer it is about to use.
    bool m_bInitialised = false;
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
