/*
 * Covers the path from service provider hooks to usable adapters. Hooks are components that hand
 * out an adapter and its settings per service; a ServiceAggregator walks a hook list, files each
 * adapter under the id the adapter itself reports, and can then initialise adapters and choose a
 * primary one. The fakes record what they are given, so the tests can check identity, order and
 * settings. Also covered are the clean-up of editor-only hooks, the saver and loader check, and
 * adapters that are engine components and may be destroyed while registered.
 */
#include "core/services/ServiceProviderHook.h"

#include "core/services/ServiceAggregator.h"
#include "core/services/ServiceManagerLifecycle.h"
#include "engine/device/Application.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Brisko::Services::ServicesFoundation;

namespace
{
// The adapter interface of a made-up service.
class IFakeService
{
public:
    virtual ~IFakeService() = default;
    virtual ServiceProviderID GetFakeServiceID() = 0;
};

// Derives from ServiceObject so that a hook can pass it as a ServiceObjectRef, and from
// IFakeService so that the aggregator can use it. The public fields let a test preset and inspect
// the adapter's state.
class FakeAdapter : public ServiceObject, public IFakeService
{
public:
    explicit FakeAdapter(std::string i_id) : m_id(std::move(i_id)) {}
    ServiceProviderID GetFakeServiceID() override { return ServiceProviderID(m_id); }

    std::string m_id;
    // Written by the init callback, or preset by a test to make the init pass skip this adapter.
    bool m_bInitialised = false;
    // The settings received during initialisation, kept so that they can be compared with the
    // hook's own.
    ServiceObjectRef m_settings;
};

// Empty on purpose: the tests only check that the right object arrives, not what it holds.
class FakeSettings : public ServiceObject
{
};

// A hook that offers its adapter for "Ads" only, and is editor-only for the services listed.
class FakeHook : public ServiceProviderHook
{
    ENGINE_COMPONENT(FakeHook, "test.FakeHook")

public:
    // Gives the same id for every service. The aggregator does not file under it; it uses the id
    // the adapter reports.
    ServiceProviderID GetProviderID(const BriskoServiceID&) override { return ServiceProviderID(m_providerID); }
    bool DoesProviderOfferThisService(const BriskoServiceID& i_id) override
    {
        return i_id == BriskoServiceIDConstants::ADS;
    }
    ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID& i_id) override
    {
        // Null stands for "nothing to offer" and agrees with DoesProviderOfferThisService, so both
        // ways of asking give the same answer.
        return DoesProviderOfferThisService(i_id) ? ServiceObjectRef(m_adapter) : nullptr;
    }
    ServiceObjectRef GetProviderAdapterSettings(const BriskoServiceID& i_id) override
    {
        return DoesProviderOfferThisService(i_id) ? ServiceObjectRef(m_settings) : nullptr;
    }
    bool IsEditorOnly(const BriskoServiceID& i_id) override
    {
        for (const auto& id : m_editorOnlyFor)
        {
            if (id == i_id.GetIDValue())
            {
                return true;
            }
        }
        return false;
    }

    std::string m_providerID = "Fake";
    // Null until MakeHook fills it in.
    std::shared_ptr<FakeAdapter> m_adapter;
    std::shared_ptr<FakeSettings> m_settings = std::make_shared<FakeSettings>();
    std::vector<std::string> m_editorOnlyFor;
};

class ServiceProviderHookTest : public test::EngineFixture
{
protected:
    // Puts each hook on a game object of its own, so one can be destroyed without touching the
    // others. i_adapterID becomes the adapter's id, while the hook's provider id stays "Fake".
    FakeHook& MakeHook(const std::string& i_adapterID, std::vector<std::string> i_editorOnlyFor = {})
    {
        FakeHook& hook = engine::GameObject::Create("hook " + i_adapterID).AddComponent<FakeHook>();
        hook.m_adapter = std::make_shared<FakeAdapter>(i_adapterID);
        hook.m_editorOnlyFor = std::move(i_editorOnlyFor);
        return hook;
    }

    // The callback is how the aggregator learns an adapter's id, and that id is the key for
    // look-ups and replacement.
    static ServiceAggregator<IFakeService> MakeAggregator()
    {
        return ServiceAggregator<IFakeService>(BriskoServiceIDConstants::ADS,
                                               [](IFakeService& i_service) { return i_service.GetFakeServiceID(); });
    }
};
} // namespace

TEST_F(ServiceProviderHookTest, CleanUpDropsEditorOnlyHooksOutsideTheEditor)
{
    FakeHook& a = MakeHook("A", {"Ads"});
    FakeHook& b = MakeHook("B");
    FakeHook& c = MakeHook("C", {"Ads", "Time"});
    // The null in the middle checks that clean-up neither trips over it nor removes it.
    const ServiceProviderHookList original{&a, nullptr, &b, &c};

    ServiceProviderHookList onDevice = original;
    ServiceProviderHookUtils::CleanUpThisServiceProviderHookList(BriskoServiceIDConstants::ADS, &onDevice);
    // A and C both list "Ads" and are dropped; the null and B remain in their original order.
    EXPECT_EQ(onDevice, (ServiceProviderHookList{nullptr, &b}));

    // Editor-only for another service only: kept in this service's list.
    ServiceProviderHookList forAnalytics = original;
    ServiceProviderHookUtils::CleanUpThisServiceProviderHookList(BriskoServiceIDConstants::ANALYTICS, &forAnalytics);
    EXPECT_EQ(forAnalytics, original);

    // A null list has to be accepted; getting past this call is the whole check.
    ServiceProviderHookUtils::CleanUpThisServiceProviderHookList(BriskoServiceIDConstants::ADS, nullptr);

    // The editor flag is static and would leak into other tests, so it is put back right after the
    // call it is needed for.
    engine::Application::SetEditor(true);
    ServiceProviderHookList inEditor = original;
    ServiceProviderHookUtils::CleanUpThisServiceProviderHookList(BriskoServiceIDConstants::ADS, &inEditor);
    engine::Application::SetEditor(false);
    EXPECT_EQ(inEditor, original);
}

TEST_F(ServiceProviderHookTest, AggregatorFilesUnderAdapterIdAndLaterWins)
{
    FakeHook& first = MakeHook("Shared");
    FakeHook& other = MakeHook("Other");
    FakeHook& later = MakeHook("Shared");
    // Gives the hook an id that differs from its adapter's, so the last check can show which of
    // the two is used as the key.
    first.m_providerID = "HookIdIgnored";

    auto aggregator = MakeAggregator();
    // First takes "Shared" in slot 0, the null is skipped, Other takes slot 1, and Later replaces
    // the content of slot 0. Four entries therefore give two services.
    const ServiceProviderHookList hooks{&first, nullptr, &other, &later};
    aggregator.RegisterTheseProviders(&hooks);

    const auto services = aggregator.GetAllServices();
    // Has to be an ASSERT, because the lines below index both elements.
    ASSERT_EQ(services.size(), 2u);
    EXPECT_EQ(services[0].first.GetIDValue(), "Shared"); // the id keeps its first place
    EXPECT_EQ(services[0].second, later.m_adapter.get());
    EXPECT_EQ(services[1].second, other.m_adapter.get());
    // The hook is replaced along with the adapter, so settings are not looked up on a hook whose
    // adapter is gone from the list.
    EXPECT_EQ(aggregator.GetHook(ServiceProviderID("Shared")), static_cast<IServiceProviderHook*>(&later));
    EXPECT_EQ(aggregator.GetService(ServiceProviderID("HookIdIgnored")), nullptr);
}

TEST_F(ServiceProviderHookTest, AWalkKeepsItsListWhileAdaptersRegisterOthers)
{
    FakeHook& first = MakeHook("First");
    FakeHook& second = MakeHook("Second");
    auto aggregator = MakeAggregator();
    const ServiceProviderHookList firstOnly{&first};
    const ServiceProviderHookList secondOnly{&second};
    aggregator.RegisterTheseProviders(&firstOnly);
    // Returns the ids in the order visited and runs i_duringCall inside each visit, which lets a
    // test change the aggregator in the middle of a walk.
    const auto walk = [&aggregator](const std::function<void()>& i_duringCall)
    {
        std::vector<std::string> ids;
        aggregator.ForEachServiceWithID(
            [&](const ServiceProviderID& i_id, IFakeService&)
            {
                ids.push_back(i_id.GetIDValue());
                i_duringCall();
            });
        return ids;
    };

    // Second is registered while First is being visited. The running walk must not pick it up, so
    // it yields one id, and the next walk yields both.
    EXPECT_EQ(walk([&] { aggregator.RegisterTheseProviders(&secondOnly); }), (std::vector<std::string>{"First"}));
    EXPECT_EQ(walk([] {}), (std::vector<std::string>{"First", "Second"}));

    // A replacement under a known id is what later look-ups and walks reach.
    auto replacement = std::make_shared<FakeAdapter>("First");
    // The adapter reports "First", so it takes over that existing entry instead of adding one. It
    // also keeps the entry's place at the front of the list.
    ASSERT_TRUE(aggregator.SetPrimaryService(ServiceObjectRef(replacement)));
    EXPECT_EQ(aggregator.GetService(ServiceProviderID("First")), replacement.get());
    EXPECT_EQ(aggregator.GetAllServices().front().second, replacement.get());
}

TEST_F(ServiceProviderHookTest, AggregatorSkipsOtherServicesAndDestroyedHooks)
{
    FakeHook& gone = MakeHook("Gone");
    FakeHook& kept = MakeHook("Kept");
    // The list keeps its pointer to Gone after the hook is destroyed, so the aggregator has to
    // notice the destruction by itself.
    const ServiceProviderHookList hooks{&gone, &kept};
    engine::Destroy(gone.gameObject());
    // Lets the requested destruction take effect before the hooks are registered.
    Step();

    auto aggregator = MakeAggregator();
    aggregator.RegisterTheseProviders(&hooks);
    EXPECT_EQ(aggregator.GetAllServices().size(), 1u);

    // The hooks offer nothing for "Time".
    ServiceAggregator<IFakeService> timeAggregator(BriskoServiceIDConstants::TIME,
                                                   [](IFakeService& i_s) { return i_s.GetFakeServiceID(); });
    timeAggregator.RegisterTheseProviders(&hooks);
    EXPECT_FALSE(timeAggregator.HasServices());
}

TEST_F(ServiceProviderHookTest, InitPassUsesHookSettingsAndPicksFirstAsPrimary)
{
    FakeHook& a = MakeHook("A");
    FakeHook& b = MakeHook("B");
    a.m_adapter->m_bInitialised = true; // already started: skipped by the pass
    const ServiceProviderHookList hooks{&a, &b};

    auto aggregator = MakeAggregator();
    aggregator.RegisterTheseProviders(&hooks);
    // Each adapter here is a FakeAdapter, so the reference cast succeeds; with another type it
    // would throw std::bad_cast.
    auto isInitialised = [](IFakeService& i_s) { return dynamic_cast<FakeAdapter&>(i_s).m_bInitialised; };
    auto init = [](IFakeService& i_s, const ServiceObjectRef& i_settings)
    {
        auto& adapter = dynamic_cast<FakeAdapter&>(i_s);
        adapter.m_bInitialised = true;
        adapter.m_settings = i_settings;
    };

    // A is already started and is passed over, so B is the first adapter this pass initialises.
    // With no primary chosen yet, B is both returned and made primary.
    EXPECT_EQ(aggregator.InitAllUninitialised(isInitialised, init, true), b.m_adapter.get());
    EXPECT_EQ(b.m_adapter->m_settings.As<FakeSettings>(), b.m_settings.get());
    EXPECT_EQ(aggregator.GetPrimaryService(), b.m_adapter.get());

    // A primary set before the pass stays.
    EXPECT_TRUE(aggregator.SetPrimaryService(ServiceProviderID("A")));
    // Gives the second pass something to initialise, so it has a candidate for primary and must
    // still leave A in place.
    b.m_adapter->m_bInitialised = false;
    aggregator.InitAllUninitialised(isInitialised, init, true);
    EXPECT_EQ(aggregator.GetPrimaryService(), a.m_adapter.get());
    // An id that was not registered is refused instead of clearing or replacing the primary.
    EXPECT_FALSE(aggregator.SetPrimaryService(ServiceProviderID("Unknown")));
}

TEST_F(ServiceProviderHookTest, InitDuringRegistration)
{
    FakeHook& a = MakeHook("A");
    const ServiceProviderHookList hooks{nullptr, &a};
    auto aggregator = MakeAggregator();
    int calls = 0;
    // Registers and initialises in one call, with the settings taken from the hook. The null entry
    // is skipped, so the callback runs once and the result is A's adapter.
    IFakeService* first = aggregator.AddAndInitTheseProviders(&hooks,
                                                              [&](IFakeService&, const ServiceObjectRef& i_s)
                                                              {
                                                                  ++calls;
                                                                  EXPECT_NE(i_s.As<FakeSettings>(), nullptr);
                                                              });
    EXPECT_EQ(first, a.m_adapter.get());
    EXPECT_EQ(calls, 1);
}

namespace
{
// IsValid is all the lifecycle check needs from a saver, so a plain struct without any base will
// do.
struct FakeSaver
{
    bool m_bValid = true;
    bool IsValid() const { return m_bValid; }
};
} // namespace

TEST(ServiceManagerLifecycle, SaverAndLoaderCheck)
{
    test::ConsoleCapture console(true);
    auto current = std::make_shared<FakeSaver>();
    auto makeDefault = [] { return std::make_shared<FakeSaver>(); };

    // An existing saver is handed back as the same object; the default factory is not used in its
    // place.
    EXPECT_EQ(ServiceManagerLifecycle::CreateSaverAndLoader<FakeSaver>(current, false, makeDefault, "Mgr"), current);
    // With no saver but the flag set, the factory supplies one, and nothing is logged.
    EXPECT_NE(ServiceManagerLifecycle::CreateSaverAndLoader<FakeSaver>(nullptr, true, makeDefault, "Mgr"), nullptr);
    EXPECT_EQ(console.Count(), 0u);

    // With no saver and the flag off, the answer is null plus exactly one error that starts with
    // the manager's name.
    EXPECT_EQ(ServiceManagerLifecycle::CreateSaverAndLoader<FakeSaver>(nullptr, false, makeDefault, "Mgr"), nullptr);
    EXPECT_EQ(console.Lines(engine::ELogType::Error),
              (std::vector<std::string>{"[Mgr]: ISaverAndLoader is not set! This manager cannot operate!"}));

    current->m_bValid = false;
    EXPECT_FALSE(ServiceManagerLifecycle::HasValidSaverAndLoader(current.get()));
    // The type must be spelled out here, as nullptr gives the compiler nothing to deduce it from.
    EXPECT_FALSE(ServiceManagerLifecycle::HasValidSaverAndLoader<FakeSaver>(nullptr));
}

namespace
{
// An adapter that is a component on the hook's own object.
class ComponentAdapter : public engine::Component, public IFakeService
{
    ENGINE_COMPONENT(ComponentAdapter, "test.ComponentAdapter")
public:
    ServiceProviderID GetFakeServiceID() override { return ServiceProviderID("Component"); }
};

// Overrides the adapter look-up so that the adapter is an engine component, whose lifetime the
// engine decides, instead of an object held by a shared_ptr.
class ComponentHook : public FakeHook
{
    ENGINE_COMPONENT(ComponentHook, "test.ComponentHook")
public:
    ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID&) override
    {
        // Reuses the component when there is one, so repeated calls give the same adapter. Once it
        // is destroyed, another call would add a new one, so a look-up that asked the hook again
        // would not read null in the test below.
        ComponentAdapter* adapter = GetComponent<ComponentAdapter>();
        if (adapter == nullptr)
        {
            adapter = &gameObject().AddComponent<ComponentAdapter>();
        }
        // The reference is made from the engine object, which is what lets it read null after the
        // component is destroyed.
        return ServiceObjectRef::FromEngineObject(adapter);
    }
};
} // namespace

TEST_F(ServiceProviderHookTest, ComponentAdaptersReadNullOnceDestroyed)
{
    ComponentHook& hook = engine::GameObject::Create("hook").AddComponent<ComponentHook>();
    const ServiceProviderHookList hooks{&hook};
    auto aggregator = MakeAggregator();
    aggregator.RegisterTheseProviders(&hooks);

    IFakeService* adapter = aggregator.GetService(ServiceProviderID("Component"));
    ASSERT_NE(adapter, nullptr);
    // The cast moves the pointer to the IFakeService base, so both sides address the same part of
    // the object.
    EXPECT_EQ(adapter, static_cast<IFakeService*>(hook.GetComponent<ComponentAdapter>()));

    // Destroys only the component; the hook and its game object live on, so the null below comes
    // from the adapter and not from a missing hook.
    engine::Destroy(*hook.GetComponent<ComponentAdapter>());
    Step();
    EXPECT_EQ(aggregator.GetService(ServiceProviderID("Component")), nullptr);
    // The dead entry is also left out of the full list, so callers do not receive a null service.
    EXPECT_TRUE(aggregator.GetAllServices().empty());
}
