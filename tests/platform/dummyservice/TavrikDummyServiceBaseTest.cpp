/*
 * Checks the no-service provider from its hook down to the sub-adapters behind it. The hook hands
 * out one adapter that implements twelve service interfaces. Some of them answer directly with
 * constants and a log line; ads, cloud saving, local notifications, sharing and the social
 * platform forward to a sub-adapter that their own Init creates. Before that Init, forwarded calls
 * give neutral answers and stay silent. Listeners belong to the outer adapter, so they outlive the
 * replacement of a sub-adapter. The tests compare whole lists of reports or console lines, so a
 * missing, extra or reordered entry fails.
 */
#include "platform/dummyservice/TavrikDummyServiceBase.h"

#include "platform/dummyservice/TavrikDummyServiceConstants.h"
#include "platform/dummyservice/TavrikDummyServiceHook.h"
#include "platform/leaderboards/LeaderboardID.h"
#include "platform/nativesharing/NativeShareSpec.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "tests/platform/social/SocialTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace Dummy = Brisko::ServiceProviders::TavrikDummyService;
namespace Foundation = Brisko::Services::ServicesFoundation;
namespace CloudSaving = Brisko::Services::CloudSaving;
using Dummy::TavrikDummyServiceBase;
using Foundation::BriskoServiceID;
using Foundation::BriskoServiceIDConstants;
using Foundation::ServiceProviderID;

// The entry a successful login leaves in the social recorder. The listener test expects it twice,
// once for each Init made while the recorder is registered.
const std::string kSocialLogin = "Login:TavrikDummySocialGamingPlatform:1:0";

// A console line of the no-service provider: "[tag]: Hey! <text> (i.e. no service)!".
std::string NoServiceLine(const std::string& i_tag, const std::string& i_text)
{
    return "[" + i_tag + "]: Hey! " + i_text + " (i.e. no service)!";
}

// The tag is the same for each operation, and the double colon after the operation name is part of
// the expected text.
std::string NotSupportedLine(const std::string& i_operation)
{
    return "[TavrikDummyService]: " + i_operation + ":: Local Notifications are not supported on the current platform.";
}

// Flattens each callback into one "operation:flag" string, so a whole sequence of calls can be
// compared with a single vector.
class CloudRecorder : public CloudSaving::ICloudSaveServiceListener
{
public:
    std::string GetID() override { return "CloudRecorder"; }
    void OnCloudSavePlatformLogIn(bool i_bSuccess) override { Record("LogIn", i_bSuccess); }
    void OnCloudSavePlatformLogOut(bool i_bSuccess) override { Record("LogOut", i_bSuccess); }
    void OnCloudSaveDownloaded(const CloudSaving::CloudSavingOpResult& i_result) override
    {
        Record("Downloaded", i_result.IsSuccess());
    }
    void OnCloudSaveUploaded(const CloudSaving::CloudSavingOpResult& i_result) override
    {
        Record("Uploaded", i_result.IsSuccess());
    }
    void OnObtainedMetaDataListForAllCloudSaves(const std::vector<CloudSaving::CloudSaveMetaData>& i_list,
                                                bool i_bSuccess) override
    {
        // The list size becomes part of the name: a failed fetch with no entries is recorded as
        // "List0:0", which also proves that the list was empty.
        Record("List" + std::to_string(i_list.size()), i_bSuccess);
    }

    std::vector<std::string> m_reports;

private:
    void Record(const std::string& i_op, bool i_bSuccess)
    {
        m_reports.push_back(i_op + ":" + (i_bSuccess ? "1" : "0"));
    }
};

class TavrikDummyServiceBaseTest : public test::EngineFixture
{
protected:
    test::ConsoleCapture m_console{true};
    // GoogleTest builds a new fixture object for each test, so the adapter starts without
    // sub-adapters or listeners every time.
    TavrikDummyServiceBase m_base;
    // Held through the general object reference that the Init methods accept. The concrete type
    // behind it decides whether an Init marks the adapter as initialised.
    Foundation::ServiceObjectRef m_settings = std::make_shared<Dummy::TavrikDummyServiceSettings>();
};

TEST_F(TavrikDummyServiceBaseTest, TheHookOffersOneAdapterForTwelveServicesAndIsEditorOnly)
{
    auto& hook = engine::GameObject::Create("Hook").AddComponent<Dummy::TavrikDummyServiceHook>();
    const std::vector<BriskoServiceID> offered = {
        BriskoServiceIDConstants::AB_TESTING,
        BriskoServiceIDConstants::ADS,
        BriskoServiceIDConstants::ANALYTICS,
        BriskoServiceIDConstants::APP_ATTRIBUTION,
        BriskoServiceIDConstants::CLOUD_SAVING,
        BriskoServiceIDConstants::LOCAL_NOTIFICATIONS,
        BriskoServiceIDConstants::NATIVE_SHARING,
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM,
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_ACHIEVEMENTS,
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM_LEADERBOARDS,
        BriskoServiceIDConstants::PUSH_NOTIFICATIONS,
        BriskoServiceIDConstants::TEXT_TRANSLATION,
    };
    // The adapter obtained for one service is the yardstick for the loop below, where the other
    // ids must return the same instance rather than a new one.
    const auto adapter = hook.GetProviderAdapterInstance(BriskoServiceIDConstants::ANALYTICS);
    ASSERT_NE(adapter.As<TavrikDummyServiceBase>(), nullptr);
    for (const BriskoServiceID& service : offered)
    {
        EXPECT_TRUE(hook.DoesProviderOfferThisService(service)) << service.GetIDValue();
        EXPECT_EQ(hook.GetProviderAdapterInstance(service), adapter) << service.GetIDValue();
        EXPECT_NE(hook.GetProviderAdapterSettings(service).As<Dummy::TavrikDummyServiceSettings>(), nullptr);
        EXPECT_TRUE(hook.IsEditorOnly(service));
        // Ads is the one service here with a provider id of its own; the other eleven share the
        // general id.
        EXPECT_EQ(hook.GetProviderID(service).GetIDValue(),
                  service == BriskoServiceIDConstants::ADS ? "TavrikDummyEngineEditorAds" : "TavrikDummyService");
    }
    // For ids that are not offered, adapter and settings are null, yet the hook still names its
    // provider and still answers editor-only. A caller therefore cannot take a provider id as
    // proof of an offer.
    for (const BriskoServiceID& service : {BriskoServiceIDConstants::TIME, BriskoServiceIDConstants::INVALID})
    {
        EXPECT_FALSE(hook.DoesProviderOfferThisService(service));
        EXPECT_TRUE(hook.GetProviderAdapterInstance(service).IsNull());
        EXPECT_TRUE(hook.GetProviderAdapterSettings(service).IsNull());
        EXPECT_EQ(hook.GetProviderID(service).GetIDValue(), "TavrikDummyService");
        EXPECT_TRUE(hook.IsEditorOnly(service));
    }
}

// The table is filled before any Init, so the ids and records in it come from the outer adapter
// itself. The sharing check after the loop repeats one query once a sub-adapter exists.
TEST_F(TavrikDummyServiceBaseTest, EachInterfaceAnswersItsOwnProviderIdAndRecord)
{
    struct Case
    {
        const char* m_service;
        ServiceProviderID m_id;
        std::shared_ptr<Foundation::IServiceMetaData> m_record;
        std::string m_name;
        // Used for two checks: the id the interface returns and the id inside its metadata record
        // must both equal this value.
        std::string m_recordID;
        // Kept apart from the id because the two can differ: the analytics record has the id
        // "TavrikDummyService" but the name "DUMMY_ANALYTICS".
        std::string m_recordName;
    };
    const std::vector<Case> cases = {
        {"ab", m_base.GetABTestServiceID(), m_base.GetABTestServiceMetaData(), m_base.GetABTestServiceName(),
         "TavrikDummyService", "TavrikDummyService"},
        {"ads", m_base.GetAdServiceID(), m_base.GetAdServiceMetaData(), m_base.GetAdServiceName(),
         "TavrikDummyEngineEditorAds", "TavrikDummyEngineEditorAds"},
        {"analytics", m_base.GetAnalyticsServiceTypeID(), m_base.GetAnalyticsServiceMetaData(),
         m_base.GetAnalyticsServiceName(), "TavrikDummyService", "DUMMY_ANALYTICS"},
        {"attribution", m_base.GetAppAttributionServiceTypeID(), m_base.GetAppAttributionServiceMetaData(),
         m_base.GetAppAttributionServiceName(), "TavrikDummyService", "TavrikDummyService"},
        {"cloud", m_base.GetCloudSaveServiceID(), m_base.GetCloudSaveServiceMetaData(),
         m_base.GetCloudSaveServiceName(), "TavrikDummyService", "TavrikDummyService"},
        {"notifications", m_base.GetLocalNotifServiceID(), m_base.GetLocalNotifServiceMetaData(),
         m_base.GetLocalNotifServiceName(), "TavrikDummyService", "TavrikDummyService"},
        {"push", m_base.GetPushNotifServiceID(), m_base.GetPushNotifServiceMetaData(), m_base.GetPushNotifServiceName(),
         "TavrikDummyService", "TavrikDummyService"},
        {"sharing", m_base.GetNativeShareServiceID(), m_base.GetNativeShareServiceMetaData(),
         m_base.GetNativeShareServiceName(), "TavrikDummyService", "TavrikDummyService"},
        {"social", m_base.GetSocialGamingPlatformTypeID(), m_base.GetSocialGamingPlatformMetaData(),
         m_base.GetSocialGamingPlatformName(), "TavrikDummySocialGamingPlatform", "TavrikDummySocialGamingPlatform"},
        {"achievements", m_base.GetAchievementServiceID(), m_base.GetAchievementServiceMetaData(),
         m_base.GetAchievementServiceName(), "TavrikDummySocialGamingPlatform", "TavrikDummySocialGamingPlatform"},
        {"leaderboards", m_base.GetLeaderboardServiceID(), m_base.GetLeaderboardServiceMetaData(),
         m_base.GetLeaderboardServiceName(), "TavrikDummySocialGamingPlatform", "TavrikDummySocialGamingPlatform"},
        {"translation", m_base.GetTextTranslationServiceTypeID(), m_base.GetTextTranslationServiceMetaData(),
         m_base.GetTextTranslationServiceName(), "TavrikDummyService", "TavrikDummyService"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.m_id.GetIDValue(), c.m_recordID) << c.m_service;
        // Stops the test on a null record, since the checks that follow dereference it.
        ASSERT_NE(c.m_record, nullptr) << c.m_service;
        EXPECT_EQ(c.m_record->GetServiceProviderID().GetIDValue(), c.m_recordID) << c.m_service;
        EXPECT_EQ(c.m_record->GetHumanFriendlyName(), c.m_recordName) << c.m_service;
        EXPECT_EQ(c.m_record->GetServiceProviderThirdPartyPluginVersion(), "") << c.m_service;
    }
    EXPECT_EQ(m_base.GetAnalyticsServiceName(), "DUMMY_ANALYTICS");

    // Once the sub-adapters exist, sharing answers with theirs.
    m_base.NativeSharingService_Init(m_settings);
    // The same call gave "TavrikDummyService" in the table above, so callers that keep the earlier
    // record hold a different id from the one reported after Init.
    EXPECT_EQ(m_base.GetNativeShareServiceMetaData()->GetServiceProviderID().GetIDValue(), "DummyNativeSharingService");
}

TEST_F(TavrikDummyServiceBaseTest, TheServicesWithoutASubAdapterGiveFixedAnswersAndTheirLogLines)
{
    // These services report themselves ready although no Init has run in this test. None of the
    // queries in this block may log, because the log comparison at the end has no entry for them.
    EXPECT_TRUE(m_base.ABTestService_IsInitialised());
    EXPECT_TRUE(m_base.Analytics_IsInitialised());
    EXPECT_TRUE(m_base.PushNotifService_IsInitialised());
    EXPECT_TRUE(m_base.AchievementService_IsInitialised());
    EXPECT_TRUE(m_base.LeaderboardService_IsInitialised());
    EXPECT_FALSE(m_base.AchievementsService_DoesThisOfferAnAchievementsUI());
    EXPECT_FALSE(m_base.LeaderboardService_DoesThisOfferALeaderboardUI());
    EXPECT_EQ(m_base.AchievementService_GetAchievementTypeForServiceSpecificKey("key"), std::nullopt);

    // Null arguments are accepted here and in the listener calls below; the call still logs its
    // line.
    m_base.ABTestService_RequestInfo(nullptr, nullptr);
    EXPECT_EQ(m_base.Analytics_GetUserID(), "");
    // Sent twice on purpose: each call must return false and log again, so the expected list holds
    // the same line two times in a row.
    EXPECT_FALSE(m_base.Analytics_SendEvent("EventId_LevelUp", nullptr));
    EXPECT_FALSE(m_base.Analytics_SendEvent("EventId_LevelUp", nullptr));
    m_base.Analytics_SetUserProperty("build_number", "1");
    m_base.Analytics_Upload();
    m_base.AppAttribution_RegisterListener(nullptr);
    m_base.AppAttribution_UnregisterListener(nullptr);
    m_base.AchievementService_RequestAchievementsListFromOnline();
    m_base.LeaderboardService_ReportScoreToLeaderboard(Brisko::Services::Platform::Leaderboards::LeaderboardID(), 5);

    const std::string sendEvent =
        NoServiceLine("DUMMY_ANALYTICS", "You're trying to send Analytics Events with the Dummy Analytics Service");
    // Ten lines for ten calls, in call order: one for AB testing, five for analytics, two for
    // attribution and one each for achievements and leaderboards. The null event parameters do not
    // change the text.
    EXPECT_EQ(
        m_console.Lines(engine::ELogType::Log),
        (std::vector<std::string>{
            NoServiceLine("TavrikDummyService", "You are trying to use AB Testing with the Dummy AB Testing Service"),
            NoServiceLine("DUMMY_ANALYTICS",
                          "You're trying to get the analytics user Id with the Dummy Analytics Service"),
            sendEvent,
            sendEvent,
            NoServiceLine("DUMMY_ANALYTICS",
                          "You're trying to set an Analytics user property with the Dummy Analytics Service"),
            NoServiceLine("DUMMY_ANALYTICS", "You're trying to Upload with the Dummy Analytics Service"),
            NoServiceLine("TavrikDummyService", "You're trying to register an IAppAttributionServiceListener "
                                                "with the Dummy Analytics Service"),
            NoServiceLine("TavrikDummyService", "You're trying to unregister an IAppAttributionServiceListener "
                                                "with the Dummy Analytics Service"),
            NoServiceLine("TavrikDummySocialGamingPlatform",
                          "You are trying to use Achievement Service with Dummy Achievements Service"),
            NoServiceLine("TavrikDummySocialGamingPlatform",
                          "You are trying to use Leaderboard Service with Dummy Leaderboard Service"),
        }));
}

TEST_F(TavrikDummyServiceBaseTest, EveryTermTranslatesToDummyInTheInvalidLanguage)
{
    EXPECT_TRUE(m_base.HasTranslationForTerm("STR_ANY"));
    EXPECT_EQ(m_base.GetTranslationForTerm("STR_ANY", false), "DUMMY");
    // The argument 3 leaves no trace in the result, because the fixed term contains nothing to
    // format.
    EXPECT_EQ(m_base.GetFmtTranslationForTerm("STR_ANY", {std::int64_t{3}}), "DUMMY");
    EXPECT_EQ(m_base.GetLanguageNameInNativeTongue(Brisko::Services::Localisation::LocalisationLangID("English")),
              "DUMMY");
    EXPECT_EQ(m_base.GetCurrentLanguage(), Brisko::Services::Localisation::LocalisationLangID("Invalid"));
    // Expects no list at all rather than an empty one, so callers have to test the optional before
    // they read it.
    EXPECT_EQ(m_base.GetSupportedLanguageIDList(), std::nullopt);
    EXPECT_TRUE(m_base.OffersTermTranslation());
    // Raw text is the opposite of terms: the adapter declines it, and its lookups return an empty
    // string instead of "DUMMY".
    EXPECT_FALSE(m_base.OffersRawTextTranslation());
    EXPECT_FALSE(m_base.HasTranslationForRawText("text"));
    EXPECT_EQ(m_base.GetTranslationForRawText("text", false), "");
    EXPECT_EQ(m_base.GetFmtTranslationForRawText("text", {}), "");
}

TEST_F(TavrikDummyServiceBaseTest, OnlyTheSettingsTypeInitialisesTheAdapterButEveryInitMakesItsSubAdapter)
{
    // Null settings still create the sub-adapter, so the service reports itself ready while the
    // adapter as a whole does not. The two states have to be read separately.
    m_base.LocalNotifService_Init(nullptr);
    EXPECT_FALSE(m_base.IsInitialised());
    EXPECT_TRUE(m_base.LocalNotifService_IsInitialised());
    // Not null but of the general base type, which shows that the check looks at the type and not
    // merely for a missing object.
    m_base.NativeSharingService_Init(std::make_shared<Foundation::ServiceObject>());
    EXPECT_FALSE(m_base.IsInitialised());
    // The first Init with the matching settings type sets the flag, whichever forwarding service
    // it comes through.
    m_base.SocialGamingPlatform_Init(m_settings);
    EXPECT_TRUE(m_base.IsInitialised());
    m_base.CloudSaveService_Init(nullptr);
    EXPECT_TRUE(m_base.IsInitialised()) << "never turns back";

    // The seven services without a sub-adapter ignore their Init.
    TavrikDummyServiceBase other;
    // A second adapter is needed because the flag on m_base is already set and would hide the
    // result. Even the right settings type has no effect through these two methods.
    other.Analytics_Init(m_settings);
    other.TextTranslationService_Init(m_settings);
    EXPECT_FALSE(other.IsInitialised());
}

TEST_F(TavrikDummyServiceBaseTest, ForwardingBeforeTheInitAnswersNothingAndChangesNothing)
{
    EXPECT_FALSE(m_base.AdService_IsInitialised());
    EXPECT_FALSE(m_base.AdService_IsBannerShowing());
    EXPECT_FALSE(m_base.AdService_ShowRewardVideo(nullptr, nullptr));
    // A null result, not an empty collection, so callers must check it before they iterate.
    EXPECT_EQ(m_base.AdService_GetAllAdPlacementIDs(), nullptr);
    m_base.AdService_LoadRewardVideo("default");
    m_base.AdService_ShowBanner(nullptr, true);
    EXPECT_FALSE(m_base.CloudSaveService_IsInitialised());
    EXPECT_FALSE(m_base.CloudSaveService_IsLoggedIn());
    m_base.CloudSaveService_Login();
    EXPECT_EQ(m_base.CloudSaveService_GetSetupStatus(), CloudSaving::ECloudSaveServiceSetupStatus::Unknown);
    EXPECT_EQ(m_base.CloudSaveService_GetProcessingStatus(), CloudSaving::ECloudSaveServiceProcessingStatus::Unknown);
    EXPECT_FALSE(m_base.LocalNotifService_IsInitialised());
    // Silent here, whereas the same operation logs a warning once LocalNotifService_Init has run.
    // The warning thus comes from the sub-adapter and not from the outer one.
    m_base.CancelLocalNotification(3);
    EXPECT_FALSE(m_base.DoesUserAllowLocalNotifications());
    EXPECT_FALSE(m_base.NativeSharingService_IsInitialised());
    m_base.NativeSharingService_Share(Brisko::Services::Platform::NativeSharing::NativeShareSpec());
    EXPECT_FALSE(m_base.SocialGamingPlatform_IsInitialised());
    EXPECT_FALSE(m_base.SocialGamingPlatform_IsLoggedIn());
    m_base.SocialGamingPlatform_LogIn();
    EXPECT_EQ(m_console.Count(), 0u);
    // ShowBanner was called above without an Init, so it must not have brought a display object
    // into the scene.
    EXPECT_EQ(engine::FindObjectOfType<Dummy::DummyAdsDisplay>(true), nullptr);
}

TEST_F(TavrikDummyServiceBaseTest, CloudListenersRegisteredBeforeInitHearEveryNewSubAdapter)
{
    CloudRecorder recorder;
    // No sub-adapter exists yet. The adapter has to remember the listener and pass it on when Init
    // creates one, or the reports below would be lost.
    m_base.RegisterCloudSaveServiceListener(&recorder);
    // A null listener must do no harm: the reports that follow still reach the recorder, one for
    // each operation.
    m_base.RegisterCloudSaveServiceListener(nullptr);
    m_base.CloudSaveService_Init(m_settings);
    EXPECT_TRUE(m_base.CloudSaveService_IsInitialised());
    m_base.CloudSaveService_Login();
    m_base.CloudSaveService_Logout();
    m_base.CloudSaveService_UploadSave(nullptr);
    m_base.CloudSaveService_DownloadSave(CloudSaving::CloudSaveMetaData());
    m_base.CloudSaveService_FetchMetaDataListForAllCloudSaves();
    // Login reports failure and logout success, so the listener hears an answer to each request
    // while the logged-in state stays false.
    EXPECT_FALSE(m_base.CloudSaveService_IsLoggedIn()) << "even right after the login";
    EXPECT_EQ(m_base.CloudSaveService_GetSetupStatus(), CloudSaving::ECloudSaveServiceSetupStatus::Unknown);

    m_base.CloudSaveService_Init(m_settings); // a reload: a new sub-adapter, the listener still hears
    m_base.CloudSaveService_Login();
    // Has to take the listener from the current sub-adapter and from the remembered ones. The
    // login that follows checks the first, and the login after the next Init checks the second.
    m_base.UnregisterCloudSaveServiceListener(&recorder);
    m_base.CloudSaveService_Login();
    m_base.CloudSaveService_Init(m_settings);
    m_base.CloudSaveService_Login();
    // Five reports come from the first sub-adapter and one from the second. A single entry for the
    // second login shows that the new Init did not register the recorder twice.
    EXPECT_EQ(recorder.m_reports,
              (std::vector<std::string>{"LogIn:0", "LogOut:1", "Uploaded:0", "Downloaded:0", "List0:0", "LogIn:0"}));
}

TEST_F(TavrikDummyServiceBaseTest, SocialListenersHearTheLoginOfEverySubPlatformsInit)
{
    socialtest::ResultRecorder recorder;
    m_base.SocialGamingPlatform_RegisterListener(&recorder);
    // Init logs in by itself, so the recorder gets its first result here without a call to LogIn.
    // A listener registered after this line would miss it.
    m_base.SocialGamingPlatform_Init(m_settings);
    EXPECT_TRUE(m_base.SocialGamingPlatform_IsInitialised());
    EXPECT_TRUE(m_base.SocialGamingPlatform_IsLoggedIn());
    m_base.SocialGamingPlatform_OnAppBootStart(); // already logged in: nothing
    // Needed before the next Init: the state is now logged out, so being logged in afterwards must
    // come from the new sub-platform.
    m_base.SocialGamingPlatform_LogOut();
    EXPECT_FALSE(m_base.SocialGamingPlatform_IsLoggedIn());

    m_base.SocialGamingPlatform_Init(m_settings); // a new sub-platform, logged in at once
    EXPECT_TRUE(m_base.SocialGamingPlatform_IsLoggedIn());
    m_base.SocialGamingPlatform_UnregisterListener(&recorder);
    m_base.SocialGamingPlatform_LogIn();
    // A new sub-platform would report its login to any listener still remembered, so the unchanged
    // list of three results proves that the removal outlasts an Init.
    m_base.SocialGamingPlatform_Init(m_settings);
    EXPECT_EQ(recorder.m_results,
              (std::vector<std::string>{kSocialLogin, "Logout:TavrikDummySocialGamingPlatform:1:0", kSocialLogin}));
}

TEST_F(TavrikDummyServiceBaseTest, LocalNotificationsAndSharingWarnThroughTheirSubAdapters)
{
    // Logs a warning itself, which makes it the first expected line, ahead of any notification
    // call.
    m_base.LocalNotifService_Init(m_settings);
    m_base.CancelLocalNotification(7);
    EXPECT_FALSE(m_base.DoesUserAllowLocalNotifications());
    // Gives an empty optional without a warning, unlike the two notification calls before it.
    EXPECT_EQ(m_base.GetIDsForClickedLocalNotifications(), std::nullopt);
    m_base.NativeSharingService_Init(m_settings);
    EXPECT_TRUE(m_base.NativeSharingService_IsInitialised());
    m_base.NativeSharingService_Share(Brisko::Services::Platform::NativeSharing::NativeShareSpec());
    // Four warnings in all. Creating the sharing sub-adapter is silent; its one line comes from
    // the Share call and carries the sub-adapter's own tag.
    EXPECT_EQ(m_console.Lines(engine::ELogType::Warning),
              (std::vector<std::string>{
                  NotSupportedLine("LocalNotifService_Init"),
                  NotSupportedLine("CancelLocalNotification"),
                  NotSupportedLine("DoesUserAllowLocalNotifications"),
                  std::string("[DummyNativeSharingService]: You are trying to use NativeSharing via the DummyService "
                              "(i.e. no service)!"),
              }));
}

// Needs no engine fixture, since the check works on a provider id alone. Two different ids count
// as no-service. The desktop test provider does not, as it really stores saves in files.
TEST(TavrikDummyServiceConstantsTest, TheNoServiceCloudProvidersAreKnownByTheirIds)
{
    EXPECT_TRUE(
        Dummy::TavrikDummyServiceConstants::IsNoServiceCloudSaveProvider(ServiceProviderID("TavrikDummyService")));
    EXPECT_TRUE(
        Dummy::TavrikDummyServiceConstants::IsNoServiceCloudSaveProvider(ServiceProviderID("DummyCloudSaveService")));
    EXPECT_FALSE(Dummy::TavrikDummyServiceConstants::IsNoServiceCloudSaveProvider(
        ServiceProviderID("LocalDesktopTestCloudSaveService")));
}
} // namespace
