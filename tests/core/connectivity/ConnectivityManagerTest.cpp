/*
 * Checks the connectivity manager through its static queries, the way callers reach it, and
 * through listeners that record refresh results. A manager is created as a component, must be
 * initialised before it accepts resources, and then steps and queries the registered ones by id.
 * Refresh results travel from a resource to the manager and on to its listeners. The enum based
 * manager adds a mapping between enum values and text ids on top of this. Most tests use fake
 * resources, whose answers are immediate and can be switched.
 */
#include "core/connectivity/ConnectivityManager.h"

#include "ConnectivityTestSupport.h"
#include "core/connectivity/ConnectivityUtils.h"
#include "core/connectivity/GenericConnectivityManager.h"
#include "core/connectivity/InternetConnResource.h"
#include "core/connectivity/NTPTimeProviderResource.h"
#include "core/connectivity/QuellmoorConnectivityManager.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Brisko::Services::Connectivity::ConnectivityManager;
using Brisko::Services::Connectivity::EConnState;
using Brisko::Services::Connectivity::EInternetState;
using Brisko::Services::Connectivity::GenericConnectivityManager;
using Brisko::Services::Connectivity::IConnectivityManagerListener;
using Brisko::Services::Connectivity::IGenericConnectivityManagerListener;
using Brisko::Toolbox::BasicConnectivity::ConnectivityUtils;
using connectivity_test::FakeResource;
using engine::net::ENetworkReachability;
using engine::net::Reachability;
using Quellmoor::Services::Connectivity::QuellmoorConnectivityManager;

// None stands for no resource: it is the answer for a text id without a mapping, and queries about
// it behave as for an unknown resource.
enum class EDemoResource
{
    None,
    Store,
    Cloud,
};

// Adds only the component registration, giving the template a concrete type that a game object can
// hold.
class DemoConnectivityManager : public GenericConnectivityManager<EDemoResource>
{
    ENGINE_COMPONENT(DemoConnectivityManager, "Tests.DemoConnectivityManager")
};

using Refreshes = std::vector<std::pair<std::string, bool>>;

// Records a notice and then runs an optional callback, which lets a test change the listener list
// from inside a notification.
class RecordingManagerListener : public IConnectivityManagerListener
{
public:
    explicit RecordingManagerListener(std::string i_id) : m_sID(std::move(i_id)) {}
    std::string GetID() const override { return m_sID; }
    void OnConnectableResourceRefreshReturned(const std::string& i_resourceID, bool i_bConnected) override
    {
        m_refreshes.emplace_back(i_resourceID, i_bConnected);
        // Calling an empty std::function throws, so the callback is tested first. The notice is
        // already stored by then, whatever the callback does.
        if (m_onNotice)
        {
            m_onNotice();
        }
    }

    // The id decides identity in the manager: registering a second listener with the same id takes
    // the place of the first.
    std::string m_sID;
    Refreshes m_refreshes;
    std::function<void()> m_onNotice;
};

class RecordingTypedListener : public IGenericConnectivityManagerListener<EDemoResource>
{
public:
    std::string GetID() const override { return "Typed"; }
    void OnConnectableResourceRefreshReturned(EDemoResource i_resource, bool i_bConnected) override
    {
        m_refreshes.emplace_back(i_resource, i_bConnected);
    }

    std::vector<std::pair<EDemoResource, bool>> m_refreshes;
};

class ConnectivityManagerTest : public connectivity_test::ConnectivityFixture
{
protected:
    // The default argument gives the plain manager. The game object holds the component, so
    // callers get a reference and must call Init themselves when the test needs it.
    template <typename TManager = ConnectivityManager>
    TManager& MakeManager()
    {
        return engine::GameObject::Create("Connectivity").AddComponent<TManager>();
    }
};

TEST_F(ConnectivityManagerTest, AnswersNeutrallyWithoutAnInstanceAndBeforeInit)
{
    // Run twice, first with no manager at all and then with one that was never initialised; both
    // must give the same answers.
    auto expectNeutral = []
    {
        EXPECT_EQ(ConnectivityManager::GetInternetConnState(), EInternetState::Unknown);
        // True because Unknown is the state reported here, so the comparison itself still works
        // without a manager.
        EXPECT_TRUE(ConnectivityManager::IsInternetConnState(EInternetState::Unknown));
        EXPECT_FALSE(ConnectivityManager::CanAccessInternet());
        EXPECT_FALSE(ConnectivityManager::CanAccessTimeServer());
        EXPECT_FALSE(ConnectivityManager::CanAccessInternetAndTimeServer());
        EXPECT_FALSE(ConnectivityManager::CanAccess("Fake"));
        EXPECT_FALSE(ConnectivityManager::CanAccess(std::vector<std::string>{"Fake"}));
        EXPECT_EQ(ConnectivityManager::GetConnStateForResource("Fake"), EConnState::Unknown);
        EXPECT_FALSE(ConnectivityManager::IsResourceConnState("Fake", EConnState::Connected));
        // Returns nothing to check; it must simply come back, and on the second run the fake's
        // refresh counter has to stay at zero.
        ConnectivityManager::RefreshResourceConn("Fake");
    };
    expectNeutral();
    // Checked after the queries, which shows that asking does not create a manager.
    EXPECT_EQ(ConnectivityManager::Get(), nullptr);

    ConnectivityManager& manager = MakeManager();
    EXPECT_EQ(ConnectivityManager::Get(), &manager);
    EXPECT_EQ(manager.GetID(), "ConnectivityManager");
    // The fake claims to be connected, so a registration that took effect before Init would turn
    // the CanAccess checks true.
    auto fake = std::make_shared<FakeResource>(&manager, "Fake", true);
    manager.RegisterConnectableResource(fake);
    StepFrames(3);
    EXPECT_FALSE(manager.IsInitialised());
    expectNeutral();
    EXPECT_TRUE(fake->m_steps.empty()) << "nothing is stepped before Init";
    EXPECT_EQ(fake->m_iRefreshes, 0);
}

TEST_F(ConnectivityManagerTest, InternetStateFollowsTheDefaultResourcesWhichAreNotRegistered)
{
    ConnectivityManager& manager = MakeManager();
    manager.Init(nullptr, false);
    ASSERT_TRUE(manager.IsInitialised());
    ASSERT_NE(manager.GetDefaultInternetConnResource(), nullptr);
    ASSERT_NE(manager.GetDefaultNTPTimeProviderResource(), nullptr);

    // The live reachability is LAN after the fixture's reset and no network time exists yet, hence
    // internet without a time server.
    EXPECT_EQ(ConnectivityManager::GetInternetConnState(), EInternetState::InternetButNoTimeServer);
    EXPECT_TRUE(ConnectivityManager::CanAccessInternet());
    EXPECT_FALSE(ConnectivityManager::CanAccessTimeServer());
    EXPECT_FALSE(ConnectivityManager::CanAccess("InternetConnection")) << "the defaults are not in the map";
    EXPECT_EQ(ConnectivityManager::GetConnStateForResource("InternetConnection"), EConnState::Unknown);

    // No frame runs between this change and the queries, so the state has to be read live and
    // without the 1.5 s wait.
    Reachability::SetInternetReachability(ENetworkReachability::NotReachable);
    EXPECT_EQ(ConnectivityManager::GetInternetConnState(), EInternetState::Offline);
    EXPECT_FALSE(ConnectivityManager::CanAccessInternet());

    Reachability::SetInternetReachability(ENetworkReachability::ReachableViaCarrierDataNetwork);
    // Comes after the network is back, since network time does not stay valid without it.
    MakeValidNetworkTime();
    EXPECT_EQ(ConnectivityManager::GetInternetConnState(), EInternetState::InternetAndTimeServer);
    EXPECT_TRUE(ConnectivityManager::CanAccessTimeServer());
    EXPECT_TRUE(ConnectivityManager::CanAccessInternetAndTimeServer());

    // Once registered, the default resources answer under their own ids like other resources.
    manager.RegisterConnectableResource(manager.GetDefaultInternetConnResource());
    manager.RegisterConnectableResource(manager.GetDefaultNTPTimeProviderResource());
    EXPECT_TRUE(ConnectivityManager::CanAccess(std::vector<std::string>{"InternetConnection", "NTPTimeProvider"}));
    EXPECT_TRUE(ConnectivityManager::IsResourceConnState("NTPTimeProvider", EConnState::Connected));
}

TEST_F(ConnectivityManagerTest, QueriesAndStepsGoToRegisteredResourcesByID)
{
    ConnectivityManager& manager = MakeManager();
    manager.Init(nullptr, false);
    auto store = std::make_shared<FakeResource>(&manager, "Store", true);
    auto cloud = std::make_shared<FakeResource>(&manager, "Cloud", false);
    auto other = std::make_shared<FakeResource>(&manager, "Other", true);
    // A null resource is ignored.
    manager.RegisterConnectableResource(nullptr);
    manager.RegisterConnectableResource(store);
    manager.RegisterConnectableResource(cloud);
    manager.RegisterConnectableResource(other);

    EXPECT_TRUE(ConnectivityManager::CanAccess(std::vector<std::string>{"Store", "Other"}));
    // An empty list gives false, where a plain "all of them" loop would give true.
    EXPECT_FALSE(ConnectivityManager::CanAccess(std::vector<std::string>{}));
    EXPECT_FALSE(ConnectivityManager::CanAccess(std::vector<std::string>{"Store", "Missing"}));
    // The earlier query with "Other" already raised the counter, so it is cleared to measure the
    // next call alone.
    other->m_iConnectedQueries = 0;
    EXPECT_FALSE(ConnectivityManager::CanAccess(std::vector<std::string>{"Cloud", "Other"}));
    EXPECT_EQ(other->m_iConnectedQueries, 0) << "the walk stops at the first inaccessible id";
    EXPECT_EQ(ConnectivityManager::GetConnStateForResource("Cloud"), EConnState::NotConnected);
    EXPECT_TRUE(ConnectivityManager::IsResourceConnState("Store", EConnState::Connected));

    // At scale zero the scaled frame time would be 0, so a recorded 0.25 can only be the unscaled
    // time.
    engine::Time::SetTimeScale(0.0f);
    Step(0.25f);
    EXPECT_EQ(store->m_steps, std::vector<float>{0.25f}) << "stepped on unscaled time";

    // Shares the id "Store" with the first fake and so replaces it: the old one stays at one step
    // and the new one receives the 0.5 s.
    auto replacement = std::make_shared<FakeResource>(&manager, "Store", false);
    manager.RegisterConnectableResource(replacement);
    manager.UnregisterConnectableResource(cloud);
    Step(0.5f);
    EXPECT_EQ(store->m_steps.size(), 1u);
    EXPECT_EQ(replacement->m_steps, std::vector<float>{0.5f});
    EXPECT_EQ(cloud->m_steps.size(), 1u);
    EXPECT_FALSE(ConnectivityManager::CanAccess("Store"));
    // Unknown, not the fake's NotConnected, shows that the id is really gone.
    EXPECT_EQ(ConnectivityManager::GetConnStateForResource("Cloud"), EConnState::Unknown);

    manager.Init(nullptr, false);
    EXPECT_TRUE(ConnectivityManager::CanAccess("Other")) << "a second Init without reload changes nothing";
    // The second argument asks for a reload. Resources registered before it are dropped and would
    // have to be registered again.
    manager.Init(nullptr, true);
    EXPECT_FALSE(ConnectivityManager::CanAccess("Other")) << "a reload starts a new map";
}

TEST_F(ConnectivityManagerTest, RefreshResultsReachListenersThatMayChangeTheListWhileNotified)
{
    ConnectivityManager& manager = MakeManager();
    manager.Init(nullptr, false);
    auto store = std::make_shared<FakeResource>(&manager, "Store", true);
    manager.RegisterConnectableResource(store);
    ConnectivityManager::RefreshResourceConn("Store"); // no listeners: nothing happens
    EXPECT_EQ(store->m_iRefreshes, 1);

    RecordingManagerListener first("A");
    RecordingManagerListener second("B");
    // Has the same id as the listener above and is registered before it, so it loses its place and
    // hears nothing.
    RecordingManagerListener replaced("B");
    RecordingManagerListener late("C");
    manager.RegisterListener(nullptr);
    manager.RegisterListener(&first);
    manager.RegisterListener(&replaced);
    manager.RegisterListener(&second);
    // The first listener drops the second and adds a third during the notice.
    first.m_onNotice = [&]
    {
        // The manager is in the middle of notifying here. Its walk must cope with an entry removed
        // and another added, skipping the removed one and leaving the new one for the next
        // refresh.
        manager.UnregisterListener(&second);
        manager.RegisterListener(&late);
    };
    // The fake answers inside this call, so the whole notification is finished when it returns.
    ConnectivityManager::RefreshResourceConn("Store");
    EXPECT_EQ(first.m_refreshes, (Refreshes{{"Store", true}}));
    EXPECT_TRUE(second.m_refreshes.empty()) << "removed before its turn";
    EXPECT_TRUE(replaced.m_refreshes.empty());
    EXPECT_TRUE(late.m_refreshes.empty()) << "added during the walk";

    // Cleared so that the second refresh does not change the list again.
    first.m_onNotice = nullptr;
    // The changed answer makes the second notice distinguishable from the first.
    store->m_bConnected = false;
    ConnectivityManager::RefreshResourceConn("Store");
    EXPECT_EQ(first.m_refreshes, (Refreshes{{"Store", true}, {"Store", false}}));
    // Only the second result is here, because this listener joined during the first.
    EXPECT_EQ(late.m_refreshes, (Refreshes{{"Store", false}}));
}

TEST_F(ConnectivityManagerTest, RegisteredTimeServerRefreshReturnsNotConnectedAfterTenSeconds)
{
    ConnectivityManager& manager = MakeManager();
    manager.Init(nullptr, false);
    // Needed because a refresh by id only finds registered resources, and the defaults are not
    // registered by Init.
    manager.RegisterConnectableResource(manager.GetDefaultNTPTimeProviderResource());
    RecordingManagerListener listener("L");
    manager.RegisterListener(&listener);

    ConnectivityManager::RefreshResourceConn("NTPTimeProvider");
    // Here the manager's frames step the resource. Ten frames give one entry step and nine counted
    // seconds, so the answer is due on the eleventh.
    StepFrames(10, 1.0f); // the entry step, then 9 s
    EXPECT_TRUE(listener.m_refreshes.empty());
    Step(1.0f);
    EXPECT_EQ(listener.m_refreshes, (Refreshes{{"NTPTimeProvider", false}}));
}

TEST_F(ConnectivityManagerTest, ResourcesKeptAfterTheManagerIsDestroyedNoLongerReportToIt)
{
    auto& manager = MakeManager();
    manager.Init(nullptr, false);
    // The shared pointer keeps the resource alive after its manager, which is the situation under
    // test.
    std::shared_ptr<Brisko::Services::Connectivity::InternetConnResource> internet =
        manager.GetDefaultInternetConnResource();
    auto fake = std::make_shared<FakeResource>(&manager, "Fake", true);
    manager.RegisterConnectableResource(fake);
    engine::Destroy(manager.gameObject());
    // A frame is run before the check so that the destruction has taken effect.
    Step();
    ASSERT_EQ(ConnectivityManager::Get(), nullptr);

    // Both resources were built to report to the manager that is now gone; the calls have to
    // return normally with nobody to tell.
    internet->RefreshConnection();
    fake->RefreshConnection();
    // Eight steps are 2 s, past the 1.5 s wait, so a delayed state report falls due as well.
    for (int step = 0; step < 8; ++step)
    {
        internet->Process(0.25f);
    }
    // The refresh did reach the fake; only its report had nowhere to go.
    EXPECT_EQ(fake->m_iRefreshes, 1);
}

TEST_F(ConnectivityManagerTest, GenericManagerNamesResourcesByEnumAndNotifiesTypedListeners)
{
    DemoConnectivityManager& manager = MakeManager<DemoConnectivityManager>();
    EXPECT_EQ(DemoConnectivityManager::Get(), &manager);
    // One instance is published under both types, so code that knows only the plain manager finds
    // the typed one.
    EXPECT_EQ(ConnectivityManager::Get(), &manager);
    auto store = std::make_shared<FakeResource>(&manager, "StoreID", true);
    auto cloud = std::make_shared<FakeResource>(&manager, "CloudID", false);

    manager.RegisterResource(EDemoResource::Store, store);
    EXPECT_FALSE(manager.ResourceEnumToStringID(EDemoResource::Store).has_value()) << "maps only while initialised";
    manager.Init(nullptr, false);
    // Registered again because the attempt before Init left no mapping.
    manager.RegisterResource(EDemoResource::Store, store);
    manager.RegisterResource(EDemoResource::Cloud, cloud);
    // A null resource creates no mapping, so None stays unmapped for the checks below.
    manager.RegisterResource(EDemoResource::None, nullptr);

    EXPECT_EQ(manager.ResourceEnumToStringID(EDemoResource::Store), "StoreID");
    EXPECT_EQ(manager.ResourceStringIDToEnum("CloudID"), EDemoResource::Cloud);
    EXPECT_EQ(manager.ResourceStringIDToEnum("Unknown"), EDemoResource::None);
    EXPECT_TRUE(DemoConnectivityManager::CanAccess(EDemoResource::Store));
    EXPECT_FALSE(DemoConnectivityManager::CanAccess(EDemoResource::None)) << "an unmapped value names no resource";
    EXPECT_FALSE(DemoConnectivityManager::CanAccess(std::vector<EDemoResource>{}));
    // Cloud is not connected, and one inaccessible entry is enough to fail the whole list.
    EXPECT_FALSE(
        DemoConnectivityManager::CanAccess(std::vector<EDemoResource>{EDemoResource::Store, EDemoResource::Cloud}));
    EXPECT_EQ(DemoConnectivityManager::GetConnStateForResource(EDemoResource::Cloud), EConnState::NotConnected);
    // Unknown means that no resource is mapped, as opposed to the NotConnected of a mapped one
    // that is down.
    EXPECT_EQ(DemoConnectivityManager::GetConnStateForResource(EDemoResource::None), EConnState::Unknown);
    EXPECT_TRUE(DemoConnectivityManager::IsResourceConnState(EDemoResource::Store, EConnState::Connected));
    EXPECT_TRUE(DemoConnectivityManager::CanAccess("StoreID")) << "the text queries still answer";

    RecordingTypedListener typed;
    RecordingManagerListener text("Text");
    // The listener's type selects the overload, so enum and text listeners are registered through
    // the same method name.
    manager.RegisterListener(&typed);
    manager.RegisterListener(&text);
    // The fake reports its text id "CloudID", which the manager turns back into the enum value
    // before it tells typed listeners.
    DemoConnectivityManager::RefreshResourceConn(EDemoResource::Cloud);
    EXPECT_EQ(typed.m_refreshes, (std::vector<std::pair<EDemoResource, bool>>{{EDemoResource::Cloud, false}}));
    EXPECT_TRUE(text.m_refreshes.empty()) << "text listeners are not told by the typed manager";

    // Takes only the resource, yet the mapping has to disappear in both directions.
    manager.UnregisterResource(cloud);
    EXPECT_FALSE(manager.ResourceEnumToStringID(EDemoResource::Cloud).has_value());
    EXPECT_EQ(manager.ResourceStringIDToEnum("CloudID"), EDemoResource::None);
    DemoConnectivityManager::RefreshResourceConn(EDemoResource::Cloud);
    // Still 1 from the refresh made before the removal, so the last request reached nothing.
    EXPECT_EQ(cloud->m_iRefreshes, 1);

    manager.UnregisterListener(&typed);
    DemoConnectivityManager::RefreshResourceConn(EDemoResource::Store);
    // The Store refresh after the removal adds no notice; the one entry is the earlier Cloud
    // result.
    EXPECT_EQ(typed.m_refreshes.size(), 1u);
}

TEST_F(ConnectivityManagerTest, AppManagerIsPublishedButStaysUninitialised)
{
    QuellmoorConnectivityManager& manager = MakeManager<QuellmoorConnectivityManager>();
    // Frames alone do not initialise the manager. It can be found through Get, but its queries
    // keep giving the neutral answers until Init is called.
    StepFrames(5);
    EXPECT_EQ(ConnectivityManager::Get(), &manager);
    EXPECT_EQ(manager.FullTypeName(), "Quellmoor.Services.Connectivity.QuellmoorConnectivityManager");
    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_EQ(ConnectivityManager::GetInternetConnState(), EInternetState::Unknown);
}
} // namespace
