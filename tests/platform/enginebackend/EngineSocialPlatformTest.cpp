/*
 * Follows the engine's social login from the hook through the manager to the listeners, on a fake
 * platform whose answers the tests script. Stepping a frame lets the manager initialise and
 * process the adapter. Results go to m_recorder, registered on the adapter, and to m_observer,
 * registered on the manager. An attempt ends through an existing authentication, the platform's
 * answer or a timeout, and returns to Idle some frames later. The last tests cover what the
 * social, analytics and advert sides of the one adapter share.
 */
#include "ads/service/AdServiceAggregator.h"
#include "engine/kits/social/FakeSocialPlatform.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "platform/enginebackend/EngineBackendBaseServiceHook.h"
#include "platform/social/NativeSocialGamingPlatformManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "tests/platform/social/SocialTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Brisko::ServiceProviders::TavrikAdaptersEngine::EngineBackendBase;
using Brisko::ServiceProviders::TavrikAdaptersEngine::EngineBackendBaseServiceHook;
using Brisko::ServiceProviders::TavrikAdaptersEngine::EngineSocialPlatform;
using Brisko::Services::ServicesFoundation::BriskoServiceIDConstants;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
namespace Social = Brisko::Services::Platform::SocialGamingPlatform;
namespace social = engine::kits::social;
using EState = EngineSocialPlatform::EState;

using socialtest::ResultRecorder;

// Hears what the manager passes on. It gets no error number, so a login reads
// "Login:Engine.Social:1" here and "Login:Engine.Social:1:0" in ResultRecorder.
class ManagerObserver : public Social::INativeSocialGamingPlatformManagerListener
{
public:
    std::string GetID() override { return "ManagerObserver"; }
    void SocialGamingPlatform_OnLoginReturned(const ServiceProviderID& i_sourceID, bool i_bSuccess) override
    {
        m_results.push_back("Login:" + i_sourceID.GetIDValue() + ":" + (i_bSuccess ? "1" : "0"));
    }
    void SocialGamingPlatform_OnLogoutReturned(const ServiceProviderID& i_sourceID, bool i_bSuccess) override
    {
        m_results.push_back("Logout:" + i_sourceID.GetIDValue() + ":" + (i_bSuccess ? "1" : "0"));
    }

    std::vector<std::string> m_results;
};

// The last field is 0 on success and 1 for a login that was tried and failed. A 2 also occurs
// below, for calls made before Init and for a logout without a user.
const std::string kLoginOK = "Login:Engine.Social:1:0";
const std::string kLoginFailed = "Login:Engine.Social:0:1";

// The engine hook in the social platform manager's list, logging in on boot, on a fake engine
// platform; the test sets the user's answer before the first frame.
class EngineSocialPlatformTest : public test::EngineFixture
{
protected:
    EngineSocialPlatformTest()
    {
        m_object = &engine::GameObject::Create("Services");
        m_hook = &m_object->AddComponent<EngineBackendBaseServiceHook>();
        // Set before the first frame, because the adapter keeps the settings of its first Init.
        // Without it no login would start by itself.
        m_hook->Settings->m_engineSocialSettings->LogInImmediatelyOnAppBoot = true;
        m_manager = &m_object->AddComponent<Social::NativeSocialGamingPlatformManager>();
        m_manager->NativeSocialGamingPlatformProviders = {m_hook};
        m_manager->RegisterListener(&m_observer);
        Adapter().SocialGamingPlatform_RegisterListener(&m_recorder);
    }
    ~EngineSocialPlatformTest() override
    {
        // The time scale and the active platform are global, and one test sets the scale to 0, so
        // both are put back.
        engine::Time::SetTimeScale(1.0f);
        social::SocialPlatformKit::Set(nullptr);
    }

    EngineBackendBase& Adapter()
    {
        return *m_hook->GetProviderAdapterInstance(BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM)
                    .As<EngineBackendBase>();
    }
    EState State() { return Adapter().GetInnerSocialPlatform()->GetState(); }

    test::ConsoleCapture m_console{true};
    // Installed by a member initialiser, so the fake is active before the constructor body creates
    // the components.
    std::shared_ptr<social::FakeSocialPlatform> m_engineSocial = social::InstallFakeSocialPlatform();
    engine::GameObject* m_object = nullptr;
    EngineBackendBaseServiceHook* m_hook = nullptr;
    Social::NativeSocialGamingPlatformManager* m_manager = nullptr;
    ManagerObserver m_observer;
    ResultRecorder m_recorder;
};

TEST_F(EngineSocialPlatformTest, AlreadyAuthenticatedUserIsLoggedInAtTheFirstProcessAndIdleTwoFramesLater)
{
    m_engineSocial->User()->SetAuthenticated(true);
    Step();

    EXPECT_EQ(m_recorder.m_results, std::vector<std::string>{kLoginOK});
    EXPECT_EQ(m_observer.m_results, std::vector<std::string>{"Login:Engine.Social:1"});
    EXPECT_EQ(m_engineSocial->User()->AuthenticateCalls(), 0) << "no need to authenticate again";
    EXPECT_TRUE(m_manager->IsLoggedIn());
    EXPECT_EQ(m_manager->GetLoggedInLocalUsername(), "FakeUser");
    EXPECT_EQ(m_manager->GetPrimarySocialGamingPlatform(), &Adapter());
    // Listeners already have the result, but the attempt is not over: the manager is busy after
    // frame 1, the state is PerformingLogIn after frame 2 and Idle after frame 3.
    EXPECT_TRUE(m_manager->IsBusy());
    Step();
    EXPECT_EQ(State(), EState::PerformingLogIn);
    Step();
    EXPECT_EQ(State(), EState::Idle);
    EXPECT_FALSE(m_manager->IsBusy());
}

TEST_F(EngineSocialPlatformTest, UnansweredLoginFailsAfter60sOfProcessedTime)
{
    m_engineSocial->User()->ScriptAnswer(social::FakeLocalUser::EAnswer::Hold);
    // Scaled time now stands still, so the timeout below can only come from unscaled time.
    engine::Time::SetTimeScale(0.0f);
    // This frame sends the request, and its own second does not count. The next 59 frames of 1 s
    // make 59 s, and the one after them reaches the limit of 60 s.
    Step(1.0f);
    ASSERT_EQ(m_engineSocial->User()->HeldRequests(), 1);
    StepFrames(59, 1.0f);
    EXPECT_TRUE(m_recorder.m_results.empty()) << "59 s";
    Step(1.0f);

    EXPECT_EQ(m_recorder.m_results, std::vector<std::string>{kLoginFailed}) << "60 s";
    EXPECT_EQ(m_observer.m_results, std::vector<std::string>{"Login:Engine.Social:0"});
    EXPECT_EQ(m_console.Lines(engine::ELogType::Warning),
              std::vector<std::string>{"[Engine.Social]: Social platform logging failed"});

    // A late answer only writes its line.
    m_engineSocial->User()->AnswerHeld(false);
    // Still one result: the timeout has closed the attempt, so the platform's own failure adds a
    // second warning but is not reported to listeners again.
    EXPECT_EQ(m_recorder.m_results.size(), 1u);
    EXPECT_EQ(m_console.Lines(engine::ELogType::Warning).size(), 2u);
    StepFrames(2, 1.0f);
    EXPECT_EQ(State(), EState::Idle);
}

TEST_F(EngineSocialPlatformTest, EngineAnswerCompletesTheAttempt)
{
    m_engineSocial->User()->ScriptAnswer(social::FakeLocalUser::EAnswer::Hold);
    StepFrames(3);
    EXPECT_TRUE(m_manager->IsBusy());
    m_engineSocial->User()->AnswerHeld(true);
    // The report comes from within AnswerHeld, with no frame in between.
    EXPECT_EQ(m_recorder.m_results, std::vector<std::string>{kLoginOK});
    // At 60 frames a second, 60 * 61 = 3660 frames make 61 s, beyond the 60 s that would have
    // failed an open attempt.
    StepFrames(60 * 61);
    EXPECT_EQ(m_recorder.m_results.size(), 1u) << "the timeout no longer counts";
    EXPECT_EQ(State(), EState::Idle);
}

TEST_F(EngineSocialPlatformTest, LogOutStaysSignedOutUntilTheNextSuccessfulLogin)
{
    m_engineSocial->User()->SetAuthenticated(true);
    StepFrames(3);
    // Logging out leaves the engine's user authenticated, so the adapter must remember on its own
    // that it is signed out. Going by the user alone, IsLoggedIn would be true below.
    m_manager->LogOut();

    EXPECT_EQ(m_recorder.m_results.back(), "Logout:Engine.Social:1:0");
    EXPECT_FALSE(m_manager->IsLoggedIn()) << "the engine's user is still authenticated";
    EXPECT_EQ(m_manager->GetLoggedInLocalUsername(), std::nullopt);

    m_engineSocial->User()->ScriptAnswer(social::FakeLocalUser::EAnswer::Fail);
    // Otherwise the login would find an authenticated user, the case of the first test, instead of
    // asking for the scripted answer.
    m_engineSocial->User()->SetAuthenticated(false);
    m_manager->LogIn();
    StepFrames(3);
    EXPECT_EQ(m_recorder.m_results.back(), kLoginFailed);
    EXPECT_FALSE(m_manager->IsLoggedIn());

    m_engineSocial->User()->ScriptAnswer(social::FakeLocalUser::EAnswer::Succeed);
    m_manager->LogIn();
    Step();
    EXPECT_EQ(m_recorder.m_results.back(), kLoginOK);
    EXPECT_TRUE(m_manager->IsLoggedIn());
}

TEST_F(EngineSocialPlatformTest, WithoutAnEngineUserLoginAndLogoutFail)
{
    m_engineSocial->SetUser(nullptr);
    Step();
    EXPECT_EQ(m_recorder.m_results, std::vector<std::string>{kLoginFailed});
    m_manager->LogOut();
    EXPECT_EQ(m_recorder.m_results.back(), "Logout:Engine.Social:0:2");

    // Goes further than a missing user: now no platform is active at all. The frames before LogIn
    // give the earlier attempt time to end.
    social::SocialPlatformKit::ClearActive();
    StepFrames(3);
    m_manager->LogIn();
    Step();
    EXPECT_EQ(m_recorder.m_results.back(), kLoginFailed);
    EXPECT_FALSE(m_manager->IsLoggedIn());
}

TEST_F(EngineSocialPlatformTest, BeforeItsInitTheSocialPartAnswersNotInitialised)
{
    EngineBackendBase& adapter = Adapter();
    EXPECT_FALSE(adapter.SocialGamingPlatform_IsInitialised());
    EXPECT_FALSE(adapter.SocialGamingPlatform_IsBusy());
    EXPECT_FALSE(adapter.SocialGamingPlatform_IsLoggedIn());
    EXPECT_EQ(adapter.SocialGamingPlatform_GetLoggedInUsername(), std::nullopt);
    EXPECT_EQ(adapter.GetSocialGamingPlatformMetaData()->GetHumanFriendlyName(), "Engine.Social");
    // Process has no visible effect before Init, while LogIn and LogOut report failure number 2 at
    // once, so a listener waiting for a result still gets one.
    adapter.SocialGamingPlatform_Process(1.0f);
    adapter.SocialGamingPlatform_LogIn();
    adapter.SocialGamingPlatform_LogOut();
    EXPECT_EQ(m_recorder.m_results, (std::vector<std::string>{"Login:Engine.Social:0:2", "Logout:Engine.Social:0:2"}));

    Step();
    EXPECT_TRUE(adapter.SocialGamingPlatform_IsInitialised()) << "the manager's walk found it under its own id";
    // Init changes the display name from "Engine.Social" to "EngineSocial"; the id in reported
    // results stays "Engine.Social".
    EXPECT_EQ(adapter.GetSocialGamingPlatformMetaData()->GetHumanFriendlyName(), "EngineSocial");
}

// Analytics initialised first with settings of another type: the social part has none either.
TEST_F(EngineSocialPlatformTest, TheFirstInitDecidesTheSettingsOfAllThreeServices)
{
    // The null goes to the one adapter behind all three services. The hook's settings, with
    // LogInImmediatelyOnAppBoot set to true, arrive with the manager's later Init and no longer
    // count, so the social part starts without a boot login.
    Adapter().Analytics_Init(nullptr);
    Step();
    EXPECT_TRUE(Adapter().SocialGamingPlatform_IsInitialised());
    EXPECT_FALSE(Adapter().SocialGamingPlatform_ShouldThisLogInOnBoot());
    StepFrames(3);
    EXPECT_TRUE(m_recorder.m_results.empty()) << "no login on boot";
    EXPECT_EQ(State(), EState::Idle);
}

TEST_F(EngineSocialPlatformTest, AdvertPartIsAnUninitialisedServiceThatShowsNothing)
{
    Brisko::Services::Ads::AdServiceAggregator adverts;
    const Brisko::Services::ServicesFoundation::ServiceProviderHookList hooks{m_hook};
    // Called once with no providers and once with the hook registered. The second call leaves the
    // adverts uninitialised, since the adapter declines to be initialised on boot.
    adverts.InitBootTimeAdServices();
    adverts.RegisterTheseProviders(&hooks);
    adverts.InitBootTimeAdServices();

    Brisko::Services::Ads::AdsModelLayer::IAdService* ads = adverts.GetAdService(ServiceProviderID("EngineAds"));
    ASSERT_EQ(ads, &Adapter());
    EXPECT_FALSE(ads->AdService_ShouldThisServiceBeInitialisedOnBoot());
    EXPECT_FALSE(adverts.AreAllAdServicesInitialised());
    // Even an explicit Init does not make the advert part ready, but it does initialise the shared
    // adapter, as the analytics answer shows.
    ads->AdService_Init(m_hook->GetProviderAdapterSettings(BriskoServiceIDConstants::ADS));
    EXPECT_FALSE(ads->AdService_IsInitialised());
    EXPECT_TRUE(Adapter().Analytics_IsInitialised()) << "shared by the three services";
    EXPECT_FALSE(ads->AdService_IsAdTypeSupported(Brisko::Services::Ads::AdsModelLayer::EAdType::Reward));
    EXPECT_FALSE(ads->AdService_ShowRewardVideo(nullptr, nullptr));
    EXPECT_EQ(ads->GetAdServiceMetaData()->GetServiceProviderID().GetIDValue(), "Invalid");
}
} // namespace
