/*
 * Tests the social gaming manager from its start in the scene to its destruction. The manager
 * registers itself with each platform, initialises the platforms, logs in where that is wanted on
 * boot, and passes results on to its own observers without the result code. Recording platforms
 * keep a journal of the calls they receive, and tests fire results by calling their Report
 * methods. The collection that platforms use to notify listeners is tested by itself as well,
 * above all for listeners that disappear during a notification.
 */
#include "platform/social/NativeSocialGamingPlatformManager.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"
#include "tests/platform/social/SocialTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace socialtest;
using Manager = Social::NativeSocialGamingPlatformManager;

// Records the manager's results as "Login:<source>:<success>"; may act on each one.
class RecordingObserver : public Social::INativeSocialGamingPlatformManagerListener
{
public:
    explicit RecordingObserver(std::string i_id) : m_id(std::move(i_id)) {}

    std::string GetID() override { return m_id; }
    void SocialGamingPlatform_OnLoginReturned(const Foundation::ServiceProviderID& i_sourceID, bool i_bSuccess) override
    {
        Record("Login", i_sourceID, i_bSuccess);
    }
    void SocialGamingPlatform_OnLogoutReturned(const Foundation::ServiceProviderID& i_sourceID,
                                               bool i_bSuccess) override
    {
        Record("Logout", i_sourceID, i_bSuccess);
    }

    std::string m_id;
    std::vector<std::string> m_results;
    std::function<void()> m_onResult;

private:
    // Stores the result before running the callback, so a result is kept even when the callback
    // changes the manager's observers.
    void Record(const std::string& i_op, const Foundation::ServiceProviderID& i_sourceID, bool i_bSuccess)
    {
        m_results.push_back(i_op + ":" + i_sourceID.GetIDValue() + ":" + (i_bSuccess ? "true" : "false"));
        if (m_onResult)
        {
            m_onResult();
        }
    }
};

class NativeSocialGamingPlatformManagerTest : public test::EngineFixture
{
protected:
    // The hook names differ from the adapter ids: the walk finds each hook's own adapter.
    std::shared_ptr<RecordingPlatform> m_bootLogin = std::make_shared<RecordingPlatform>("Engine.Social", true);
    // Made without the flag that m_bootLogin gets, so no login is expected of it during boot.
    std::shared_ptr<RecordingPlatform> m_other = std::make_shared<RecordingPlatform>("Other.Social");

    // Creates the manager but starts nothing: the providers are set after the component is added
    // and are read at the first Step or Init. Tests use this gap to register observers or prepare
    // a platform.
    Manager& Place(bool i_bStartItself = true)
    {
        auto& manager = engine::GameObject::Create("Social").AddComponent<Manager>();
        manager.InitialiseImmediatelyOnScriptStart = i_bStartItself;
        manager.NativeSocialGamingPlatformProviders = {SocialHook("Engine", m_bootLogin), SocialHook("Other", m_other)};
        return manager;
    }
};

// The journals fix the order of calls. Listening comes before Init so that no early result is
// lost, and the boot login comes before OnAppBootStart.
TEST_F(NativeSocialGamingPlatformManagerTest, StartsItselfListeningBeforeInitAndLogsInOnBootBeforeBootStart)
{
    Manager& manager = Place();
    // The instance can be reached as soon as the component is added, before it is initialised.
    EXPECT_EQ(Manager::Get(), &manager);
    EXPECT_FALSE(manager.IsInitialised());

    Step();

    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_EQ(m_bootLogin->m_journal, (std::vector<std::string>{"RegisterListener:NativeSocialGamingPlatformManager",
                                                                "Init:Engine", "LogIn", "OnAppBootStart"}));
    EXPECT_EQ(m_other->m_journal, (std::vector<std::string>{"RegisterListener:NativeSocialGamingPlatformManager",
                                                            "Init:Other", "OnAppBootStart"}));
    EXPECT_EQ(manager.GetPrimarySocialGamingPlatform(), m_bootLogin.get());
}

TEST_F(NativeSocialGamingPlatformManagerTest, WithoutTheStartToggleWaitsForInitWhichRunsOnce)
{
    Manager& manager = Place(false);
    // Two frames pass to show that the manager neither starts by itself nor processes its
    // platforms before Init.
    StepFrames(2);
    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_TRUE(m_bootLogin->m_journal.empty());
    EXPECT_TRUE(m_bootLogin->m_processed.empty()) << "no processing before Init";

    manager.Init(nullptr);
    auto late = std::make_shared<RecordingPlatform>("Late");
    // Added after the first Init. The second Init has to return early, so this provider is never
    // touched and the registry still holds two adapters.
    manager.NativeSocialGamingPlatformProviders.push_back(SocialHook("Late", late));
    manager.Init(nullptr);

    EXPECT_TRUE(manager.IsInitialised());
    EXPECT_TRUE(late->m_journal.empty());
    EXPECT_EQ(manager.GetAggregator()->GetServices().GetRegistry().GetAdapterMap().Size(), 2U);
}

TEST_F(NativeSocialGamingPlatformManagerTest, APlatformInitialisedBeforehandIsNeitherInitialisedNorLoggedInNorPrimary)
{
    m_bootLogin->m_bInitialised = true;
    Manager& manager = Place();
    Step();

    // The manager still listens to such a platform and reports the boot start to it; only Init and
    // the login are left out.
    EXPECT_EQ(m_bootLogin->m_journal,
              (std::vector<std::string>{"RegisterListener:NativeSocialGamingPlatformManager", "OnAppBootStart"}));
    // The primary is the first platform that the manager itself initialised, which here is the
    // second in the list.
    EXPECT_EQ(manager.GetPrimarySocialGamingPlatform(), m_other.get());

    // The automatic choice isn't binding: the platform passed over before can still be selected by
    // its ID.
    EXPECT_TRUE(manager.SelectPrimarySocialGamingPlatform(Foundation::ServiceProviderID("Engine.Social")));
    EXPECT_EQ(manager.GetPrimarySocialGamingPlatform(), m_bootLogin.get());
    EXPECT_FALSE(manager.SelectPrimarySocialGamingPlatform(Foundation::ServiceProviderID("Unknown")));
    // A failed selection keeps the previous primary instead of clearing it.
    EXPECT_EQ(manager.GetPrimarySocialGamingPlatform(), m_bootLogin.get());
}

TEST_F(NativeSocialGamingPlatformManagerTest, SingleOperationsGoToThePrimaryOnly)
{
    Manager& manager = Place();
    Step();
    // Drops the boot entries, so that only the calls made below are compared.
    m_bootLogin->m_journal.clear();
    // Only the primary is made busy, so the answer of IsBusy must come from it.
    m_bootLogin->m_bBusy = true;

    manager.LogIn();
    manager.LogOut();
    m_bootLogin->ReportLogin(true);

    EXPECT_EQ(m_bootLogin->m_journal, (std::vector<std::string>{"LogIn", "LogOut"}));
    // The three entries are those of the boot: RegisterListener, Init and OnAppBootStart. A fourth
    // would mean that a login or logout had gone to this platform too.
    EXPECT_EQ(m_other->m_journal.size(), 3U) << "the other platform was asked nothing";
    EXPECT_TRUE(manager.IsLoggedIn());
    EXPECT_TRUE(manager.IsBusy());
    EXPECT_EQ(manager.GetLoggedInLocalUsername(), "Player");
}

TEST_F(NativeSocialGamingPlatformManagerTest, WithoutAPlatformOperationsDoNothingAndAnswerFalseOrNone)
{
    auto& manager = engine::GameObject::Create("Social").AddComponent<Manager>();
    EXPECT_FALSE(manager.SelectPrimarySocialGamingPlatform(Foundation::ServiceProviderID("Engine.Social")))
        << "before Init";
    // On the device the only hook, an editor-only one, is dropped.
    manager.NativeSocialGamingPlatformProviders = {SocialHook("Engine", m_bootLogin, true)};
    Step();

    // Having no usable platform still counts as initialised, so the calls below are answered after
    // Init and not before it.
    EXPECT_TRUE(manager.IsInitialised());
    manager.LogIn();
    manager.LogOut();
    EXPECT_EQ(manager.GetPrimarySocialGamingPlatform(), nullptr);
    EXPECT_FALSE(manager.IsLoggedIn());
    EXPECT_FALSE(manager.IsBusy());
    // An absent name is nullopt, which a caller can tell apart from an empty name.
    EXPECT_EQ(manager.GetLoggedInLocalUsername(), std::nullopt);
    EXPECT_TRUE(m_bootLogin->m_journal.empty());
}

TEST_F(NativeSocialGamingPlatformManagerTest, ALoginReportedDuringInitReachesTheObservers)
{
    m_bootLogin->m_bReportLoginDuringInit = true;
    Manager& manager = Place();
    RecordingObserver observer("Observer");
    // Registered before the Step that runs Init, since the platform reports its login from within
    // Init.
    manager.RegisterListener(&observer);

    Step();

    EXPECT_EQ(observer.m_results, std::vector<std::string>{"Login:Engine.Social:true"});
    EXPECT_TRUE(manager.IsLoggedIn());
}

// Observers are stored by ID: a second one with the same ID takes the place of the first.
TEST_F(NativeSocialGamingPlatformManagerTest, ResultsReachEachObserverOnceWithoutTheResultCode)
{
    Manager& manager = Place();
    RecordingObserver first("Observer");
    RecordingObserver replacement("Observer");
    RecordingObserver other("Other");
    manager.RegisterListener(&first);
    manager.RegisterListener(&replacement);
    manager.RegisterListener(&other);
    Step();

    m_bootLogin->ReportLogin(false);
    // Comes from the platform that isn't primary. Results are passed on from all platforms, with
    // the source ID telling them apart.
    m_other->ReportLogout();
    manager.UnregisterListener(&other);
    m_bootLogin->ReportLogin(true);

    EXPECT_TRUE(first.m_results.empty());
    EXPECT_EQ(replacement.m_results, (std::vector<std::string>{"Login:Engine.Social:false", "Logout:Other.Social:true",
                                                               "Login:Engine.Social:true"}));
    // Only two results, because the observer was removed before the last login was reported.
    EXPECT_EQ(other.m_results, (std::vector<std::string>{"Login:Engine.Social:false", "Logout:Other.Social:true"}));
}

TEST_F(NativeSocialGamingPlatformManagerTest, ObserversMayChangeTheStoreDuringANotification)
{
    Manager& manager = Place();
    RecordingObserver first("First");
    auto second = std::make_unique<RecordingObserver>("Second");
    RecordingObserver late("Late");
    // Removes and frees the second observer while the manager is in the middle of notifying, and
    // adds another. The check on second makes this happen once, although the callback runs for
    // both logins.
    first.m_onResult = [&]
    {
        if (second)
        {
            manager.UnregisterListener(second.get());
            second.reset();
            manager.RegisterListener(&late);
        }
    };
    manager.RegisterListener(&first);
    manager.RegisterListener(second.get());
    Step();

    m_bootLogin->ReportLogin(true);
    m_bootLogin->ReportLogin(true);

    EXPECT_EQ(first.m_results.size(), 2U);
    // Tests only that the late observer hears something. Whether it already gets the result during
    // which it was added is left open; the second login reaches it in either case.
    EXPECT_FALSE(late.m_results.empty());
}

// A platform observer that unregisters another one, which is then destroyed, during a result.
class UnregisteringPlatformObserver : public Social::ISocialGamingPlatformListener
{
public:
    UnregisteringPlatformObserver(std::string i_id, Social::SocialGamingPlatformListenerCollection& i_store)
        : m_id(std::move(i_id)), m_store(i_store)
    {
    }
    std::string GetID() override { return m_id; }
    // Unregisters the victim before freeing it, since the store works with raw pointers. m_victim
    // is then cleared, so a later login doesn't go through the freed observer.
    void SocialGamingPlatform_OnLoginReturned(const Foundation::ServiceProviderID&, bool,
                                              Social::ESocialGamingPlatformOpResult i_eResult) override
    {
        m_results.push_back(i_eResult);
        if (m_victim)
        {
            m_store.UnregisterListener(m_victim->get());
            m_victim->reset();
            m_victim = nullptr;
        }
    }
    void SocialGamingPlatform_OnLogoutReturned(const Foundation::ServiceProviderID&, bool,
                                               Social::ESocialGamingPlatformOpResult i_eResult) override
    {
        m_results.push_back(i_eResult);
    }

    std::string m_id;
    Social::SocialGamingPlatformListenerCollection& m_store;
    // Points to the test's own unique_ptr, so that the reset made here can be seen in the test
    // afterwards.
    std::unique_ptr<UnregisteringPlatformObserver>* m_victim = nullptr;
    std::vector<Social::ESocialGamingPlatformOpResult> m_results;
};

TEST(SocialGamingPlatformListenerCollectionTest, PassesTheResultCodeAndSurvivesAnObserverRemovedDuringTheWalk)
{
    Social::SocialGamingPlatformListenerCollection store;
    EXPECT_EQ(store.GetID(), "SocialGamingPlatformListenerCollection");
    store.NotifyAll_LoginReturned(Foundation::ServiceProviderID("P"), true,
                                  Social::ESocialGamingPlatformOpResult::OK); // no observers: nothing
    UnregisteringPlatformObserver first("First", store);
    auto second = std::make_unique<UnregisteringPlatformObserver>("Second", store);
    first.m_victim = &second;
    store.RegisterListener(&first);
    store.RegisterListener(second.get());
    // A null listener is ignored, so the notifications below don't run into it.
    store.RegisterListener(nullptr);

    store.NotifyAll_LoginReturned(Foundation::ServiceProviderID("P"), false,
                                  Social::ESocialGamingPlatformOpResult::ErrorPlatformIsNotInitialised);
    // Sent after the removal, to show that the store still works and still reaches the remaining
    // observer.
    store.NotifyAll_LogoutReturned(Foundation::ServiceProviderID("P"), true, Social::ESocialGamingPlatformOpResult::OK);

    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(first.m_results, (std::vector<Social::ESocialGamingPlatformOpResult>{
                                   Social::ESocialGamingPlatformOpResult::ErrorPlatformIsNotInitialised,
                                   Social::ESocialGamingPlatformOpResult::OK}));
}

TEST_F(NativeSocialGamingPlatformManagerTest, ProcessesEveryPlatformWithUnscaledTimeAndLetsGoWhenDestroyed)
{
    Manager& manager = Place();
    Step();
    // At scale 0 the scaled frame time would be 0, so the 0.25 recorded below can only be unscaled
    // time.
    engine::Time::SetTimeScale(0.0f);
    // Drops the entries of earlier frames, so that exactly one remains for the Step that follows.
    m_bootLogin->m_processed.clear();
    m_other->m_processed.clear();
    Step(0.25f);
    // The scale is global, so it is put back before the checks, where a failing ASSERT would leave
    // the test early.
    engine::Time::SetTimeScale(1.0f);

    ASSERT_EQ(m_bootLogin->m_processed.size(), 1U);
    EXPECT_FLOAT_EQ(m_bootLogin->m_processed[0], 0.25f);
    EXPECT_EQ(m_other->m_processed.size(), 1U);

    engine::Destroy(manager.gameObject());
    // Lets a frame pass after Destroy, before checking that the manager has taken itself off both
    // platforms.
    Step();
    EXPECT_TRUE(m_bootLogin->m_listenerIDs.empty());
    EXPECT_TRUE(m_other->m_listenerIDs.empty());
    m_bootLogin->ReportLogin(true); // reaches no destroyed manager
}
} // namespace
