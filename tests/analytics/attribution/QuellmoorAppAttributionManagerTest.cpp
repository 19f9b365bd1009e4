/*
 * Runs the app's attribution manager from start-up to quit against a fake attribution kit, with
 * scripted network time and a recording analytics adapter. Start plays one launch: it resets the
 * static state, builds the root object with its components, optionally delivers network time, and
 * calls Init last. Tests then move time by stepping the runner and read the results from the fake
 * kit, the analytics adapter, the console or the save file. Calling Start again after QuitAndClose
 * plays a second launch on the same stored data.
 */
#include "analytics/attribution/QuellmoorAppAttributionManager.h"

#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"
#include "analytics/attribution/QuellmoorSingularAppAttributionHandler.h"
#include "analytics/attribution/SingularBase.h"
#include "analytics/attribution/SingularServiceHook.h"
#include "core/connectivity/ConnectivityUtils.h"
#include "core/services/ServiceInitSettings.h"
#include "core/time/NTPTime.h"
#include "core/time/TimeService/QuellmoorTimeManager.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/kits/attribution/AttributionKitObject.h"
#include "engine/kits/attribution/FakeAttributionKit.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "tests/analytics/attribution/AttributionTestSupport.h"
#include "tests/analytics/support/AnalyticsWorld.h"
#include "tests/core/time/ScriptedNtpFetcher.h"
#include "tests/support/ConsoleCapture.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularBase;
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularCredentials;
using Brisko::ServiceProviders::TavrikAdaptersSingular::SingularServiceHook;
using Brisko::Services::AppAttribution::DefaultAppAttributionManagerSaverAndLoader;
using Brisko::Services::ServicesFoundation::ServiceInitSettings;
using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using engine::DateTime;
using engine::DateTimeKind;
using engine::kits::attribution::AttributionKit;
using engine::kits::attribution::AttributionKitObject;
using engine::kits::attribution::FakeAttributionKit;
using Quellmoor::Services::AppAttribution::QuellmoorAppAttributionManager;
using Quellmoor::Services::AppAttribution::QuellmoorSingularAppAttributionHandler;

// Gives midnight UTC of the day. The result of FromComponents is dereferenced without a check, so
// pass real calendar dates only.
DateTime Utc(int i_year, int i_month, int i_day)
{
    return *DateTime::FromComponents(i_year, i_month, i_day, 0, 0, 0, 0, DateTimeKind::Utc);
}

// Compares whole names, unlike CountContaining, so a longer name that merely contains the wanted
// one is not counted.
std::size_t CountOf(const std::vector<std::string>& i_names, const std::string& i_name)
{
    return static_cast<std::size_t>(std::count(i_names.begin(), i_names.end(), i_name));
}

// The app's root as start-up builds it: the analytics world, network time and the attribution
// front end with the Singular hook, all on one data folder that outlives each launch.
class QuellmoorAppAttributionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Variables set on the machine running the tests could otherwise supply credentials, and
        // the test that starts without them would connect after all.
        unsetenv(SingularCredentials::kApiKeyVariable);
        unsetenv(SingularCredentials::kApiSecretVariable);
    }
    void TearDown() override
    {
        // The world is closed first, while the fake kit is still installed, so that calls made
        // during shutdown still reach the fake. The static kit, reachability and connectivity
        // cache are cleared after that for the next test.
        m_world.QuitAndClose();
        AttributionKit::Set(nullptr);
        engine::net::Reachability::Reset();
        ConnectivityUtils::ResetCache();
    }

    // One launch; network time is obtained before Init when given.
    QuellmoorAppAttributionManager& Start(std::optional<DateTime> i_networkTime = std::nullopt,
                                          bool i_bCredentials = true, bool i_bSingularHook = true,
                                          bool i_bDefaultSaver = true)
    {
        // Reachability and the connectivity cache are static and outlive a launch, so they are
        // reset here as well as in TearDown: a test may call Start twice.
        engine::net::Reachability::Reset();
        ConnectivityUtils::ResetCache();
        // Each launch gets a new fake, so m_kit speaks for the latest launch only. Calls from an
        // earlier launch are gone once Start is called again.
        m_kit = std::make_shared<FakeAttributionKit>();
        AttributionKit::Set(m_kit);
        // Each launch uses 1 March 2031, while the tests pass other days as network time. A
        // first-launch date therefore shows which of the two it was taken from.
        m_world.Launch(Utc(2031, 3, 1));

        engine::GameObject& root = engine::GameObject::Create("AppRoot");
        root.AddComponent<ConnectivityUtils>();
        auto fetcher = std::make_unique<time_test::ScriptedFetcher>();
        // The raw pointer is taken before the fetcher is moved into NTPTime, which owns it from
        // then on. It is only good for the current launch.
        m_fetcher = fetcher.get();
        root.AddComponent<Brisko::Toolbox::TimeUtils::NTPTime>().SetTimeServiceImpl(std::move(fetcher));
        root.AddComponent<Quellmoor::Services::Timekeeping::QuellmoorTimeManager>();
        m_pHook = &root.AddComponent<SingularServiceHook>();
        auto& settings = *m_pHook->m_settings.m_singularConnectionSettings;
        // The prefab stands in for the kit's plugin object: creating it adds an
        // AttributionKitObject to the new root.
        settings.m_singularPluginMangTemplate = engine::Prefab("SingularKit", [](engine::GameObject& io_root)
                                                               { io_root.AddComponent<AttributionKitObject>(); });
        if (i_bCredentials)
        {
            settings.m_sSingularAPIKey = "key";
            settings.m_sSingularAPISecret = "secret";
        }
        settings.m_searchAndUseOneOfTheseStoredPrefsAsACustomUserID = std::vector<std::string>{"USER_ID"};
        auto& manager = root.AddComponent<QuellmoorAppAttributionManager>();
        manager.m_bUseDefaultSaverAndLoader = i_bDefaultSaver;
        if (i_bSingularHook)
        {
            // The hook component is on the root in either case. Without this entry the manager
            // does not know it as a provider, although it has credentials.
            manager.m_appAttributionServiceProviders.push_back(m_pHook);
        }

        // One step runs with the components in place before Init is called, and before the fetcher
        // is told to answer.
        m_world.Runner().Step();
        if (i_networkTime)
        {
            // The answer is given after two more frames, and a step of zero seconds follows it, so
            // that the result can be taken up without moving time on.
            m_world.Runner().StepFrames(2);
            m_fetcher->Succeed(*i_networkTime);
            m_world.Runner().Step(0.0f);
        }
        // Init comes last because start-up settles the first-launch time from the network time
        // present at this point; without any, no time is recorded in this launch.
        manager.Init(ServiceInitSettings::NewFromEngineResourcesDir(), false);
        return manager;
    }

    // Runs three seconds so that events held for a batch have reached the adapter before the names
    // are read. The time also counts towards other waits, such as the two-second one before the
    // milestone pass.
    std::vector<std::string> AnalyticsEventsAfterABatch()
    {
        m_world.Runner().StepSeconds(3.0f);
        return m_world.Adapter().SentEventNames();
    }

    test::AnalyticsWorld m_world;
    std::shared_ptr<FakeAttributionKit> m_kit;
    // Owned by the NTPTime component, and null until the first Start.
    time_test::ScriptedFetcher* m_fetcher = nullptr;
    SingularServiceHook* m_pHook = nullptr;
};

TEST_F(QuellmoorAppAttributionManagerTest, TwoLaunchesOnOneDataFolder)
{
    engine::Prefs::SetString("USER_ID", "player-42");
    QuellmoorAppAttributionManager& first = Start(Utc(2031, 3, 2));
    EXPECT_EQ(QuellmoorAppAttributionManager::Get(), &first);
    EXPECT_EQ(Brisko::Services::AppAttribution::AppAttributionManager::Get(), &first);
    EXPECT_EQ(CountOf(AnalyticsEventsAfterABatch(), "attribution_init_done"), 1u);

    bool bSuccess = false;
    EXPECT_EQ(first.GetFirstLaunchTimestamp(bSuccess).Date(), Utc(2031, 3, 2));
    EXPECT_TRUE(bSuccess) << "from network time";
    EXPECT_EQ(m_kit->GetSessionConfig().m_sApiKey, "key");
    EXPECT_EQ(m_kit->GetCustomUserId(), "player-42");
    auto* adapter = dynamic_cast<SingularBase*>(
        first.GetUnderlyingService(Brisko::Services::ServicesFoundation::ServiceProviderID("Singular")));
    ASSERT_NE(adapter, nullptr);
    ASSERT_NE(adapter->GetListeners(), nullptr);
    EXPECT_TRUE(adapter->GetListeners()->GetAllListeners()->Contains("QuellmoorAppAttributionManager"));

    // Start-up has already made calls to the kit; clearing them leaves just those caused by the
    // three sends below.
    m_kit->ClearCalls();
    first.SendEvent("TestEvent");
    first.SendEvent("NotInTheTable");
    // This one arrives as the second event, because the name missing from the table before it is
    // dropped without reaching the kit: three sends, two events.
    first.SendEvent_FTUEFinished(engine::TimeSpan::FromSeconds(61.5));
    const auto events = m_kit->GetEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_sName, "test_event");
    EXPECT_EQ(events[1].m_sName, "TutorialComplete_FTUE_Finished");

    const std::string file = DefaultAppAttributionManagerSaverAndLoader::GetFilePathForAppAttributionManagerSaveData();
    // The second gives a pending save time to finish before the file is deleted. If the file came
    // back in the next five seconds, the manager would be saving a record that had not changed.
    m_world.Runner().StepSeconds(1.0f);
    ASSERT_TRUE(engine::Files::DeleteFile(file));
    m_world.Runner().StepSeconds(5.0f);
    EXPECT_FALSE(engine::Files::Exists(file)) << "a saved record is not written again every frame";
    // Marking the record dirty makes it due for saving again, so quitting right after it has to
    // bring back the deleted file.
    first.MarkAsDirty();
    m_world.QuitAndClose();
    EXPECT_TRUE(engine::Files::Exists(file)) << "saved at quit";

    // The second launch gets 9 April as network time. The stored 2 March must win over it, which
    // also shows that the file written at quit can be read back.
    QuellmoorAppAttributionManager& second = Start(Utc(2031, 4, 9));
    EXPECT_EQ(CountOf(AnalyticsEventsAfterABatch(), "attribution_init_done"), 1u)
        << "again: attribution is never reported";
    EXPECT_EQ(second.GetFirstLaunchTimestamp(bSuccess).Date(), Utc(2031, 3, 2)) << "recorded once";
    EXPECT_EQ(second.GetFirstLaunchTimestamp(bSuccess).Kind(), DateTimeKind::Utc);
    EXPECT_TRUE(m_kit->IsInitialized());
}

TEST_F(QuellmoorAppAttributionManagerTest, FirstLaunchTimeWaitsForALaunchWithNetworkTime)
{
    // No network time is given, so the record stays without a first-launch time and the next
    // launch is free to fill it in.
    QuellmoorAppAttributionManager& offline = Start();
    EXPECT_FALSE(offline.HasRecordedFirstLaunchTimestamp()) << "no fall-back to the device clock";
    m_world.QuitAndClose();

    QuellmoorAppAttributionManager& online = Start(Utc(2031, 5, 5));
    bool bSuccess = false;
    EXPECT_EQ(online.GetFirstLaunchTimestamp(bSuccess).Date(), Utc(2031, 5, 5));
}

TEST_F(QuellmoorAppAttributionManagerTest, WithoutCredentialsStartUpCarriesOnUnconnected)
{
    // The capture starts before Start, because the warning it looks for is written during
    // start-up.
    test::ConsoleCapture console(true);
    QuellmoorAppAttributionManager& manager = Start(Utc(2031, 3, 2), false);
    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_EQ(CountOf(AnalyticsEventsAfterABatch(), "attribution_init_done"), 1u);
    manager.SendEvent("TestEvent");
    // With the three seconds spent in the batch helper this makes six, enough for the milestone
    // pass to have run even though nothing is connected.
    m_world.Runner().StepSeconds(3.0f);

    EXPECT_TRUE(m_kit->GetCalls().empty());
    EXPECT_TRUE(manager.HasHandledMilestones());
    const auto warnings = console.Lines(engine::ELogType::Warning);
    EXPECT_EQ(test::CountContaining(warnings, "stays unconnected"), 1u);
    EXPECT_FALSE(console.Contains("key")) << "nothing about the credentials' values";
}

TEST_F(QuellmoorAppAttributionManagerTest, MilestonePassRunsOnceTwoSecondsAfterInit)
{
    test::ConsoleCapture console(true);
    QuellmoorAppAttributionManager& manager = Start();
    // The frames last 1.0, 1.5 and 0.5 s. The pass has not run after 2.5 s in all but has after
    // 3.0 s, which fits a two-second wait that starts counting after the first frame: 1.5 s is too
    // short, 2.0 s is enough.
    m_world.Runner().StepFrames(1, 1.0f);
    m_world.Runner().StepFrames(1, 1.5f);
    EXPECT_FALSE(manager.HasHandledMilestones());
    m_world.Runner().StepFrames(1, 0.5f);
    EXPECT_TRUE(manager.HasHandledMilestones());
    // Ten more seconds would show a repeated pass as a second log line.
    m_world.Runner().StepSeconds(10.0f);
    const auto lines = console.Lines(engine::ELogType::Log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[QuellmoorAppAttributionManager]: HandleMilestones completed."),
              1);
}

TEST_F(QuellmoorAppAttributionManagerTest, TableEventsReachOnlyTheProvidersTheyNameAndCheatsOnlyTestEvents)
{
    // The fixture folder is set only around start-up, in which the event table is read. The sends
    // below still use that table after the folder is put back, and later tests do not inherit it.
    engine::Resources::SetFolder(std::string(SKILLET_SOURCE_DIR) + "/tests/analytics/attribution/fixtures");
    QuellmoorAppAttributionManager& manager = Start();
    engine::Resources::SetFolder("");
    m_kit->ClearCalls();

    // Five sends leave two kit events. The first names another provider, the milestone name does
    // not arrive, and the cheat call refuses "Everyone", which then passes by the normal route.
    // The cheat call does let "TestEvent" through.
    manager.SendEvent("OtherOnly");
    manager.SendEvent("TestMilestoneCompleted");
    manager.CheatForceSendEvent("Everyone");
    manager.SendEvent("Everyone");
    manager.CheatForceSendEvent("TestEvent");
    const auto events = m_kit->GetEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_sName, "everyone");
    EXPECT_EQ(events[1].m_sName, "test_event");

    // Both strings start with text so that the checks prove the handler writes to them; the
    // channel has to be emptied, not just left alone.
    std::string system = "x";
    std::string channel = "y";
    QuellmoorSingularAppAttributionHandler handler(&manager);
    handler.SendEvent(manager.GetStructure()->GetEventByID("OtherOnly"), system, channel);
    EXPECT_EQ(system, "Singular");
    EXPECT_EQ(channel, "");
}

TEST_F(QuellmoorAppAttributionManagerTest, WithoutASingularHookForwardingDoesNothing)
{
    QuellmoorAppAttributionManager& manager = Start(std::nullopt, true, false);
    manager.SendEvent("TestEvent");
    manager.SendEvent_FTUEStepComplete("1", engine::TimeSpan::FromSeconds(1));
    QuellmoorSingularAppAttributionHandler handler(&manager);
    EXPECT_EQ(handler.GetUnderlyingService(), nullptr);
    // No call at all, not even an initialisation: the kit is reached through the provider, and
    // none is registered.
    EXPECT_TRUE(m_kit->GetCalls().empty());
}

TEST_F(QuellmoorAppAttributionManagerTest, WithoutASaverStartUpAnswersFromAFreshUnsavedRecord)
{
    test::ConsoleCapture console(true);
    // The last argument turns off the default saver. The network time is still recorded, but it
    // lives only in memory and no file appears.
    QuellmoorAppAttributionManager& manager = Start(Utc(2031, 3, 2), true, true, false);
    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_TRUE(manager.HasRecordedFirstLaunchTimestamp()) << "kept in memory";
    EXPECT_EQ(CountOf(AnalyticsEventsAfterABatch(), "attribution_init_done"), 1u);
    EXPECT_TRUE(m_kit->IsInitialized());
    EXPECT_FALSE(engine::Files::Exists(
        DefaultAppAttributionManagerSaverAndLoader::GetFilePathForAppAttributionManagerSaveData()));
    // Exactly one error line, although the manager has run for several seconds with a record it
    // cannot save.
    EXPECT_EQ(test::CountContaining(console.Lines(engine::ELogType::Error), "ISaverAndLoader is not set!"), 1u);
}
} // namespace
