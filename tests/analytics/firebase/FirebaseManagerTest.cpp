/*
 * Checks how FirebaseManager starts the kit and passes the result on to its subscribers. The tests
 * follow one path: add a manager, subscribe, run a frame in which Start creates the app and opens
 * the dependency check, let the fake answer, and run another frame that delivers the status. Each
 * test varies one step of that path, such as the answer, the subscriber, the moment of starting or
 * the number of managers.
 */
#include "analytics/firebase/FirebaseManager.h"

#include "tests/analytics/firebase/FirebaseKitsFixture.h"

using Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseManager;
using Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseStartupStatus;
using Brisko::ServiceProviders::TavrikAdaptersFirebase::QuellmoorFirebaseManager;
using engine::kits::firebase::DependencyStatus;

namespace
{
class FirebaseManagerTest : public test::FirebaseKitsFixture
{
};
} // namespace

TEST_F(FirebaseManagerTest, StartsTheKitOnceAndTellsSubscribersOnTheMainThread)
{
    FirebaseManager& manager = AddManager();
    test::RecordingFirebaseSubscriber first;
    test::RecordingFirebaseSubscriber second;
    manager.Subscribe(&first);
    manager.Subscribe(&second);
    EXPECT_EQ(FirebaseManager::Instance(), &manager);

    // Start runs in this frame. It creates the app and leaves one check open, so the startup
    // status stays at initialising until the fake answers.
    Step();
    EXPECT_EQ(m_core->AppsCreated(), 1);
    EXPECT_EQ(m_core->LastLogLevel(), engine::kits::firebase::LogLevel::Debug);
    EXPECT_EQ(m_core->OpenDependencyChecks(), 1);
    EXPECT_EQ(manager.GetStartupStatus(), FirebaseStartupStatus::FSS_INITIALIZING_FIREBASE);

    m_core->AnswerDependencyCheck(DependencyStatus::Available);
    EXPECT_TRUE(first.m_told.empty()) << "the answer waits for the main thread";
    Step();
    EXPECT_EQ(first.m_told, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_EQ(second.m_told, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_TRUE(manager.IsFirebaseReady());
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetStartupStatus(), FirebaseStartupStatus::FSS_DONE);

    test::RecordingFirebaseSubscriber late;
    // The status is known by now, so Subscribe itself has to deliver it. No Step stands between
    // this call and the check below.
    manager.Subscribe(&late);
    EXPECT_EQ(late.m_told, std::vector<DependencyStatus>{DependencyStatus::Available}) << "late subscribers at once";
    // The extra frames would expose a manager that repeats its check or tells its subscribers
    // twice.
    StepFrames(3);
    EXPECT_EQ(m_core->DependencyChecks(), 1);
    EXPECT_EQ(first.m_told.size(), 1u);
}

TEST_F(FirebaseManagerTest, FailuresReachSubscribersWithTheirStatus)
{
    FirebaseManager& manager = AddManager();
    test::RecordingFirebaseSubscriber subscriber;
    manager.Subscribe(&subscriber);
    AnswerDependencies(DependencyStatus::UnavailableUpdating);

    EXPECT_EQ(subscriber.m_told, std::vector<DependencyStatus>{DependencyStatus::UnavailableUpdating});
    EXPECT_FALSE(manager.IsFirebaseReady());
    // Initialised means that startup has ended, not that Firebase can be used: after this answer
    // IsInitialized is true while IsFirebaseReady is false.
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetStartupStatus(), FirebaseStartupStatus::FSS_DONE);
    EXPECT_EQ(manager.GetErrorString(), "Could not resolve all Firebase dependencies: UnavailableUpdating");
    const std::vector<std::string> errors = m_console.Lines(engine::ELogType::Error);
    // Both lines carry the same error text, the second behind the manager's own prefix. The count
    // is asserted because the lines below index into the vector.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Could not resolve all Firebase dependencies: UnavailableUpdating"), std::string::npos);
    EXPECT_NE(errors[1].find("FirebaseManager Initialization Error: Could not resolve"), std::string::npos);
}

TEST_F(FirebaseManagerTest, AFailedCheckIsAnUnusableKit)
{
    FirebaseManager& manager = AddManager();
    test::RecordingFirebaseSubscriber subscriber;
    manager.Subscribe(&subscriber);
    Step();
    // The check itself fails instead of returning a status, so the manager has to supply one for
    // its subscribers, which is UnavailableOther.
    m_core->FailDependencyCheck("no play services");
    Step();
    EXPECT_EQ(subscriber.m_told, std::vector<DependencyStatus>{DependencyStatus::UnavailableOther});
}

TEST_F(FirebaseManagerTest, ASubscriberThatThrowsDoesNotStopTheOthers)
{
    FirebaseManager& manager = AddManager();
    test::RecordingFirebaseSubscriber broken;
    broken.m_bThrow = true;
    test::RecordingFirebaseSubscriber after;
    // The broken one goes in first, so that with delivery in subscription order an escaping
    // exception would leave the second untold.
    manager.Subscribe(&broken);
    manager.Subscribe(&after);
    AnswerDependencies(DependencyStatus::Available);

    EXPECT_EQ(after.m_told, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_TRUE(m_console.Contains("subscriber broke"));
}

TEST_F(FirebaseManagerTest, UnsubscribedSubscribersAreNotTold)
{
    FirebaseManager& manager = AddManager();
    test::RecordingFirebaseSubscriber gone;
    manager.Subscribe(&gone);
    manager.Unsubscribe(&gone);
    AnswerDependencies(DependencyStatus::Available);
    EXPECT_TRUE(gone.m_told.empty());
}

TEST_F(FirebaseManagerTest, DeferredManagerWaitsForItsStartAndTakesTheOptions)
{
    engine::GameObject& object = engine::GameObject::Create("Deferred", nullptr);
    // The object stays inactive while the component is added, so that InitializeOnStart is already
    // false when the manager gets its chance to start.
    object.SetActive(false);
    auto& manager = object.AddComponent<FirebaseManager>();
    manager.InitializeOnStart = false;
    object.SetActive(true);
    test::RecordingFirebaseSubscriber subscriber;
    manager.Subscribe(&subscriber);
    StepFrames(3);
    EXPECT_EQ(m_core->AppsCreated(), 0);
    EXPECT_TRUE(subscriber.m_told.empty());

    // This call reaches the kit at once: the options can be read back and the check answered
    // without a Step in between. Only the delivery to subscribers waits for a frame.
    manager.StartDeferredInitialization(engine::kits::firebase::AppOptions{"app-id", "project"});
    ASSERT_TRUE(m_core->LastAppOptions().has_value());
    EXPECT_EQ(m_core->LastAppOptions()->m_sAppId, "app-id");
    m_core->AnswerDependencyCheck(DependencyStatus::Available);
    Step();
    EXPECT_EQ(subscriber.m_told.size(), 1u);
}

TEST_F(FirebaseManagerTest, TheSecondManagerHasItsOwnInstanceAndSubscribers)
{
    FirebaseManager& manager = AddManager();
    auto& second = m_root.AddComponent<QuellmoorFirebaseManager>();
    test::RecordingFirebaseSubscriber subscriber;
    manager.Subscribe(&subscriber);
    EXPECT_EQ(QuellmoorFirebaseManager::Instance(), &second);
    EXPECT_EQ(FirebaseManager::Instance(), &manager);

    // A single answer is enough for both managers, although each of them created its own app.
    AnswerDependencies(DependencyStatus::Available);
    EXPECT_EQ(m_core->AppsCreated(), 2) << "each manager starts the kit";
    // The subscriber registered with the first manager only, so a count of two would mean that the
    // managers share their subscriber lists.
    EXPECT_EQ(subscriber.m_told.size(), 1u);
    EXPECT_TRUE(second.IsFirebaseReady());
}
