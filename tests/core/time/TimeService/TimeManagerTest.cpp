/*
 * Checks how the time manager finds an answer for a numbered time source, and what it returns when
 * that source has none. Hooks hand it sources during Init, while single providers, the custom
 * clock and the modifier are added afterwards. A request goes to the source with the given number,
 * falls back to the device clock if allowed, and otherwise yields MinValue with failure; a
 * modifier then shifts real answers. The fakes are shared with the manager, so a test can change
 * their validity between calls. The last test drives the aggregator directly, without a manager.
 */
#include "core/time/TimeService/TimeManager.h"

#include "../TimeTestSupport.h"
#include "core/time/TimeService/DebugTimeOffsetTimeModifier.h"
#include "core/time/TimeService/TimeServiceAggregator.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Services::ServicesFoundation::BriskoServiceID;
using Brisko::Services::ServicesFoundation::IServiceProviderHook;
using Brisko::Services::ServicesFoundation::ServiceObject;
using Brisko::Services::ServicesFoundation::ServiceObjectRef;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Brisko::Services::Timekeeping::DebugTimeOffsetTimeModifier;
using Brisko::Services::Timekeeping::TimeManager;
using Brisko::Services::Timekeeping::TimeServiceAggregator;
using Brisko::Toolbox::TimeUtils::ITimeService;
using engine::DateTime;
using time_test::Utc;

// Empty on purpose: the test compares its address, to show that the settings object reached the
// source unchanged.
struct SourceSettings : ServiceObject
{
};

// A time source with a fixed answer that records its initialisation.
class FakeTimeService : public ITimeService
{
public:
    FakeTimeService(std::string i_id, int i_intID, DateTime i_now)
        : m_id(std::move(i_id)), m_intID(i_intID), m_now(i_now)
    {
    }
    ServiceProviderID GetTimeServiceID() const override { return ServiceProviderID(m_id); }
    int GetTimeServiceIntID() const override { return m_intID; }
    void TimeService_Init(const ServiceObjectRef& i_config) override
    {
        m_bInitialised = true;
        m_config = i_config;
        ++m_inits;
    }
    bool TimeService_IsInitialised() const override { return m_bInitialised; }
    // Independent of m_bInitialised, so a test can make an initialised source invalid later.
    bool TimeService_IsValid() const override { return m_bValid; }
    DateTime TimeService_GetUTCNow() const override { return m_now; }

    std::string m_id;
    int m_intID;
    DateTime m_now;
    bool m_bValid = true;
    bool m_bInitialised = false;
    // A count, unlike the flag above, also reveals a second initialisation.
    int m_inits = 0;
    ServiceObjectRef m_config;
};

class FakeHook : public IServiceProviderHook
{
public:
    FakeHook(std::shared_ptr<FakeTimeService> i_source, std::shared_ptr<SourceSettings> i_settings)
        : m_source(std::move(i_source)), m_settings(std::move(i_settings))
    {
    }
    ServiceProviderID GetProviderID(const BriskoServiceID&) override { return ServiceProviderID("Fake"); }
    bool DoesProviderOfferThisService(const BriskoServiceID&) override { return true; }
    // Hands out the same object on every call, so the test keeps hold of the source the manager
    // uses.
    ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID&) override { return ServiceObjectRef(m_source); }
    ServiceObjectRef GetProviderAdapterSettings(const BriskoServiceID&) override
    {
        return ServiceObjectRef(m_settings);
    }
    bool IsEditorOnly(const BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<FakeTimeService> m_source;
    std::shared_ptr<SourceSettings> m_settings;
};

class FixedClock : public Brisko::Toolbox::TimeUtils::ITimeProvider
{
public:
    explicit FixedClock(DateTime i_now) : m_now(i_now) {}
    std::string GetID() const override { return "FixedClock"; }
    // The number this clock answers to once registered with RegisterThisTimeProvider. Set as the
    // project's custom clock, it is reached as source 3 instead.
    int GetIntID() const override { return 42; }
    bool IsValid() const override { return m_bValid; }
    DateTime GetUTCNow() const override { return m_now; }
    DateTime m_now;
    bool m_bValid = true;
};

class TimeManagerTest : public test::EngineFixture
{
protected:
    TimeManager& MakeManager(bool i_bInitAtStart = false)
    {
        engine::GameObject& object = engine::GameObject::Create("Time");
        // The component is added while the object is inactive, so the start flag is in place
        // before start-up can read it.
        object.SetActive(false);
        TimeManager& manager = object.AddComponent<TimeManager>();
        manager.InitialiseImmediatelyOnScriptStart = i_bInitAtStart;
        object.SetActive(true);
        return manager;
    }

    DateTime DeviceNow() { return m_runner.deviceClock().UtcNow(); }
};

TEST_F(TimeManagerTest, AnswersNothingBeforeInitEvenWithFallBack)
{
    TimeManager& manager = MakeManager();
    Step();
    EXPECT_EQ(TimeManager::Get(), &manager);
    EXPECT_FALSE(manager.IsInitialised());
    bool bSuccess = true;
    // The fall-back flag is true here, yet device time is refused: it becomes available only after
    // Init.
    EXPECT_EQ(manager.GetUTCNow(1, bSuccess, true), DateTime::MinValue());
    EXPECT_FALSE(bSuccess);

    MakeManager(true);
    Step();
    EXPECT_TRUE(TimeManager::Get()->IsInitialised()) << "the start flag initialises at start";
}

TEST_F(TimeManagerTest, AnswersEachTimeSourceWithOrWithoutFallBack)
{
    auto source7 = std::make_shared<FakeTimeService>("Seven", 7, Utc(2040, 7, 7));
    auto settings = std::make_shared<SourceSettings>();
    TimeManager& manager = MakeManager();
    // The hook has to be listed before Init, which fetches the source and its settings from it.
    manager.TimeServiceProviders.emplace_back(std::make_shared<FakeHook>(source7, settings));
    manager.Init(nullptr, false);
    EXPECT_EQ(source7->m_inits, 1);
    EXPECT_TRUE(source7->m_config.As<SourceSettings>() == settings.get()) << "initialised with its hook's settings";

    struct Case
    {
        int m_source;
        bool m_bFallBack;
        bool m_bSuccess;
        DateTime m_expected;
    };
    // Source 1 is the device, 2 the network, 3 the custom clock and 7 the one from the hook.
    // Number 99 belongs to none and is treated like a source without a valid time: MinValue and
    // failure without the fall-back, device time with it. The device time stored in the table
    // still matches inside the loop because no frame is stepped in between.
    const Case cases[] = {
        {1, false, true, DeviceNow()},     {2, false, false, DateTime::MinValue()}, // no valid network time
        {2, true, true, DeviceNow()},      {3, false, false, DateTime::MinValue()}, // no custom clock yet
        {7, false, true, Utc(2040, 7, 7)}, {99, false, false, DateTime::MinValue()}, {99, true, true, DeviceNow()},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so a call that leaves it untouched fails
        // the check.
        bool bSuccess = !c.m_bSuccess;
        EXPECT_EQ(manager.GetUTCNow(c.m_source, bSuccess, c.m_bFallBack), c.m_expected) << c.m_source << c.m_bFallBack;
        EXPECT_EQ(bSuccess, c.m_bSuccess) << c.m_source << c.m_bFallBack;
    }

    // Validity is asked at each request, not remembered from Init. Success stays true after the
    // fall-back, so it tells that a time was found, not that source 7 supplied it.
    source7->m_bValid = false;
    bool bSuccess = false;
    EXPECT_EQ(manager.GetUTCNow(7, bSuccess, true), DeviceNow());
    EXPECT_TRUE(bSuccess);

    auto custom = std::make_shared<FixedClock>(Utc(2050, 1, 1));
    // The clock set here answers as source 3, despite the 1 in the method's name, and needs no
    // further Init.
    manager.SetProjectCustomTimeProviderSource1(custom);
    EXPECT_EQ(manager.GetUTCNow(3, bSuccess, false), Utc(2050, 1, 1));
    EXPECT_TRUE(bSuccess);
    custom->m_bValid = false;
    EXPECT_EQ(manager.GetUTCNow(3, bSuccess, false), DateTime::MinValue());
    EXPECT_FALSE(bSuccess);
}

TEST_F(TimeManagerTest, RegisteredProvidersAnswerUnderTheirIntIDAndNullsAreRefused)
{
    TimeManager& manager = MakeManager();
    manager.Init(nullptr, false);
    // Nulls must leave the manager usable: the clock registered after them still has to answer.
    manager.RegisterThisTimeProvider(nullptr);
    manager.RegisterThisTimeService(nullptr);
    // Registering after Init is enough; the clock can be reached under its GetIntID at once.
    manager.RegisterThisTimeProvider(std::make_shared<FixedClock>(Utc(2045, 1, 1)));
    bool bSuccess = false;
    EXPECT_EQ(manager.GetUTCNow(42, bSuccess, false), Utc(2045, 1, 1));
    EXPECT_TRUE(bSuccess);
}

TEST_F(TimeManagerTest, ModifierShiftsRealAnswersButNeverTheNoTimeValue)
{
    // Opened before the modifier is used, since its setter writes the offset to Prefs.
    test::TempDataFolder folder;
    TimeManager& manager = MakeManager();
    manager.Init(nullptr, false);
    auto modifier = std::make_shared<DebugTimeOffsetTimeModifier>();
    modifier->SetDebugSecondsOffset(3600);
    EXPECT_EQ(engine::Prefs::GetInt("DebugTimeOffsetSeconds"), 3600);
    manager.SetTimeModifier(modifier);

    bool bSuccess = false;
    EXPECT_EQ(manager.GetUTCNow(1, bSuccess, false), DeviceNow().AddHours(1));
    // MinValue stands for no time. Shifted by 3600 s it would read 01:00 on the first day of the
    // calendar, and callers comparing with MinValue would take it for a real time.
    EXPECT_EQ(manager.GetUTCNow(2, bSuccess, false), DateTime::MinValue());
    EXPECT_FALSE(bSuccess);
    // Takes the offset off again: 01:00 less 3600 s is 00:00.
    EXPECT_EQ(modifier->UnModifyThisTimestamp("", Utc(2030, 1, 1, 1)), Utc(2030, 1, 1));

    modifier->SetDebugSecondsOffset(-7200);
    EXPECT_EQ(manager.GetUTCNow(1, bSuccess, false), DeviceNow().AddHours(-2)) << "read afresh on every call";
    // The modifier still holds -7200 s, so plain device time shows that the manager has let go of
    // it.
    manager.Init(nullptr, true);
    EXPECT_EQ(manager.GetUTCNow(1, bSuccess, false), DeviceNow()) << "a reload clears the modifier";
}

TEST(TimeServiceAggregator, InitTheseTimeServicesNeedsOneConfigPerSource)
{
    auto first = std::make_shared<FakeTimeService>("A", 10, DateTime::MinValue());
    auto second = std::make_shared<FakeTimeService>("B", 11, DateTime::MinValue());
    TimeServiceAggregator aggregator;
    const TimeServiceAggregator::TimeServiceList services = {first, second};
    // One config for two services: the whole call is refused, rather than starting the first
    // service alone. A missing list is treated the same way.
    const TimeServiceAggregator::ConfigList oneConfig = {nullptr};
    aggregator.InitTheseTimeServices(&services, &oneConfig);
    aggregator.InitTheseTimeServices(&services, nullptr);
    EXPECT_EQ(first->m_inits + second->m_inits, 0);
    EXPECT_EQ(aggregator.GetTimeService(10), nullptr);

    // Null entries are accepted; it is the number of configs that has to match, and both services
    // are then started and can be found by number.
    const TimeServiceAggregator::ConfigList twoConfigs = {nullptr, nullptr};
    aggregator.InitTheseTimeServices(&services, &twoConfigs);
    EXPECT_EQ(first->m_inits, 1);
    EXPECT_EQ(second->m_inits, 1);
    EXPECT_EQ(aggregator.GetTimeService(11), second.get());
}
} // namespace
