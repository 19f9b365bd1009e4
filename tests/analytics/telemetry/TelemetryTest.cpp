/*
 * Tests telemetry from the catalogue XML up to delivery at the analytics adapter. The first tests
 * parse event specs and check the dictionary an event pushes. The fixture tests then follow an
 * event from MakeEvent and Send, through the telemetry component's frame step, into the manager's
 * queue and on to a recording adapter. That path fixes the order in the tests: Step first, then
 * Delivered, which flushes the manager.
 */
#include "analytics/service/AnalyticsDictionary.h"
#include "analytics/telemetry/Analytics.h"
#include "core/assets/AssetLoadingUtil.h"
#include "core/storage/DeviceStorageManager.h"
#include "engine/object/GameObject.h"
#include "tests/analytics/support/RecordingAnalyticsService.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <set>
#include <thread>

using Brisko::Services::Analytics::AnalyticsDictionary;
using Brisko::Services::Analytics::AnalyticsManager;
using Brisko::Services::Analytics::AnalyticsValue;
using Brisko::Services::Telemetry::Analytics;
using Brisko::Services::Telemetry::TelemetryEvent;
namespace Xml = Brisko::Services::Telemetry::Telemetry;

namespace
{
// Wraps one Event element in the catalogue's outer tags and returns a copy of the parsed event. A
// parse failure is reported here with its error text and gives null, as does a structure without
// events, so callers assert on the pointer before using it.
std::shared_ptr<Xml::AnalyticsXMLEvent> Spec(const std::string& i_eventXml)
{
    const std::string text =
        "<AnalyticsEventStructure><EventData>" + i_eventXml + "</EventData></AnalyticsEventStructure>";
    std::string error;
    std::optional<Xml::AnalyticsEventStructure> structure =
        engine::xml::FromXml<Xml::AnalyticsEventStructure>(text, &error);
    EXPECT_TRUE(structure.has_value()) << error;
    if (!structure || structure->m_event.empty())
    {
        return nullptr;
    }
    return std::make_shared<Xml::AnalyticsXMLEvent>(structure->m_event.front());
}

// Keeps the dictionary's iteration order, which the push test compares exactly.
std::vector<std::string> Keys(const AnalyticsDictionary& i_dict)
{
    std::vector<std::string> keys;
    for (const auto& entry : i_dict)
    {
        keys.push_back(entry.first);
    }
    return keys;
}
} // namespace

TEST(TelemetryCatalogue, SendToTextsBecomeASetOrNull)
{
    struct Case
    {
        const char* m_attribute;
        std::optional<std::set<std::string>> m_expected;
    };
    // The first row covers trimming, a blank entry and a duplicate: " FirebaseAnalytics ,
    // ,FirebaseAnalytics " ends as a single name. Blank text and a missing attribute both give
    // null, not an empty set.
    const Case cases[] = {
        {R"( SendTo=" FirebaseAnalytics , ,FirebaseAnalytics ")", std::set<std::string>{"FirebaseAnalytics"}},
        {R"( SendTo="A,B")", std::set<std::string>{"A", "B"}},
        {R"( SendTo="  ")", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const auto spec = Spec(std::string("<Event Name=\"e\"") + c.m_attribute + "/>");
        ASSERT_NE(spec, nullptr);
        const auto set = spec->GetSendToServiceProvidersAsStringSet();
        if (!c.m_expected)
        {
            EXPECT_EQ(set, nullptr) << c.m_attribute;
            continue;
        }
        ASSERT_NE(set, nullptr) << c.m_attribute;
        EXPECT_EQ(std::set<std::string>(set->begin(), set->end()), *c.m_expected) << c.m_attribute;
        // Compares the pointers, not the contents, so an event that built an equal set of its own
        // would fail.
        EXPECT_EQ(TelemetryEvent(spec).GetSendToServices(), set) << "the event shares the catalogue's set";
    }
}

TEST(TelemetryCatalogue, TheShippedCatalogueDeclaresTheOverrideEvents)
{
    const std::optional<Xml::AnalyticsEventStructure> structure =
        Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLResources<Xml::AnalyticsEventStructure>(
            Analytics::ANALYTICS_STRUCTURE_FILENAME);
    ASSERT_TRUE(structure.has_value());
    // Parameter names are collected in catalogue order. Looking up an event that isn't declared
    // creates an empty list, so a missing event fails the comparison below instead of crashing.
    std::map<std::string, std::vector<std::string>> declared;
    for (Xml::AnalyticsXMLEvent event : structure->m_event)
    {
        for (const Xml::AnalyticsParameter& parameter : event.GetParameters())
        {
            declared[event.GetName()].push_back(parameter.GetName());
        }
    }
    EXPECT_EQ(declared["xml_update_collection"], (std::vector<std::string>{"label", "version"}));
    EXPECT_EQ(declared["xml_updated"], (std::vector<std::string>{"target", "label", "version", "success", "reason"}));
}

TEST(TelemetryEvent, PushKeepsCatalogueOrderThenAddedNamesWithNulls)
{
    test::ConsoleCapture console(true);
    const auto spec = Spec(R"(<Event Name="ev" Description="d"><Parameters>
        <Parameter>first</Parameter><Parameter Optional="true">maybe</Parameter><Parameter>second</Parameter>
        </Parameters></Event>)");
    ASSERT_NE(spec, nullptr);
    auto event = std::make_shared<TelemetryEvent>(spec);
    EXPECT_EQ(event->GetName(), "ev");
    EXPECT_EQ(event->GetDescription(), "d");
    // "second" is added before "first" on purpose: the catalogue's order must win for declared
    // names, while "extra" and "odd" follow in the order they were added. The value 1 << 33
    // doesn't fit in 32 bits, so a narrowing store would be noticed.
    event->Add("second", std::int32_t{2}).Add("extra", std::int64_t{1} << 33).Add("odd", 1.5).Add("first", "one");

    AnalyticsDictionary dict;
    event->PushDataToDict(dict);
    EXPECT_EQ(Keys(dict), (std::vector<std::string>{"first", "maybe", "second", "extra", "odd"}));
    EXPECT_EQ(*dict.Find("first"), AnalyticsValue(std::string("one")));
    // A declared parameter without a value still gets its key, holding null.
    EXPECT_EQ(*dict.Find("maybe"), AnalyticsValue(std::monostate{}));
    EXPECT_EQ(*dict.Find("extra"), AnalyticsValue(std::int64_t{1} << 33)) << "undeclared names are stored anyway";
    EXPECT_EQ(*dict.Find("odd"), AnalyticsValue(1.5)) << "unsupported types are stored anyway";
    // This count has to come before the second event is pushed, because that push logs its
    // missing-value messages to the same capture.
    EXPECT_EQ(console.Count(engine::ELogType::Warning), 0u) << "an optional null is no warning";

    // Nothing is added to this event, so all three declared keys appear as nulls. The two required
    // ones are each reported, the optional one is not.
    auto missing = std::make_shared<TelemetryEvent>(spec);
    AnalyticsDictionary partial;
    missing->PushDataToDict(partial);
    EXPECT_EQ(partial.Size(), 3u);
    EXPECT_TRUE(console.Contains("The parameter 'first' is missing a value for event 'ev'."));
    EXPECT_TRUE(console.Contains("The parameter 'second' is missing a value for event 'ev'."));
    EXPECT_FALSE(console.Contains("'maybe'"));
}

namespace
{
// An analytics manager with a recording adapter, and the telemetry component.
class TelemetryComponentTest : public test::EngineFixture
{
protected:
    // The hook is registered before the first Step so that the manager finds it when it
    // initialises. The telemetry component is left out, because each test decides when it appears.
    TelemetryComponentTest()
    {
        m_pManager = &m_root.AddComponent<AnalyticsManager>();
        m_pManager->m_analyticsServiceProviders.push_back(std::make_shared<test::RecordingAnalyticsHook>(m_adapter));
        Step();
    }

    Analytics& AddTelemetry() { return m_root.AddComponent<Analytics>(); }

    // Events reach the adapter from the manager's queue.
    std::vector<test::RecordingAnalyticsService::Call> Delivered()
    {
        // Without the flush, events could still sit in the manager's queue. The result is
        // cumulative: it holds every event since the fixture was built, not just those since the
        // previous call.
        m_pManager->Flush();
        std::vector<test::RecordingAnalyticsService::Call> delivered;
        for (const auto& call : m_adapter->Calls("SendEvent"))
        {
            if (call.m_bHadEvent)
            {
                delivered.push_back(call);
            }
        }
        return delivered;
    }

    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    std::shared_ptr<test::RecordingAnalyticsService> m_adapter = std::make_shared<test::RecordingAnalyticsService>();
    // Created by a member initialiser, which relies on the EngineFixture base being constructed
    // first.
    engine::GameObject& m_root = engine::GameObject::Create("Root");
    AnalyticsManager* m_pManager = nullptr;
};
} // namespace

TEST_F(TelemetryComponentTest, EventsFromManyThreadsArriveOnceEachOnTheMainThread)
{
    Analytics& telemetry = AddTelemetry();
    EXPECT_EQ(Analytics::Get(), &telemetry);
    EXPECT_EQ(telemetry.GetID(), "AnalyticsWrapper");

    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The thread number is captured by value because the loop goes on changing t. The workers
        // make no assertions; they only build and send events, each labelled with its thread and a
        // rising version, such as "thread-2" and "17".
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    const std::shared_ptr<TelemetryEvent> event = Analytics::MakeEvent("xml_update_collection");
                    event->Add("label", "thread-" + std::to_string(t)).Add("version", std::to_string(i));
                    event->Send();
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // All threads have been joined, so every Send has returned. Even with the flush inside
    // Delivered nothing arrives, since the component passes events on only in its own frame.
    EXPECT_TRUE(Delivered().empty()) << "nothing is handed over off the main thread";

    Step();
    const auto delivered = Delivered();
    // 4 threads with 50 events each give 200. Together with the uniqueness check on label and
    // version below, this shows that none was lost or doubled.
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::set<std::string> seen;
    std::map<std::string, int> lastPerThread;
    for (const auto& call : delivered)
    {
        EXPECT_EQ(call.m_sName, "xml_update_collection");
        const std::string label = std::get<std::string>(*call.m_params.Find("label"));
        const int version = std::stoi(std::get<std::string>(*call.m_params.Find("version")));
        EXPECT_TRUE(seen.insert(label + "/" + std::to_string(version)).second) << "once each";
        const auto last = lastPerThread.find(label);
        // Only the order within one thread is checked; events of different threads may interleave
        // freely.
        EXPECT_TRUE(last == lastPerThread.end() || last->second < version) << "each thread's events keep their order";
        lastPerThread[label] = version;
    }
}

TEST_F(TelemetryComponentTest, EventsWithoutAComponentOrManagerAreDropped)
{
    // An event sent while no component exists goes nowhere; one queued on a component without a manager
    // is dropped at its next frame.
    Analytics& first = AddTelemetry();
    // Made while the component is alive and held past its destruction, so that Send runs with no
    // component to take the event.
    std::shared_ptr<TelemetryEvent> early = Analytics::MakeEvent("xml_updated");
    ASSERT_NE(early, nullptr);
    engine::Destroy(first);
    // The step lets the destruction take effect before Get is checked.
    Step();
    EXPECT_EQ(Analytics::Get(), nullptr);
    early->Send();

    Analytics& second = AddTelemetry();
    // Cleared before the component's first frame, so the event below is queued with no manager to
    // pass it to.
    second.m_analyticsMang = nullptr;
    Analytics::MakeEvent("xml_updated")->Send();
    Step();
    Step();
    EXPECT_TRUE(Delivered().empty());

    // The same component has just made "xml_updated", so null here comes from the unknown name and
    // not from a catalogue that failed to load.
    EXPECT_EQ(Analytics::MakeEvent("no_such_event"), nullptr);
}

TEST_F(TelemetryComponentTest, UserPropertiesGoThroughTheManager)
{
    Analytics& telemetry = AddTelemetry();
    telemetry.SetUserProperty("p", "v");
    // Read without a Step or Flush: unlike events, user properties reach the adapter during the
    // call itself.
    const auto calls = m_adapter->Calls("SetUserProperty");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].m_sName, "p");
    EXPECT_EQ(calls[0].m_sValue, "v");
}

TEST_F(TelemetryComponentTest, NothingLoadsWhileReadsAreBanned)
{
    engine::GameObject& gate = engine::GameObject::Create("Gate");
    auto& storage = gate.AddComponent<Brisko::Toolbox::DeviceStorage::DeviceStorageManager>();
    storage.Init(nullptr);
    const Brisko::Toolbox::DeviceStorage::EStorageOperationType reads[]{
        Brisko::Toolbox::DeviceStorage::EStorageOperationType::Read};
    // The ban must be in place before the telemetry component is added, otherwise the catalogue
    // could be read first.
    storage.BanOps("test", reads);
    AddTelemetry();
    // Both names are declared in the shipped catalogue, so null means that the catalogue was not
    // loaded.
    EXPECT_EQ(Analytics::MakeEvent("xml_updated"), nullptr);
    EXPECT_EQ(Analytics::MakeEvent("xml_update_collection"), nullptr);
}
