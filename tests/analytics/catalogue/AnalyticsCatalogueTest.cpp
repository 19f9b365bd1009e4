/*
 * Tests the analytics catalogues: reading parameters and events from XML, holding parameter
 * values, and turning a named event into what an adapter receives. Values are set in the parameter
 * store, captured when an event is built, and named and filtered per provider when the event is
 * pushed in a later step. CatalogueTest puts the manager and both stores on one object and leaves
 * the loading to each test, so that the state before a load can be checked too. The last test
 * reads the shipped catalogues and holds them against the identifiers the app uses.
 */
#include "analytics/catalogue/AnalyticsCatalogueXml.h"
#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/NewAnalyticEvent.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/catalogue/UIInteractionAnalyticEvent.h"
#include "core/storage/DeviceStorageManager.h"
#include "engine/device/Screen.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "tests/analytics/support/AnalyticsWorld.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
using namespace Quellmoor::Services::Analytics::AnalyticsWrap2;
using Brisko::Services::Analytics::AnalyticsDictionary;
using Brisko::Services::Analytics::AnalyticsValue;
using Brisko::Services::Analytics::ProviderIDSet;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Quellmoor::Services::Analytics::AnalyticsConstants;
using Quellmoor::Services::Analytics::QuellmoorAnalyticsManager;

std::string Fixture(const char* i_name)
{
    // A fixture that cannot be read gives an empty text, so the trouble shows up in the checks of
    // the load and not here.
    return engine::Files::ReadAllText(std::string(SKILLET_TEST_FIXTURES) + "/" + i_name).value_or("");
}

// Keeps the dictionary's own order, so comparisons with the result also check the order in which
// keys were pushed.
std::vector<std::string> Keys(const AnalyticsDictionary& i_dict)
{
    std::vector<std::string> keys;
    for (const auto& entry : i_dict)
    {
        keys.push_back(entry.first);
    }
    return keys;
}

TEST(AnalyticsEventStructureUtils, ParseSendToSettings)
{
    struct Case
    {
        std::optional<std::string> m_text;
        // No value means that a null set is expected, which is not the same as an empty one.
        std::optional<ProviderIDSet> m_expected;
    };
    // Text without a single name, be it missing, blank or just commas, gives null. Names are
    // trimmed, empty places skipped and repeats merged: " FirebaseAnalytics ,
    // ,FirebaseAnalytics,Other " gives two. Case counts, so the last row keeps both spellings, and
    // "None" is a name like the others.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"  \t ", std::nullopt},
        {" , ,, ", std::nullopt},
        {"None", ProviderIDSet{"None"}},
        {" FirebaseAnalytics , ,FirebaseAnalytics,Other ", ProviderIDSet{"FirebaseAnalytics", "Other"}},
        {"firebaseanalytics,FirebaseAnalytics", ProviderIDSet{"firebaseanalytics", "FirebaseAnalytics"}},
    };
    for (const Case& c : cases)
    {
        const auto set = AnalyticsEventStructureUtils::ParseSendToSettings(c.m_text, "owner");
        EXPECT_EQ(set != nullptr, c.m_expected.has_value()) << c.m_text.value_or("<null>");
        // Guards the dereferences, so a mismatch is reported by the check above and does not crash
        // the run.
        if (set && c.m_expected)
        {
            EXPECT_EQ(*set, *c.m_expected) << *c.m_text;
        }
    }
}

class CatalogueTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        // The stores are added but not loaded, so tests can look at the state before the load.
        engine::GameObject& root = engine::GameObject::Create("Root");
        m_pManager = &root.AddComponent<QuellmoorAnalyticsManager>();
        m_pParameters = &root.AddComponent<AnalyticsParameterData>();
        m_pEvents = &root.AddComponent<AnalyticsEventData>();
        Step();
    }

    void LoadFixtures()
    {
        // Both texts have to be set before the loads. A null getter means that no outside source
        // supplies values, so the slots begin with their defaults.
        m_pParameters->SetParametersStructureXML(Fixture("SpecialOptionsParameters.xml"));
        m_pEvents->SetEventStructureXML(Fixture("SpecialOptionsEvents.xml"));
        m_pParameters->Load(nullptr);
        m_pEvents->Load();
    }

    // Replaces the manager by one whose adapter records what it is sent.
    void UseRecordingAdapter(const std::shared_ptr<test::RecordingAnalyticsService>& i_adapter)
    {
        // The step lets the old manager go before a new one is made, so that two do not stand side
        // by side when the stores ask for the app's manager.
        engine::Destroy(m_pManager);
        Step();
        engine::GameObject& root = engine::GameObject::Create("Root2");
        m_pManager = &root.AddComponent<QuellmoorAnalyticsManager>();
        // Added before the next step and before anything asks for the manager, so that the
        // provider is in the list when the manager sets itself up.
        m_pManager->m_analyticsServiceProviders.push_back(std::make_shared<test::RecordingAnalyticsHook>(i_adapter));
        Step();
    }

    // Building captures the parameter values of that moment, so set them first. The identifier
    // must belong to a loaded event.
    std::shared_ptr<NewAnalyticEvent> Built(const char* i_eventID)
    {
        auto event = std::make_shared<NewAnalyticEvent>();
        event->SetAnalyticEventSpec(m_pEvents->FindEvent(i_eventID));
        event->BuildEvent();
        return event;
    }

    test::TempDataFolder m_folder;
    // Made with the fixture, before SetUp, so messages from the loads are captured in each test.
    test::ConsoleCapture m_capture{true};
    QuellmoorAnalyticsManager* m_pManager = nullptr;
    AnalyticsParameterData* m_pParameters = nullptr;
    AnalyticsEventData* m_pEvents = nullptr;
};

TEST_F(CatalogueTest, ParameterSlotsFollowTheirTypesAndTheFirstDeclarationWins)
{
    // Before the load a read gives -1 and a write is refused. After it, the same slot reads 0 and
    // accepts 3.
    EXPECT_EQ(m_pParameters->GetIntegerParameter("MeasureId_FIREBASE_ONLY"), -1) << "defaults before the load";
    EXPECT_FALSE(m_pParameters->SetIntegerParameter("MeasureId_FIREBASE_ONLY", 3));
    LoadFixtures();

    EXPECT_EQ(m_pParameters->GetParameterType("MeasureId_FIREBASE_ONLY"), "INTEGER");
    // This identifier is declared with two types and gets a slot for each: it reports INTEGER, yet
    // the float read further down also finds its slot, at 0.0.
    EXPECT_EQ(m_pParameters->GetParameterType("MeasureId_TWO_TYPES"), "INTEGER") << "INTEGER is tested first";
    EXPECT_EQ(m_pParameters->GetParameterType("MeasureId_ODD"), "NOT FOUND");
    EXPECT_EQ(m_pParameters->GetIntegerParameter("MeasureId_FIREBASE_ONLY"), 0);
    // A write of the wrong type is refused and does not create a second slot.
    EXPECT_FALSE(m_pParameters->SetStringParameter("MeasureId_FIREBASE_ONLY", "x"));
    EXPECT_TRUE(m_pParameters->SetIntegerParameter("MeasureId_FIREBASE_ONLY", 3));
    EXPECT_EQ(m_pParameters->GetIntegerParameter("MeasureId_FIREBASE_ONLY"), 3);
    EXPECT_EQ(m_pParameters->GetFloatParameter("MeasureId_TWO_TYPES"), 0.0f);
    // The value an event captures: the type GetParameterType names, or none.
    EXPECT_TRUE(m_pParameters->GetValue("MeasureId_FIREBASE_ONLY") == AnalyticsValue(std::int32_t{3}));
    // The alternative matters as well as the number: the captured value has to be an integer here,
    // although a float slot exists.
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(m_pParameters->GetValue("MeasureId_TWO_TYPES")));
    // A type the store does not know gives the empty alternative, so an event has no value to push
    // for it.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(m_pParameters->GetValue("MeasureId_ODD")));
    ASSERT_NE(m_pParameters->ParameterData("MeasureId_ALL"), nullptr);
    // The name comes from the first of the two declarations; the second is reported and dropped.
    EXPECT_EQ(m_pParameters->ParameterData("MeasureId_ALL")->m_name, "all");
    // The cast picks the overload that takes an index. An index past the end gives null.
    EXPECT_EQ(m_pParameters->ParameterData(std::size_t{99}), nullptr);
    EXPECT_TRUE(m_capture.Contains("MeasureId_ALL is declared twice"));
}

TEST_F(CatalogueTest, UnreadableCataloguesLoadEmptyWithAnError)
{
    // One text is cut off before its closing tags, the other is well formed but has the wrong root
    // element. Both must end in an error message and an empty store.
    m_pParameters->SetParametersStructureXML("<AnalyticsParameterStructure><ParameterData>");
    m_pEvents->SetEventStructureXML("<Wrong/>");
    m_pParameters->Load(nullptr);
    m_pEvents->Load();
    EXPECT_TRUE(m_capture.Contains("The parameter catalogue could not be read"));
    EXPECT_TRUE(m_capture.Contains("The event catalogue could not be read"));
    EXPECT_FALSE(m_pParameters->SetStringParameter("MeasureId_ALL", "x"));
    // The store still counts as loaded, only without events. Callers therefore cannot take
    // IsLoaded as a sign that an event exists; the failing send tells them.
    EXPECT_TRUE(m_pEvents->IsLoaded());
    EXPECT_FALSE(m_pEvents->SendEvent("EventId_Bare"));
    EXPECT_EQ(m_pEvents->EventData(0), nullptr);
}

TEST_F(CatalogueTest, RepeatedEventIdentifierKeepsTheFirstAndTheLoadGoesOn)
{
    LoadFixtures();
    ASSERT_NE(m_pEvents->FindEvent("EventId_Bare"), nullptr);
    EXPECT_EQ(m_pEvents->FindEvent("EventId_Bare")->m_name, "bare");
    // This event stands after the repeated one, so finding it shows that the repeat did not end
    // the load.
    EXPECT_NE(m_pEvents->FindEvent("EventId_Nowhere"), nullptr) << "events after the repeat still load";
    EXPECT_TRUE(m_capture.Contains("EventId_Bare is declared twice"));
    EXPECT_TRUE(m_pEvents->SendEvent("EventId_Nowhere"));
}

TEST_F(CatalogueTest, SpecialOptionsFilterParametersPerProvider)
{
    LoadFixtures();
    // The three values are set before the build, because the event takes its copy there.
    m_pParameters->SetIntegerParameter("MeasureId_FIREBASE_ONLY", 5);
    m_pParameters->SetStringParameter("MeasureId_ALL", "a");
    m_pParameters->SetBooleanParameter("MeasureId_NONE_LISTED", true);
    const auto event = Built("EventId_Filtered");
    EXPECT_EQ(event->GetName(), "filtered");
    ASSERT_NE(event->GetSendToServices(), nullptr);
    // The set says where the event goes. It does not decide which parameters go along; that is
    // tested per provider below.
    EXPECT_EQ(*event->GetSendToServices(), (ProviderIDSet{"FirebaseAnalytics", "Other"}));
    // Changed on purpose after the build: the pushes below must still show "a".
    m_pParameters->SetStringParameter("MeasureId_ALL", "set after the build");

    struct Case
    {
        const char* m_sProvider;
        std::vector<std::string> m_keys;
    };
    // The parameter "all" goes to each provider asked about, "firebase_only" needs the Firebase
    // name and "none_listed" the name "None". "Other" may receive the event but is left with the
    // shared parameter alone.
    const std::vector<Case> cases{
        {"FirebaseAnalytics", {"firebase_only", "all"}},
        {"None", {"all", "none_listed"}},
        {"Other", {"all"}},
    };
    for (const Case& c : cases)
    {
        // A new dictionary per provider, so that keys from one push cannot hide a missing key in
        // the next.
        AnalyticsDictionary dict;
        event->PushDataToDict(ServiceProviderID(c.m_sProvider), dict);
        EXPECT_EQ(Keys(dict), c.m_keys) << c.m_sProvider;
        EXPECT_EQ(std::get<std::string>(*dict.Find("all")), "a") << "captured at the build";
    }
    // The minimal push starts from a dictionary that already holds two foreign entries. Both must
    // be gone afterwards, leaving just what the event itself gives this provider.
    AnalyticsDictionary minimal;
    minimal.Add("d", 1.0);
    minimal.Add("stray", 2);
    event->PushDataToDict_Minimal(ServiceProviderID("FirebaseAnalytics"), minimal);
    EXPECT_EQ(Keys(minimal), (std::vector<std::string>{"firebase_only", "all"}));

    AnalyticsDictionary bare;
    bare.Add("d", 1.0);
    Built("EventId_Bare")->PushDataToDict_Minimal(ServiceProviderID("Any"), bare);
    EXPECT_TRUE(bare.Empty()) << "no parameters: nothing is kept";
}

// Answers MeasureId_TWO_TYPES with 1, 2, 3... at each read.
class CountingGetter final : public IAnalyticsParameterValueGetter
{
public:
    // The count goes up before it is returned, so the first read gives 1. Other identifiers are
    // reported as not found and do not move the count.
    std::int32_t GetIntegerParameter(const std::string& i_parameterID, bool& o_bFound) override
    {
        o_bFound = i_parameterID == "MeasureId_TWO_TYPES";
        return o_bFound ? ++m_iReads : 0;
    }
    std::string GetStringParameter(const std::string&, bool& o_bFound) override
    {
        o_bFound = false;
        return {};
    }
    bool GetBooleanParameter(const std::string&, bool& o_bFound) override
    {
        o_bFound = false;
        return false;
    }
    float GetFloatParameter(const std::string&, bool& o_bFound) override
    {
        o_bFound = false;
        return 0.0f;
    }

private:
    // Belongs to the getter, so a store loaded with a new getter starts again at 1.
    std::int32_t m_iReads = 0;
};

// What the adapter receives for events sent by identifier: each identifier once in its first place with its
// last value, the store's names as they stand at the push, including after the store is loaded again
// between two sends or between a send and its push.
TEST_F(CatalogueTest, SentEventsCarryTheirCapturedValuesUnderTheStoresNames)
{
    // One of EventId_Filtered's providers; it pushes as "None".
    auto adapter = std::make_shared<test::RecordingAnalyticsService>("FirebaseAnalytics");
    UseRecordingAdapter(adapter);
    LoadFixtures();
    const std::string parameters = Fixture("SpecialOptionsParameters.xml");
    std::string renamed = parameters;
    // The search text Name="all" is ten characters long, hence the 10. Only the first match is
    // replaced, which is the declaration that counts when an identifier is declared twice.
    renamed.replace(renamed.find("Name=\"all\""), 10, "Name=\"renamed\"");
    const auto reload = [&](const std::string& i_text)
    {
        m_pParameters->SetParametersStructureXML(i_text);
        // A new getter on each load starts the count again, and the load puts the other slots back
        // to their defaults.
        m_pParameters->Load(std::make_shared<CountingGetter>());
    };
    const auto sendAndPush = [&](const char* i_eventID)
    {
        EXPECT_TRUE(m_pEvents->SendEvent(i_eventID));
        // The send only queues the event; the adapter gets it in this step. Without the step,
        // back() would return an older call or have none to return.
        Step();
        return adapter->Calls("SendEvent").back().m_params;
    };
    // LoadFixtures loads without a getter, so a second load is needed to bring in the counting
    // one. Values have to be set after it.
    reload(parameters);
    m_pParameters->SetStringParameter("MeasureId_ALL", "a");
    m_pParameters->SetBooleanParameter("MeasureId_NONE_LISTED", true);

    // The repeated identifier is read twice during the build, giving 1 and then 2. The second
    // value replaces the first, but the key keeps its first place, ahead of "all".
    const AnalyticsDictionary repeated = sendAndPush("EventId_Repeated");
    EXPECT_EQ(Keys(repeated), (std::vector<std::string>{"two_types_float", "all"}))
        << "named after the first catalogue entry, valued by the INTEGER slot; the odd type has no value";
    EXPECT_TRUE(*repeated.Find("two_types_float") == AnalyticsValue(std::int32_t{2})) << "the last of two reads";
    EXPECT_TRUE(m_capture.Contains("Event repeated pushes key two_types_float twice"));

    const AnalyticsDictionary filtered = sendAndPush("EventId_Filtered");
    // The key "firebase_only" is absent although the adapter carries the Firebase ID, because the
    // parameters are filtered for the name it pushes under, "None".
    EXPECT_EQ(Keys(filtered), (std::vector<std::string>{"all", "none_listed"}));
    EXPECT_TRUE(*filtered.Find("none_listed") == AnalyticsValue(true));

    reload(renamed);
    // The reload has cleared the string, so it is set again, this time to "b" to tell it from the
    // earlier "a".
    m_pParameters->SetStringParameter("MeasureId_ALL", "b");
    EXPECT_EQ(Keys(sendAndPush("EventId_Filtered")), (std::vector<std::string>{"renamed", "none_listed"}));

    // Sent while the store says "renamed" and pushed after the first catalogue is back. The key
    // must be "all", taken at the push, and the value "b", taken at the send.
    ASSERT_TRUE(m_pEvents->SendEvent("EventId_Filtered"));
    reload(parameters);
    Step();
    const AnalyticsDictionary afterReload = adapter->Calls("SendEvent").back().m_params;
    EXPECT_EQ(Keys(afterReload), (std::vector<std::string>{"all", "none_listed"}));
    EXPECT_EQ(std::get<std::string>(*afterReload.Find("all")), "b") << "captured before the reload";
    // The flag was set to true at the start, and the reload with the renamed catalogue reset it,
    // so the event captured false.
    EXPECT_TRUE(*afterReload.Find("none_listed") == AnalyticsValue(false)) << "a reload starts from defaults";
}

TEST_F(CatalogueTest, NothingLoadsWhileReadsAreBanned)
{
    engine::GameObject& gate = engine::GameObject::Create("Gate");
    auto& storage = gate.AddComponent<Brisko::Toolbox::DeviceStorage::DeviceStorageManager>();
    storage.Init(nullptr);
    const Brisko::Toolbox::DeviceStorage::EStorageOperationType reads[]{
        Brisko::Toolbox::DeviceStorage::EStorageOperationType::Read};
    // The ban has to be in place before the loads, since it is the load that asks whether reading
    // is allowed.
    storage.BanOps("test", reads);
    LoadFixtures();
    // With reads banned the stores stay unloaded. That differs from a text that cannot be parsed,
    // after which the event store counts as loaded but empty.
    EXPECT_FALSE(m_pEvents->IsLoaded());
    EXPECT_FALSE(m_pParameters->IsLoaded());
    EXPECT_FALSE(m_pEvents->SendEvent("EventId_Bare"));
}

TEST_F(CatalogueTest, SendFailsWithoutAnInitialisedAppManager)
{
    m_pManager->m_bInitialiseOnFirstGet = false;
    // The fixture's manager is removed and the step lets it go, so no manager is left when the
    // send looks for one.
    engine::Destroy(m_pManager);
    Step();
    LoadFixtures();
    EXPECT_EQ(QuellmoorAnalyticsManager::Get(), nullptr);
    EXPECT_FALSE(m_pEvents->SendEvent("EventId_Bare"));
    EXPECT_EQ(engine::FindObjectsOfType<Brisko::Services::Analytics::AnalyticsManager>(true).size(), 0u)
        << "asking never creates a manager";

    // An object of the base class is found by a search for AnalyticsManager, but it is not the
    // app's own class, so Get still answers null and the send fails.
    engine::GameObject::Create("Plain").AddComponent<Brisko::Services::Analytics::AnalyticsManager>();
    Step();
    EXPECT_EQ(QuellmoorAnalyticsManager::Get(), nullptr) << "a manager of another class is not the app's";
    EXPECT_FALSE(m_pEvents->SendEvent("EventId_Bare"));
    // Still one: the failed send did not add a manager of the app's class next to the plain one.
    EXPECT_EQ(engine::FindObjectsOfType<Brisko::Services::Analytics::AnalyticsManager>(true).size(), 1u);
}

TEST_F(CatalogueTest, InteractionSendsTheButtonAndItsScreen)
{
    auto adapter = std::make_shared<test::RecordingAnalyticsService>();
    UseRecordingAdapter(adapter);
    // This test uses the shipped catalogues, because the component sends an event and parameters
    // that must exist there under their real names.
    m_pParameters->SetParametersStructureXML(test::ShippedParameterCatalogue());
    m_pEvents->SetEventStructureXML(test::ShippedEventCatalogue());
    m_pParameters->Load(nullptr);
    m_pEvents->Load();

    engine::GameObject& screen = engine::GameObject::Create("ShopScreen");
    // The screen is the button's parent. The event takes both names from these objects, so the
    // hierarchy is part of the test.
    engine::GameObject& button = engine::GameObject::Create("BuyButton", &screen);
    auto& interaction = button.AddComponent<UIInteractionAnalyticEvent>();
    interaction.SendAnalyticEvent();
    // The event reaches the adapter in this step, not in the call above.
    Step();
    const auto sent = adapter->Calls("SendEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_sName, "ui_interaction");
    EXPECT_EQ(std::get<std::string>(*sent[0].m_params.Find("ui_name")), "BuyButton");
    EXPECT_EQ(std::get<std::string>(*sent[0].m_params.Find("ui_screen")), "ShopScreen");
    EXPECT_EQ(std::get<std::string>(*sent[0].m_params.Find("ui_action")), "CLICK");
    EXPECT_EQ(std::get<std::string>(*sent[0].m_params.Find("ui_type")), "BUTTON");
    // The button stands at the origin, which has no direction, so the location is written as
    // zeros.
    EXPECT_EQ(std::get<std::string>(*sent[0].m_params.Find("ui_location")), "(0.0, 0.0)");
}

TEST(UIInteractionAnalyticEvent, LocationIsTheUnitViewportDirection)
{
    engine::Screen::SetSize(1000, 2000);
    // The position is first divided by the screen size, 300/1000 = 0.3 and 800/2000 = 0.4. That
    // vector has the length 0.5, and dividing by it gives 0.6 and 0.8.
    EXPECT_EQ(UIInteractionAnalyticEvent::FormatLocation({300.0f, 800.0f, 0.0f}), "(0.6, 0.8)");
    // The zero vector has no length to divide by and has to stay zero.
    EXPECT_EQ(UIInteractionAnalyticEvent::FormatLocation({0.0f, 0.0f, 0.0f}), "(0.0, 0.0)");
    // The screen size is static and would otherwise carry over to later tests.
    engine::Screen::ResetToDefaults();
}

// Every identifier the game and the shell send or set is in the shipped catalogues, with its type.
TEST(ShippedCatalogues, HoldEveryIdentifierTheAppUses)
{
    const std::optional<AnalyticsParameterStructure> parameters =
        engine::xml::FromXml<AnalyticsParameterStructure>(test::ShippedParameterCatalogue());
    const std::optional<AnalyticsEventStructure> events =
        engine::xml::FromXml<AnalyticsEventStructure>(test::ShippedEventCatalogue());
    // Both results are dereferenced from here on, so the test has to stop if either catalogue does
    // not parse.
    ASSERT_TRUE(parameters && events);

    std::map<std::string, std::string> types;
    std::set<std::string> names;
    for (const AnalyticsParameter& parameter : parameters->Parameters())
    {
        // The insertion fails for an identifier already seen, so this also proves that no
        // parameter is declared twice. The names are held to the same rule, as two equal names
        // would meet under one key in an event.
        EXPECT_TRUE(types.emplace(parameter.m_identifier, parameter.m_type).second) << parameter.m_identifier;
        EXPECT_TRUE(names.insert(parameter.m_name).second) << parameter.m_name;
    }
    // Adding or removing a parameter means changing this number. It is checked before the lookups
    // below, because operator[] adds an entry for an identifier it does not find.
    EXPECT_EQ(types.size(), 88u);
    for (const char* id : {"UI_NAME",
                           "UI_SCREEN",
                           "UI_ACTION",
                           "UI_TYPE",
                           "AD_POINT",
                           "AD_STATUS",
                           "AD_TYPE",
                           "FTUE_NAME",
                           "PROGRESS_CHANNEL",
                           "PROGRESS_STEP_NAME",
                           "GOLD_EARNED",
                           "GOLD_SPENT",
                           "EARN_RATE",
                           "FOOD_UNLOCKED_NAME",
                           "LEVEL_NAME",
                           "OFFER_NAME",
                           "TRANSACTION_ID",
                           "OPTION_1",
                           "OPTION_2",
                           "OPTION_3",
                           "COST_1",
                           "COST_2",
                           "COST_3",
                           "REWARDED_AD_AVAILABLE",
                           "CHOICE",
                           "SHORTFALL",
                           "OFFER_STATUS",
                           "SESSION_STATE",
                           "TOS_TERMS_RESPONSE_CHOICE"})
    {
        // A missing identifier gives an empty type and so fails the comparison, with its name in
        // the message, and the loop goes on to the rest.
        EXPECT_EQ(types[std::string("MeasureId_") + id], "STRING") << id;
    }
    for (const char* id : {"AD_ECPM", "FTUE_STEP", "PROGRESS_STEP_ORDER", "INVENTORY_VC_COINS", "AVERAGE_FPS",
                           "UNLOCK_INDEX", "LEVEL", "PRESTIGE_COUNT", "EXP"})
    {
        EXPECT_EQ(types[std::string("MeasureId_") + id], "INTEGER") << id;
    }
    for (const char* id : {"AD_CLICKED", "AD_LEFT_APPLICATION", "DOUBLE_IT", "AD_DOUBLER"})
    {
        EXPECT_EQ(types[std::string("MeasureId_") + id], "BOOLEAN") << id;
    }

    std::set<std::string> eventIDs;
    for (const AnalyticsXMLEvent& event : events->Events())
    {
        // Only the first of two events with the same identifier would be loaded, so a repeat here
        // would silently drop the second one's parameters.
        EXPECT_TRUE(eventIDs.insert(event.m_identifier).second) << event.m_identifier;
        for (const std::string& parameterID : event.Parameters())
        {
            // Each parameter an event lists must be declared in the parameter catalogue, otherwise
            // the event would go out without it.
            EXPECT_EQ(types.count(parameterID), 1u) << event.m_identifier << " lists " << parameterID;
        }
    }
    for (const char* id : {"ClientDevice",
                           "AdsNotAvailable",
                           "SessionStart",
                           "CoreStarted",
                           "HomeScreen",
                           "GameSuspended",
                           "GameEnded",
                           "CoreFinished",
                           "UiInteraction",
                           "AdShow",
                           "AdClosed",
                           "AdViewed",
                           "KQPopup",
                           "FoodUnlocked",
                           "LevelUp",
                           "Prestige",
                           "FtueStep",
                           "PlayerProgression",
                           "GameStarted",
                           "GameRestarted",
                           "FPSHome",
                           "FPSCore",
                           "TOSShown",
                           "TOSViewed",
                           "TOSResponded",
                           "AttributionInitDone",
                           "AdRequest",
                           "LocalNotificationSelect",
                           "Hit"})
    {
        // The prefix is added here, so the list holds the bare names.
        EXPECT_EQ(eventIDs.count(std::string("EventId_") + id), 1u) << id;
    }
    // Identifiers are compared with case. The constant's own name has "UI" but its value has "Ui",
    // as in the catalogue; bringing the two into line would break the lookup of this event.
    EXPECT_EQ(AnalyticsConstants::kEventId_UIInteraction, std::string("EventId_UiInteraction"));
    EXPECT_NE(AnalyticsConstants::kEventId_UIInteraction, std::string("EventId_UIInteraction"));
}
} // namespace
