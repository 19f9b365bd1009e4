/*
 * Tests the Singular adapter through its service hook and a plain attribution manager, with a fake
 * kit that records each call in order. SetUp builds the objects but does not initialise them, so a
 * test first changes the hook's settings and stored preferences and then calls Start. After that
 * it steps frames to let delays, searches and the user ID event run, and compares the fake's
 * operations or events. Clearing the fake between these stages separates start-up calls from later
 * ones.
 */
#include "analytics/attribution/SingularBase.h"

#include "analytics/attribution/AppAttributionManager.h"
#include "analytics/attribution/SingularServiceHook.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/kits/attribution/AttributionKitObject.h"
#include "engine/kits/attribution/FakeAttributionKit.h"
#include "engine/object/GameObject.h"
#include "tests/analytics/attribution/AttributionTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularBase;
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularConnSettings;
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularCredentials;
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularServiceHook;
using Brisko::Services::AppAttribution::AppAttributionManager;
using namespace engine::kits::attribution;

using Ops = std::vector<std::string>;

class SingularBaseTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        // A credential variable left in the environment would change the outcome of the tests that
        // expect none or one from the file.
        unsetenv(SingularCredentials::kApiKeyVariable);
        unsetenv(SingularCredentials::kApiSecretVariable);
        m_fake = std::make_shared<FakeAttributionKit>();
        AttributionKit::Set(m_fake);
        engine::GameObject& root = engine::GameObject::Create("GlobalManager");
        m_pManager = &root.AddComponent<AppAttributionManager>();
        m_pHook = &root.AddComponent<SingularServiceHook>();
        // The hook is registered before Init, which is when the manager sets up its adapters.
        m_pManager->m_appAttributionServiceProviders.push_back(m_pHook);
        SingularConnSettings& settings = Settings();
        settings.m_singularPluginMangTemplate = engine::Prefab("SingularKit", [](engine::GameObject& io_root)
                                                               { io_root.AddComponent<AttributionKitObject>(); });
        // The blanks are deliberate: the connection test expects the kit to receive "key-1".
        settings.m_sSingularAPIKey = " key-1 ";
        settings.m_sSingularAPISecret = "secret-1";
    }
    // The kit is held statically, so the fake must be taken out before the next test.
    void TearDown() override { AttributionKit::Set(nullptr); }

    // Settings are read when the adapter starts, so change them before Start.
    SingularConnSettings& Settings() { return *m_pHook->m_settings.m_singularConnectionSettings; }
    // Asks the hook and not the manager, and relies on the hook giving the same adapter that the
    // manager initialised.
    SingularBase& Adapter()
    {
        return *m_pHook
                    ->GetProviderAdapterInstance(
                        Brisko::Services::ServicesFoundation::BriskoServiceIDConstants::APP_ATTRIBUTION)
                    .As<SingularBase>();
    }
    // The attribution service initialises the adapter with the hook's settings.
    SingularBase& Start()
    {
        m_pManager->Init(nullptr, false);
        return Adapter();
    }

    // GoogleTest builds a new fixture for each test, so each one begins with its own data folder,
    // made before SetUp runs.
    test::TempDataFolder m_folder;
    std::shared_ptr<FakeAttributionKit> m_fake;
    AppAttributionManager* m_pManager = nullptr;
    SingularServiceHook* m_pHook = nullptr;
};

TEST_F(SingularBaseTest, ConnectsInTheKitsOrderAndReportsANewCustomUserIDOnce)
{
    // The names are tried in order. "MISSING" has no stored value, so the search goes on to
    // "USER_ID", whose blanks are trimmed to give "player-9".
    Settings().m_searchAndUseOneOfTheseStoredPrefsAsACustomUserID = std::vector<std::string>{"MISSING", "USER_ID"};
    Settings().m_bSendCustomEventOnSetCustomUserID = true;
    Settings().m_iSessionTimeoutInSeconds = 120;
    engine::Prefs::SetString("USER_ID", "  player-9 ");

    SingularBase& adapter = Start();
    ASSERT_TRUE(adapter.IsConnected());
    EXPECT_TRUE(adapter.IsInitialised());
    // The order matters, since the comparison is of the whole list: the user ID goes in before
    // Initialize so that the session starts with it, then come the link handlers, and the tracking
    // and sharing choices come last.
    EXPECT_EQ(m_fake->GetOps(),
              (Ops{"SetCustomUserId", "Initialize", "SetResolvedLinkHandler", "SetDeferredDeepLinkHandler",
                   "SetConversionValueHandler", "TrackingOptIn", "ResumeAllTracking", "LimitDataSharing"}));
    EXPECT_EQ(m_fake->GetCalls().front().m_sName, "player-9");
    EXPECT_EQ(m_fake->GetSessionConfig().m_sApiKey, "key-1") << "trimmed";
    EXPECT_EQ(m_fake->GetSessionConfig().m_sApiSecret, "secret-1");
    EXPECT_EQ(m_fake->GetSessionConfig().m_iSessionTimeoutSec, 120);
    EXPECT_TRUE(m_fake->IsDataSharingLimited());
    // The ID is also kept under the adapter's own preference, which is how a later start can tell
    // a new ID from a known one.
    EXPECT_EQ(engine::Prefs::GetString(SingularBase::STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID), "player-9");

    AttributionKitObject* kitObject = AttributionKitObject::Instance();
    ASSERT_NE(kitObject, nullptr);
    EXPECT_EQ(kitObject->name(), "SingularSDKObject");
    // If this flag were set, the kit object would start a session by itself in addition to the one
    // the adapter has started.
    EXPECT_FALSE(kitObject->m_bInitializeOnCreation);

    // The change event is not among the start-up calls above; it is sent in a later frame. Three
    // frames also give a repeated event or a second Initialize the chance to show.
    m_fake->ClearCalls();
    StepFrames(3);
    ASSERT_EQ(m_fake->GetEvents().size(), 1u);
    const KitCall changed = m_fake->GetEvents().front();
    EXPECT_EQ(changed.m_sName, "SingularCustomUserIDChanged");
    EXPECT_EQ(changed.m_attributes, (AttributeMap{{"SingularCustomUserID", std::string("player-9")}}));
    EXPECT_EQ(m_fake->GetOps(), Ops{"Event"}) << "the kit object's Start does not start a second session";
}

TEST_F(SingularBaseTest, StoppedTrackingIsResumedBeforeOptingIn)
{
    m_fake->ScriptAllTrackingStopped();
    Start();
    // No user ID is set here, so Initialize comes first. ResumeAllTracking appears twice: once
    // because tracking was found stopped, before the opt-in, and once in its normal place after
    // it.
    EXPECT_EQ(m_fake->GetOps(),
              (Ops{"Initialize", "SetResolvedLinkHandler", "SetDeferredDeepLinkHandler", "SetConversionValueHandler",
                   "ResumeAllTracking", "TrackingOptIn", "ResumeAllTracking", "LimitDataSharing"}));
}

TEST_F(SingularBaseTest, AlreadyStoredCustomUserIDIsHandedOverWithoutAChangeEvent)
{
    Settings().m_bSendCustomEventOnSetCustomUserID = true;
    // The ID sits in the adapter's own preference and no other names are searched. It counts as
    // known, so the kit gets it but no change event follows, even with that option on.
    engine::Prefs::SetString(SingularBase::STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID, "same");
    Start();
    StepFrames(2);
    EXPECT_EQ(m_fake->GetCalls().front().m_sName, "same");
    EXPECT_TRUE(m_fake->GetEvents().empty());
}

struct MissingCredentials
{
    const char* m_key;
    const char* m_secret;
    // Text expected in exactly one warning. When both values are missing, the key is the one
    // named.
    const char* m_debugLine;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MissingCredentials. Without it, failures would print the bytes of the struct.
void PrintTo(const MissingCredentials& i_case, std::ostream* o_stream)
{
    *o_stream << "key \"" << i_case.m_key << "\" secret \"" << i_case.m_secret << "\"";
}

class SingularBaseWithoutCredentialsTest : public SingularBaseTest,
                                           public ::testing::WithParamInterface<MissingCredentials>
{
};

TEST_P(SingularBaseWithoutCredentialsTest, StaysUnconnectedSaysSoOnceAndMakesNoKitCall)
{
    Settings().m_sSingularAPIKey = GetParam().m_key;
    Settings().m_sSingularAPISecret = GetParam().m_secret;
    Settings().m_bShowDebugLogs = true;
    // The periodic search and the stored ID both give the adapter a reason to call the kit, so
    // silence here is down to the missing credentials.
    Settings().m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet = true;
    engine::Prefs::SetString(SingularBase::STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID, "someone");
    test::ConsoleCapture console(true);

    SingularBase& adapter = Start();
    // Initialised but not connected: start-up counts as finished, so nothing waits for an adapter
    // that cannot connect.
    EXPECT_TRUE(adapter.IsInitialised());
    EXPECT_FALSE(adapter.IsConnected());
    adapter.SendEvent("anything");
    adapter.SendEvent_TutorialComplete("1", engine::TimeSpan::FromSeconds(3));
    // Ninety seconds pass the search times at 40 s and 80 s, so a repeated warning or a late kit
    // call would be seen.
    m_runner.StepSeconds(90.0f, 0.5f);

    EXPECT_TRUE(m_fake->GetCalls().empty());
    EXPECT_EQ(AttributionKitObject::Instance(), nullptr);
    EXPECT_FALSE(adapter.HasSetTheCustomUserID());
    const auto warnings = console.Lines(engine::ELogType::Warning);
    EXPECT_EQ(test::CountContaining(warnings, "not configured"), 1u);
    EXPECT_EQ(test::CountContaining(warnings, GetParam().m_debugLine), 1u);
}

// The second case shows that a key made of blanks counts as missing, the same as an empty one.
INSTANTIATE_TEST_SUITE_P(Cases, SingularBaseWithoutCredentialsTest,
                         ::testing::Values(MissingCredentials{"key", "", "SINGULAR API SECRET IS NOT SET!"},
                                           MissingCredentials{"  ", "secret", "SINGULAR API KEY IS NOT SET!"},
                                           MissingCredentials{"", "", "SINGULAR API KEY IS NOT SET!"}));

TEST_F(SingularBaseTest, CredentialsComeFromTheEnvironmentBeforeTheDataFolderFile)
{
    // The settings are emptied so that the other two sources are used.
    Settings().m_sSingularAPIKey.clear();
    Settings().m_sSingularAPISecret.clear();
    ASSERT_TRUE(engine::Files::WriteAllText(m_folder / SingularCredentials::kSettingsFileName,
                                            R"({"SingularAPIKey": "file-key", "SingularAPISecret": "file-secret"})"));
    // Only the key is set in the environment. It wins over the file's key, while the secret still
    // comes from the file, so each value is looked up on its own.
    setenv(SingularCredentials::kApiKeyVariable, "env-key", 1);
    test::ConsoleCapture console(true);

    EXPECT_TRUE(Start().IsConnected());
    // Removed straight after the start, because the variable belongs to the whole process and
    // would reach later tests.
    unsetenv(SingularCredentials::kApiKeyVariable);
    EXPECT_EQ(m_fake->GetSessionConfig().m_sApiKey, "env-key");
    EXPECT_EQ(m_fake->GetSessionConfig().m_sApiSecret, "file-secret");
    EXPECT_FALSE(console.Contains("env-key"));
    EXPECT_FALSE(console.Contains("file-secret"));
}

TEST_F(SingularBaseTest, DelayedStartConnectsInTheFrameTheDelayRunsOut)
{
    Settings().m_fInitDelayInSeconds = 3.0f;
    SingularBase& adapter = Start();
    EXPECT_FALSE(adapter.IsInitialised());
    // Eleven frames of 0.25 s make 2.75 s, still short of the delay. The twelfth makes exactly 3.0
    // s, and the adapter must connect in that same frame. Quarters add up without rounding error.
    StepFrames(11, 0.25f);
    EXPECT_FALSE(adapter.IsConnected());
    Step(0.25f);
    EXPECT_TRUE(adapter.IsConnected());
}

TEST_F(SingularBaseTest, PeriodicSearchLooksAgainEveryFortySecondsUntilAnIDAppears)
{
    Settings().m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet = true;
    Settings().m_searchAndUseOneOfTheseStoredPrefsAsACustomUserID = std::vector<std::string>{"USER_ID"};
    SingularBase& adapter = Start();
    m_fake->ClearCalls();

    // The search at 40 s finds nothing. The ID is stored at 41 s, and 38 s more make 79 s, just
    // before the next search. The last 2 s pass 80 s and find it.
    m_runner.StepSeconds(41.0f, 0.5f);
    engine::Prefs::SetString("USER_ID", "late");
    m_runner.StepSeconds(38.0f, 0.5f);
    EXPECT_FALSE(adapter.HasSetTheCustomUserID()) << "the second search is 80 s after start";
    m_runner.StepSeconds(2.0f, 0.5f);
    EXPECT_TRUE(adapter.HasSetTheCustomUserID());
    // A late ID is handed over by itself, without a new Initialize.
    EXPECT_EQ(m_fake->GetOps(), Ops{"SetCustomUserId"});
    EXPECT_EQ(adapter.GetSingularCustomUserID(), "late");
}

TEST_F(SingularBaseTest, EventsReachTheKitBareWithAttributesAndWithArguments)
{
    SingularBase& adapter = Start();
    m_fake->ClearCalls();
    adapter.SendEvent("bare");
    // A name of nothing but blanks is dropped, so five sends give four events.
    adapter.SendEvent(" \t");
    adapter.SendEvent("dict", AttributeMap{{"k", std::int64_t{5}}});
    adapter.SendEvent("list", ArgumentList{std::string("a"), 2.5});
    // The step name is added to a fixed prefix, and the 12.9 s are cut, not rounded, to a whole
    // 12.
    adapter.SendEvent_TutorialComplete("Step3", engine::TimeSpan::FromSeconds(12.9));

    const auto events = m_fake->GetEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].m_sName, "bare");
    EXPECT_TRUE(events[0].m_attributes.empty() && events[0].m_arguments.empty());
    EXPECT_EQ(events[1].m_attributes, (AttributeMap{{"k", std::int64_t{5}}}));
    EXPECT_EQ(events[2].m_arguments, (ArgumentList{std::string("a"), 2.5}));
    EXPECT_EQ(events[3].m_sName, "TutorialComplete_Step3");
    EXPECT_EQ(events[3].m_attributes, (AttributeMap{{"CompleteDurationInSec", std::int32_t{12}}}));
}

TEST_F(SingularBaseTest, LinkCallbacksAreOnlyLoggedWithOutsideTextMadePrintable)
{
    Settings().m_bShowDebugLogs = true;
    test::ConsoleCapture console(true);
    Start();
    // The line break in the link must come out as "?", otherwise text from outside could add a
    // line of its own to the log.
    EXPECT_TRUE(m_fake->FireLinkResolved(LinkParams{"app://x\nFAKE", "pass", true}));
    EXPECT_TRUE(m_fake->FireDeferredDeepLink(std::nullopt));
    EXPECT_TRUE(console.Contains("deeplink: app://x?FAKE"));
    EXPECT_TRUE(console.Contains("is_deferred: True"));
    EXPECT_FALSE(console.Contains("OnDeferredDeepLink:")) << "no link, nothing logged";
    // The callbacks write to the log and do not turn into kit events.
    EXPECT_TRUE(m_fake->GetEvents().empty());
}
} // namespace
