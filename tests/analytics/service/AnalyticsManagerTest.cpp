/*
 * Runs the analytics manager frame by frame with recording adapters, and then over whole launches
 * with stored files. The manager finds its adapters through the provider hooks in
 * m_analyticsServiceProviders, which must be filled before the first step, since that step
 * normally initialises it. Events go from SendEvent into a queue and reach the adapters when
 * frames run, in timed batches once ten or more are waiting. The tests named AnalyticsManagerLife
 * pause, quit and relaunch to follow play time and session counts through the record on disk.
 */
#include "analytics/service/AnalyticsManager.h"

#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "tests/analytics/support/AnalyticsWorld.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>

namespace
{
using Brisko::Services::Analytics::AnalyticEvent;
using Brisko::Services::Analytics::AnalyticsManager;
using Brisko::Services::Analytics::AnalyticsStorage::DefaultAnalyticsManagerSaverAndLoader;
using Quellmoor::Services::Analytics::AnalyticsConstants;
using test::AnalyticsWorld;
using test::RecordingAnalyticsHook;
using test::RecordingAnalyticsService;

// A plain event with a fixed name.
class NamedEvent final : public AnalyticEvent
{
public:
    explicit NamedEvent(std::string i_name) { m_eventName = std::move(i_name); }
};

// Works on a bare manager with no saver set, so the user id goes to the preferences but no record
// file is written.
class AnalyticsManagerTest : public test::EngineFixture
{
protected:
    AnalyticsManager& MakeManager(const std::shared_ptr<RecordingAnalyticsService>& i_adapter)
    {
        engine::GameObject& root = engine::GameObject::Create("Root");
        AnalyticsManager& manager = root.AddComponent<AnalyticsManager>();
        // The hook has to be in the list before Step, because the manager starts in that frame and
        // collects its adapters then.
        manager.m_analyticsServiceProviders.push_back(std::make_shared<RecordingAnalyticsHook>(i_adapter));
        Step();
        return manager;
    }

    void SendNamed(AnalyticsManager& io_manager, int i_count)
    {
        for (int i = 0; i < i_count; ++i)
        {
            io_manager.SendEvent(std::make_shared<NamedEvent>("e" + std::to_string(i)));
        }
    }

    test::TempDataFolder m_folder;
};

TEST_F(AnalyticsManagerTest, FreshInstallStoresUpperHexUserIdAndKeepsIt)
{
    test::ConsoleCapture capture(true);
    auto adapter = std::make_shared<RecordingAnalyticsService>();
    MakeManager(adapter);
    const std::string id =
        engine::Prefs::GetString(AnalyticsManager::DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{32}"))) << id;
    // Reload drops the values held in memory and reads the storage again, so an id that had not
    // been flushed would be gone here.
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetString(AnalyticsManager::DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID), id)
        << "written to storage at once";
}

TEST_F(AnalyticsManagerTest, UserIdComesFromTheFirstNonBlankLegacyKey)
{
    test::ConsoleCapture capture(true);
    // Whitespace counts as blank, so the manager's own key is passed over, then the empty
    // FIREBASE_USER_ID. The value dd-42 is the first usable one and is copied under the manager's
    // key.
    engine::Prefs::SetString(AnalyticsManager::DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID, "  ");
    engine::Prefs::SetString("FIREBASE_USER_ID", "");
    engine::Prefs::SetString("DDSDK_USER_ID", "dd-42");
    MakeManager(std::make_shared<RecordingAnalyticsService>());
    EXPECT_EQ(engine::Prefs::GetString(AnalyticsManager::DATAKEY_TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID), "dd-42");
}

// Unscaled seconds pass in 0.5 s frames after the events are handed in; the counts are the events the
// adapter has after each frame.
TEST_F(AnalyticsManagerTest, BatchesTenEveryTwoSecondsOnceTenWait)
{
    test::ConsoleCapture capture(true);
    struct Case
    {
        int m_iEvents;
        std::vector<std::size_t> m_afterFrames;
    };
    // Nine events are below the batch limit and go out together in the first frame. Ten start the
    // two-second wait and arrive in the fifth frame. With 25, ten leave in the fifth frame and ten
    // in the ninth, four frames of 0.5 s later; the remaining five are below the limit again and
    // follow in the tenth.
    const std::vector<Case> cases{
        {9, {9, 9, 9, 9, 9, 9}},
        {10, {0, 0, 0, 0, 10, 10}},
        {25, {0, 0, 0, 0, 10, 10, 10, 10, 20, 25}},
    };
    for (const Case& c : cases)
    {
        auto adapter = std::make_shared<RecordingAnalyticsService>();
        AnalyticsManager& manager = MakeManager(adapter);
        TheEngine().clock().SetTimeScale(0.0f); // batching runs on unscaled time
        SendNamed(manager, c.m_iEvents);
        std::vector<std::size_t> seen;
        for (std::size_t frame = 0; frame < c.m_afterFrames.size(); ++frame)
        {
            Step(0.5f);
            seen.push_back(adapter->SentEventNames().size());
        }
        EXPECT_EQ(seen, c.m_afterFrames) << c.m_iEvents << " events";
        // Destruction completes in the next step. Without it the manager of the next case would be
        // the second in the scene and stay inert.
        engine::Destroy(&manager.gameObject());
        Step();
    }
}

TEST_F(AnalyticsManagerTest, AdapterAnsweringFalseGetsOneRetryWithoutEvent)
{
    test::ConsoleCapture capture(true);
    auto refusing = std::make_shared<RecordingAnalyticsService>("Refusing");
    refusing->m_bAnswer = false;
    auto accepting = std::make_shared<RecordingAnalyticsService>("Accepting");
    engine::GameObject& root = engine::GameObject::Create("Root");
    AnalyticsManager& manager = root.AddComponent<AnalyticsManager>();
    manager.m_analyticsServiceProviders = {std::make_shared<RecordingAnalyticsHook>(refusing),
                                           std::make_shared<RecordingAnalyticsHook>(accepting)};
    Step();
    manager.SendEvent(std::make_shared<NamedEvent>("x"));
    Step();

    // Both calls happen within one frame. The retry passes the name again but a null event, so an
    // adapter must cope with having the name alone; the adapter that answered true is not called
    // again.
    const auto refused = refusing->Calls("SendEvent");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_TRUE(refused[0].m_bHadEvent);
    EXPECT_EQ(refused[1].m_sName, "x");
    EXPECT_FALSE(refused[1].m_bHadEvent);
    EXPECT_EQ(accepting->Calls("SendEvent").size(), 1u);
}

// An adapter that is a scene component, counting the events it receives.
class ComponentAdapter final : public engine::Component, public Brisko::Services::Analytics::IAnalyticsService
{
    ENGINE_COMPONENT(ComponentAdapter, "test.ComponentAnalyticsAdapter")

public:
    Brisko::Services::ServicesFoundation::ServiceProviderID GetAnalyticsServiceTypeID() const override
    {
        return Brisko::Services::ServicesFoundation::ServiceProviderID("Component");
    }
    void Analytics_Init(const Brisko::Services::ServicesFoundation::ServiceObjectRef&) override {}
    void Analytics_Update() override {}
    std::string Analytics_GetUserID() override { return {}; }
    bool Analytics_SendEvent(const std::string&, AnalyticEvent*) override
    {
        ++*m_pReceived;
        return true;
    }
    bool Analytics_SendTransactionEvent(
        const Brisko::Services::Analytics::AnalyticsTransactionEvents::TransactionEvent&) override
    {
        return true;
    }
    void Analytics_SetUserProperty(const std::string&, const std::string&) override {}
    void Analytics_Shutdown() override {}
    void Analytics_Upload() override {}

    // Points at a counter owned by the test, so the count can still be read once the component is
    // gone. It must be set before an event arrives, as Analytics_SendEvent writes through it.
    int* m_pReceived = nullptr;
};

// Offers the component for whatever service is asked for. The pointer does not own it: the
// component belongs to its scene object and may be destroyed while the hook lives on.
class ComponentAdapterHook final : public Brisko::Services::ServicesFoundation::IServiceProviderHook
{
public:
    explicit ComponentAdapterHook(ComponentAdapter& i_adapter) : m_pAdapter(&i_adapter) {}
    Brisko::Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        return Brisko::Services::ServicesFoundation::ServiceProviderID("Component");
    }
    bool DoesProviderOfferThisService(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        return true;
    }
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterInstance(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        // Wrapped as an engine object, the reference lets the manager notice that the component
        // was destroyed, which a plain pointer could not show.
        return Brisko::Services::ServicesFoundation::ServiceObjectRef::FromEngineObject(m_pAdapter);
    }
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterSettings(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override { return false; }

private:
    ComponentAdapter* m_pAdapter;
};

TEST_F(AnalyticsManagerTest, AnAdapterThatIsADestroyedComponentIsNoLongerCalled)
{
    test::ConsoleCapture capture(true);
    int received = 0;
    ComponentAdapter& component = engine::GameObject::Create("Adapter").AddComponent<ComponentAdapter>();
    component.m_pReceived = &received;
    auto recording = std::make_shared<RecordingAnalyticsService>();
    engine::GameObject& root = engine::GameObject::Create("Root");
    AnalyticsManager& manager = root.AddComponent<AnalyticsManager>();
    manager.m_analyticsServiceProviders = {std::make_shared<ComponentAdapterHook>(component),
                                           std::make_shared<RecordingAnalyticsHook>(recording)};
    Step();
    manager.SendEvent(std::make_shared<NamedEvent>("x"));
    Step();
    // The step after this completes the destruction, so y is handed over when the first adapter is
    // already gone. The counter stays at 1 from x, and the recording adapter gets both events: a
    // lost adapter does not stop the other.
    engine::Destroy(&component);
    Step();
    manager.SendEvent(std::make_shared<NamedEvent>("y"));
    Step();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(recording->SentEventNames(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(AnalyticsManagerTest, LaterAdapterWithEqualIdReplacesTheEarlierButBothWereInitialised)
{
    test::ConsoleCapture capture(true);
    auto first = std::make_shared<RecordingAnalyticsService>("Same");
    auto second = std::make_shared<RecordingAnalyticsService>("Same");
    engine::GameObject& root = engine::GameObject::Create("Root");
    AnalyticsManager& manager = root.AddComponent<AnalyticsManager>();
    // Both hooks answer with the id Same. Both adapters get Init, but one is kept per id, so the
    // second takes the place of the first, which then receives no events.
    manager.m_analyticsServiceProviders = {std::make_shared<RecordingAnalyticsHook>(first),
                                           std::make_shared<RecordingAnalyticsHook>(second)};
    Step();
    manager.SendEvent(std::make_shared<NamedEvent>("x"));
    Step();
    EXPECT_EQ(first->Calls("Init").size(), 1u);
    EXPECT_EQ(second->Calls("Init").size(), 1u);
    EXPECT_TRUE(first->SentEventNames().empty());
    EXPECT_EQ(second->SentEventNames(), std::vector<std::string>{"x"});
}

TEST_F(AnalyticsManagerTest, BlockedNamesAreQueuedButDroppedAtHandOver)
{
    test::ConsoleCapture capture(true);
    auto adapter = std::make_shared<RecordingAnalyticsService>();
    AnalyticsManager& manager = MakeManager(adapter);
    manager.BlockSendingOfEventType("x");
    // The name is checked when the event leaves the queue, not when it enters, so the count below
    // is 1. The step before unblocking lets this event be dropped while the block still holds; the
    // second x then passes.
    manager.SendEvent(std::make_shared<NamedEvent>("x"));
    EXPECT_EQ(manager.GetQueuedEventCount(), 1);
    Step();
    manager.UnblockSendingOfEventType("x");
    manager.SendEvent(std::make_shared<NamedEvent>("x"));
    Step();
    EXPECT_EQ(adapter->SentEventNames(), std::vector<std::string>{"x"});
}

TEST_F(AnalyticsManagerTest, EventsBeforeInitAreDroppedAndCallsDoNothing)
{
    test::ConsoleCapture capture(true);
    auto adapter = std::make_shared<RecordingAnalyticsService>();
    engine::GameObject& root = engine::GameObject::Create("Root");
    AnalyticsManager& manager = root.AddComponent<AnalyticsManager>();
    // Keeps the manager uninitialised through the frames below, so the three calls have no adapter
    // to reach. Without a record the session count answers -1.
    manager.m_bInitialiseImmediatelyOnScriptStart = false;
    manager.m_analyticsServiceProviders.push_back(std::make_shared<RecordingAnalyticsHook>(adapter));
    manager.SendEvent(std::make_shared<NamedEvent>("early"));
    manager.SetUserProperty("a", "b");
    manager.Upload();
    StepFrames(2);
    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_TRUE(adapter->m_calls.empty());
    EXPECT_EQ(manager.GetTotalSessionCount(), -1);
}

TEST_F(AnalyticsManagerTest, GetFindsTheSceneManagerAndCreatesOneOnlyWhenThereIsNone)
{
    test::ConsoleCapture capture(true);
    // With no manager in the scene Get builds one on its own object and initialises it within the
    // call, with no frame in between. Later calls return the same pointer.
    AnalyticsManager* created = AnalyticsManager::Get();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name(), AnalyticsManager::ANALYTICS_MANAGER_SINGLETON_GOBJ_NAME);
    EXPECT_TRUE(created->IsInitialised()) << "initialised on first get";
    EXPECT_EQ(AnalyticsManager::Get(), created);

    // A second manager stays inert: one writer, one count per launch.
    engine::GameObject& other = engine::GameObject::Create("Other");
    AnalyticsManager& second = other.AddComponent<AnalyticsManager>();
    Step();
    EXPECT_FALSE(second.IsInitialised());
    EXPECT_EQ(AnalyticsManager::Get(), created);
    EXPECT_TRUE(capture.Contains("A second analytics manager"));
}

TEST_F(AnalyticsManagerTest, WithoutSaverEveryRecordSaveLogsThePanicAndTheManagerStillWorks)
{
    test::ConsoleCapture capture(true);
    auto adapter = std::make_shared<RecordingAnalyticsService>();
    // MakeManager sets no saver, so the launch is counted in memory, giving a total of 1, while
    // the record file never appears. Sending does not depend on saving, and the event still
    // arrives.
    AnalyticsManager& manager = MakeManager(adapter);
    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_TRUE(capture.Contains("ISaverAndLoader is not set! This manager cannot operate!"));
    EXPECT_EQ(manager.GetTotalSessionCount(), 1);
    EXPECT_FALSE(engine::Files::Exists(DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath()));
    manager.SendEvent(std::make_shared<NamedEvent>("x"));
    Step();
    EXPECT_EQ(adapter->SentEventNames().size(), 1u);
}

TEST(AnalyticsManagerLife, ForegroundStretchesAddUpAtThePauseThatEndsThem)
{
    test::ConsoleCapture capture(true);
    AnalyticsWorld world;
    world.Launch();
    auto& runner = world.Runner();
    runner.StepSeconds(50.0f, 0.5f);
    runner.Pause();
    const int afterFirst = world.Manager().GetGeneralAnalyticsData()->totalGameTime;
    EXPECT_NEAR(afterFirst, 50, 1);
    // The clock moves on by 100 seconds before play resumes, and the new stretch starts at the
    // resume. Were the time away counted, the difference below would be about 120 instead of 20.
    runner.Resume(100.0);
    runner.StepSeconds(20.0f, 0.5f);
    runner.Pause();
    runner.Pause(); // a second pause without a resume adds nothing
    const int afterSecond = world.Manager().GetGeneralAnalyticsData()->totalGameTime;
    EXPECT_NEAR(afterSecond - afterFirst, 20, 1) << "the 100 s away are not counted";
    world.QuitAndClose();
    world.Launch(engine::FakeDeviceClock::DefaultStart().AddDays(1));
    EXPECT_EQ(world.Manager().GetGeneralAnalyticsData()->totalGameTime, afterSecond)
        << "saved; quit after a pause adds nothing";
}

TEST(AnalyticsManagerLife, AStretchBeyondThe32BitRangeSaturatesTheTotal)
{
    test::ConsoleCapture capture(true);
    AnalyticsWorld world;
    world.Launch();
    auto& runner = world.Runner();
    runner.StepSeconds(10.0f, 0.5f);
    // 3.0e9 seconds is more than INT32_MAX, 2147483647, so the stretch by itself does not fit the
    // total and has to be clamped before it is added.
    runner.deviceClock().AdvanceSeconds(3.0e9); // the device clock jumps a century ahead
    runner.Pause();
    EXPECT_EQ(world.Manager().GetGeneralAnalyticsData()->totalGameTime, INT32_MAX);
    runner.Resume();
    // Ten more seconds on a full total would overflow a plain signed addition.
    runner.StepSeconds(10.0f, 0.5f);
    runner.Pause();
    EXPECT_EQ(world.Manager().GetGeneralAnalyticsData()->totalGameTime, INT32_MAX) << "the sum saturates too";
}

TEST(AnalyticsManagerLife, SavesEverySixtyUnscaledSecondsAndOnPause)
{
    test::ConsoleCapture capture(true);
    AnalyticsWorld world;
    world.Launch();
    const std::string record = DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath();
    const std::string store = DefaultAnalyticsManagerSaverAndLoader::MeasureSetStorePath();
    ASSERT_TRUE(engine::Files::Exists(record)) << "saved right after the launch is counted";
    EXPECT_FALSE(engine::Files::Exists(store)) << "the store waits for the timer";
    // With a time scale of 0 a timer on scaled time would stand still. 59 seconds are not enough
    // for the store; 59 + 1.5 = 60.5 pass the limit of 60.
    engine::Time::SetTimeScale(0.0f);
    world.Runner().StepSeconds(59.0f, 0.5f);
    EXPECT_FALSE(engine::Files::Exists(store));
    world.Runner().StepSeconds(1.5f, 0.5f);
    EXPECT_TRUE(engine::Files::Exists(store));
}

TEST(AnalyticsManagerLife, RecordIsReloadedOnTheNextLaunchAndADamagedOneIsReplaced)
{
    test::ConsoleCapture capture(true);
    AnalyticsWorld world;
    world.Launch();
    EXPECT_EQ(world.Manager().GetTotalSessionCount(), 1);
    const auto firstDay = world.Manager().GetGeneralAnalyticsData()->firstDayPlayed;
    bool bSuccess = false;
    const engine::TimeSpan sinceStart =
        world.Manager().GetFirstDayPlayedUTC(bSuccess) - engine::FakeDeviceClock::DefaultStart();
    EXPECT_LT(std::abs(sinceStart.TotalSeconds()), 1.0) << "made during the first frame";
    EXPECT_TRUE(bSuccess);
    world.QuitAndClose();

    // Two hours later is within the 24 hours of the day mark, so sessionsToday grows to 2 along
    // with the total, and the first day stays.
    world.Launch(engine::FakeDeviceClock::DefaultStart().AddHours(2));
    EXPECT_EQ(world.Manager().GetTotalSessionCount(), 2);
    EXPECT_EQ(world.Manager().GetGeneralAnalyticsData()->sessionsToday, 2);
    EXPECT_EQ(world.Manager().GetGeneralAnalyticsData()->firstDayPlayed, firstDay);
    world.QuitAndClose();

    const std::string record = DefaultAnalyticsManagerSaverAndLoader::AnalyticsDataPath();
    // The file is damaged while the world is closed, so no running manager can overwrite it before
    // the next launch reads it.
    ASSERT_TRUE(engine::Files::WriteAllText(record, "not a record"));
    // Cleared so that the message checked below must come from the launch that meets the damaged
    // file.
    capture.Clear();
    world.Launch(engine::FakeDeviceClock::DefaultStart().AddHours(3));
    EXPECT_TRUE(world.Manager().IsInitialised());
    EXPECT_EQ(world.Manager().GetTotalSessionCount(), 1) << "a fresh record";
    EXPECT_TRUE(capture.Contains("Error during de-serialization"));
    world.QuitAndClose();

    // A count of 2 needs the fresh record of the launch before to be on disk; had the damaged text
    // stayed, this launch would count 1 again.
    world.Launch(engine::FakeDeviceClock::DefaultStart().AddHours(4));
    EXPECT_EQ(world.Manager().GetTotalSessionCount(), 2) << "the replacement was written";
}
} // namespace
