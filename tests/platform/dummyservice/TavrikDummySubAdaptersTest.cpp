/*
 * Pins down how the dummy social, sharing and local notification adapters behave with no real
 * service behind them. The social adapter is driven through Init, boot start, login and logout
 * while a ResultRecorder collects what it reports, so the order of calls decides which entries
 * appear. The sharing and notification tests capture the console instead and compare the warnings
 * line by line.
 */
#include "platform/dummyservice/TavrikDummyLocalNotifications.h"
#include "platform/dummyservice/TavrikDummyNativeSharingService.h"
#include "platform/dummyservice/TavrikDummySocialGamingPlatform.h"
#include "support/ConsoleCapture.h"
#include "tests/platform/social/SocialTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Brisko::ServiceProviders::TavrikDummyService::TavrikDummyLocalNotifications;
using Brisko::ServiceProviders::TavrikDummyService::TavrikDummyNativeSharingService;
using Brisko::ServiceProviders::TavrikDummyService::TavrikDummySocialGamingPlatform;
using Brisko::ServiceProviders::TavrikDummyService::TavrikEngineEditorNativeSharingService;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
namespace Social = Brisko::Services::Platform::SocialGamingPlatform;

using socialtest::ResultRecorder;

// Entries as ResultRecorder writes them: the call, the provider id, 1 for success, then a number
// that is 0 when the call succeeded. The tests compare whole strings.
const std::string kLogin = "Login:TavrikDummySocialGamingPlatform:1:0";
const std::string kLogout = "Logout:TavrikDummySocialGamingPlatform:1:0";

TEST(TavrikDummySocialGamingPlatformTest, AnObserverRegisteredBeforeInitHearsTheLoginOfInit)
{
    TavrikDummySocialGamingPlatform platform;
    ResultRecorder recorder;
    platform.SocialGamingPlatform_RegisterListener(&recorder);
    EXPECT_FALSE(platform.SocialGamingPlatform_IsLoggedIn());

    // The recorder is registered before this call because Init itself logs in and reports. The
    // second Init must stay silent: the list below holds one entry, not two.
    platform.SocialGamingPlatform_Init(nullptr);
    platform.SocialGamingPlatform_Init(nullptr);

    EXPECT_TRUE(platform.SocialGamingPlatform_IsInitialised());
    EXPECT_TRUE(platform.SocialGamingPlatform_IsLoggedIn());
    EXPECT_EQ(recorder.m_results, std::vector<std::string>{kLogin});
}

TEST(TavrikDummySocialGamingPlatformTest, EveryLoginAndLogoutSucceedsAndBootStartOnlyLogsInWhenLoggedOut)
{
    TavrikDummySocialGamingPlatform platform;
    platform.SocialGamingPlatform_Init(nullptr);
    // Registered after Init, so the login made by Init is missing from this list.
    ResultRecorder recorder;
    platform.SocialGamingPlatform_RegisterListener(&recorder);

    platform.SocialGamingPlatform_OnAppBootStart();
    EXPECT_TRUE(recorder.m_results.empty());
    // LogIn reports even when the user is already logged in: both of these calls add an entry,
    // unlike the boot start above.
    platform.SocialGamingPlatform_LogIn();
    platform.SocialGamingPlatform_LogIn();
    platform.SocialGamingPlatform_LogOut();
    EXPECT_FALSE(platform.SocialGamingPlatform_IsLoggedIn());
    // Now logged out, the same boot start does log in and adds the fourth entry.
    platform.SocialGamingPlatform_OnAppBootStart();
    EXPECT_TRUE(platform.SocialGamingPlatform_IsLoggedIn());
    EXPECT_EQ(platform.SocialGamingPlatform_GetLoggedInUsername(), std::nullopt);

    // From here on the recorder hears nothing, so the last LogOut adds no entry. The list holds
    // login, login, logout from the explicit calls, then login from the second boot start.
    platform.SocialGamingPlatform_UnregisterListener(&recorder);
    platform.SocialGamingPlatform_LogOut();
    EXPECT_EQ(recorder.m_results, (std::vector<std::string>{kLogin, kLogin, kLogout, kLogin}));
}

TEST(TavrikDummySocialGamingPlatformTest, BootStartBeforeInitReportsNothing)
{
    TavrikDummySocialGamingPlatform platform;
    ResultRecorder recorder;
    platform.SocialGamingPlatform_RegisterListener(&recorder);
    // The platform is logged out, yet boot start does not log in until Init has run. The metadata
    // can be read without Init.
    platform.SocialGamingPlatform_OnAppBootStart();
    EXPECT_FALSE(platform.SocialGamingPlatform_IsLoggedIn());
    EXPECT_TRUE(recorder.m_results.empty());
    EXPECT_EQ(platform.GetSocialGamingPlatformMetaData()->GetServiceProviderID().GetIDValue(),
              "TavrikDummySocialGamingPlatform");
}

TEST(WarnOnlyNativeSharingServiceTest, EachSharingProviderWarnsOnceUnderItsOwnName)
{
    // One sharing provider with its expected name and warning. The unique_ptr to the common base
    // lets one loop drive both types; it also makes a case movable but not copyable, so the cases
    // are pushed as temporaries rather than given in an initialiser list.
    struct Case
    {
        std::unique_ptr<Brisko::ServiceProviders::TavrikDummyService::WarnOnlyNativeSharingService> m_service;
        std::string m_name;
        std::string m_warning;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<TavrikDummyNativeSharingService>(), "DummyNativeSharingService",
                     "You are trying to use NativeSharing via the DummyService (i.e. no service)!"});
    cases.push_back({std::make_unique<TavrikEngineEditorNativeSharingService>(),
                     "TavrikEngineEditorNativeSharingService",
                     "You are trying to use NativeSharing via the EngineEditor Service (i.e. limited service and only "
                     "for testing purposes)!"});
    for (Case& c : cases)
    {
        c.m_service->NativeSharingService_Init(nullptr);
        EXPECT_TRUE(c.m_service->NativeSharingService_IsInitialised());
        EXPECT_EQ(c.m_service->GetNativeShareServiceID().GetIDValue(), c.m_name);
        EXPECT_EQ(c.m_service->GetNativeShareServiceMetaData()->GetHumanFriendlyName(), c.m_name);

        // A new capture for each case, opened after Init and the name checks, so what it counts
        // comes from the Share call.
        test::ConsoleCapture capture(true);
        c.m_service->NativeSharingService_Share(Brisko::Services::Platform::NativeSharing::NativeShareSpec());
        EXPECT_EQ(capture.Lines(engine::ELogType::Warning),
                  std::vector<std::string>{"[" + c.m_name + "]: " + c.m_warning});
        EXPECT_EQ(capture.Count(), 1U);
    }
}

TEST(TavrikDummyLocalNotificationsTest, EachOperationWarnsUnderTheServiceNameAndSchedulesNothing)
{
    namespace LN = Brisko::Services::LocalNotifications;
    TavrikDummyLocalNotifications notifications;
    EXPECT_EQ(notifications.GetLocalNotifServiceID().GetIDValue(), "TavrikDummyService");
    EXPECT_TRUE(notifications.LocalNotifService_IsInitialised());

    test::ConsoleCapture capture(true);
    const LN::LocalNotification single(LN::LocalNotification::Values{});
    const LN::RepeatingLocalNotification repeating(LN::LocalNotification::Values{}, 60);
    notifications.LocalNotifService_Init(nullptr);
    // Update and GetIDsForClickedLocalNotifications are the two calls of the ten here that write
    // no warning, so the expected list below leaves them out.
    notifications.LocalNotifService_Update(0.1f);
    notifications.SendLocalNotification(single);
    notifications.SendRepeatingLocalNotification(repeating);
    notifications.CancelLocalNotification(42);
    notifications.CancelAllLocalNotifications();
    EXPECT_FALSE(notifications.DoesUserAllowLocalNotifications());
    notifications.RegisterUserForLocalNotifications();
    EXPECT_EQ(notifications.GetIDsForClickedLocalNotifications(), std::nullopt);
    notifications.LocalNotifService_Shutdown();

    std::vector<std::string> expected;
    // Listed in the order of the calls above, since the vectors are compared element by element.
    for (const char* op : {"LocalNotifService_Init", "SendLocalNotification", "SendRepeatingLocalNotification",
                           "CancelLocalNotification", "CancelAllLocalNotifications", "DoesUserAllowLocalNotifications",
                           "RegisterUserForLocalNotifications", "LocalNotifService_Shutdown"})
    {
        expected.push_back(std::string("[TavrikDummyService]: ") + op +
                           ":: Local Notifications are not supported on the current platform.");
    }
    EXPECT_EQ(capture.Lines(engine::ELogType::Warning), expected);
    // Lines looked at warnings alone; the total must also be eight, which rules out extra output
    // of another type.
    EXPECT_EQ(capture.Count(), expected.size());
}
} // namespace
