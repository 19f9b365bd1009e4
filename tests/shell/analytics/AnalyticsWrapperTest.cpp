/*
 * Tests the way of an analytics event from an XML catalogue to the analytics manager. The fixture
 * writes a small catalogue to a temporary resources folder, and StartWrapper puts a wrapper on an
 * object together with a manager that keeps what it is sent. Tests then build events by name with
 * MakeEvent, add parameters and call Send. A sent event reaches the manager when Step runs a
 * frame, so each count of arrivals comes after a Step.
 */
#include "shell/analytics/AnalyticsWrapper.h"

#include "../TempResourcesFolder.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <vector>

namespace
{
using Brisko::Services::Analytics::AnalyticEvent;
using Brisko::Services::Analytics::AnalyticsDictionary;
using Quellmoor::Analytics::AEvent;
using Quellmoor::Analytics::AnalyticsWrapper;
namespace Wrap1 = Quellmoor::Analytics::AnalyticsWrap1;

// Keeps what the wrapper hands over.
class RecordingAnalyticsManager : public Brisko::Services::Analytics::AnalyticsManager
{
    ENGINE_COMPONENT(RecordingAnalyticsManager, "Test.RecordingAnalyticsManager")

public:
    void SendEvent(std::shared_ptr<AnalyticEvent> i_event) override { m_events.push_back(std::move(i_event)); }
    std::vector<std::shared_ptr<AnalyticEvent>> m_events;
};

// The first event has blanks and a repeat in SendTo, one required and one optional parameter. The
// second declares no parameters but allows dynamic ones, and has no SendTo.
constexpr const char* kCatalogue = R"(<AnalyticsEventStructure><EventData>
  <Event Name="terms_shown" Description="shown" SendTo=" Firebase, ,Firebase ,Singular ">
    <Parameters><Parameter>version</Parameter><Parameter Optional="true">source</Parameter></Parameters>
  </Event>
  <Event Name="sess_start" Description="start" DynamicParameters="true" />
</EventData></AnalyticsEventStructure>)";

class AnalyticsWrapperTest : public test::EngineFixture
{
protected:
    AnalyticsWrapperTest() { m_resources.Write("AnalyticsEventStructure.xml", kCatalogue); }
    // The catalogue outlives the wrapper that loaded it, so without this the next test would start
    // with this one's events.
    ~AnalyticsWrapperTest() override { AnalyticsWrapper::ClearCatalogue(); }

    AnalyticsWrapper& StartWrapper()
    {
        auto& object = engine::GameObject::Create("Analytics");
        // Each call overwrites m_manager, so a test that starts two wrappers must save the first
        // pointer itself.
        m_manager = &object.AddComponent<RecordingAnalyticsManager>();
        // The object is inactive while the wrapper is added, so m_analyticsMang is already set
        // when the object becomes active.
        object.SetActive(false);
        auto& wrapper = object.AddComponent<AnalyticsWrapper>();
        wrapper.m_analyticsMang = m_manager;
        object.SetActive(true);
        return wrapper;
    }

    shell_test::TempResourcesFolder m_resources;
    test::ConsoleCapture m_console{true};
    RecordingAnalyticsManager* m_manager = nullptr;
};

TEST(AnalyticsWrap1, SendToIsATrimmedSetWithoutRepeatsOrBlanks)
{
    using Set = std::set<std::string>;
    // An empty m_expected stands for a null set, which differs from a set with no entries. The "a
    // b,a" case shows that only the outer blanks of an entry are trimmed.
    const struct
    {
        std::optional<std::string> m_sendTo;
        std::optional<Set> m_expected;
    } cases[] = {
        {" Firebase , ,Firebase ,Singular ", Set{"Firebase", "Singular"}},
        {"Firebase", Set{"Firebase"}},
        {"a b,a", Set{"a b", "a"}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {" , ,", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
    {
        Wrap1::AnalyticsXMLEvent event;
        event.m_sendToServiceProvidersCSV = c.m_sendTo;
        const auto set = event.GetSendToServiceProvidersAsStringSet();
        const std::string label = c.m_sendTo.value_or("(missing)");
        if (!c.m_expected)
        {
            EXPECT_EQ(set, nullptr) << label;
            // A null set means no restriction, so a name that appears in no list is accepted too.
            EXPECT_TRUE(Wrap1::ShouldSendThisEventToThisServiceProvider(event, "Anything")) << label;
            continue;
        }
        ASSERT_NE(set, nullptr) << label;
        // Copied into a std::set so that the comparison does not depend on the order or type of
        // the returned container.
        EXPECT_EQ(Set(set->begin(), set->end()), *c.m_expected) << label;
        EXPECT_TRUE(Wrap1::ShouldSendThisEventToThisServiceProvider(event, *c.m_expected->begin())) << label;
        EXPECT_FALSE(Wrap1::ShouldSendThisEventToThisServiceProvider(event, "Other")) << label;
    }
}

TEST_F(AnalyticsWrapperTest, EventsAreBuiltFromTheCatalogueAndPushTheirParameters)
{
    StartWrapper();
    EXPECT_EQ(AnalyticsWrapper::MakeEvent("unknown"), nullptr);

    auto event = AnalyticsWrapper::MakeEvent("terms_shown");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetDescription(), "shown");
    ASSERT_NE(event->GetSendToServices(), nullptr);
    // The SendTo text splits into Firebase, a blank, Firebase and Singular; dropping the blank and
    // the repeat leaves two.
    EXPECT_EQ(event->GetSendToServices()->size(), 2u);
    // This event declares only "version" and "source" and is not dynamic, so both names are
    // undeclared. The 2.5 is a double, the unsupported type meant below.
    event->Add("undeclared", 3).Add("other", 2.5);
    EXPECT_NE(event->Find("undeclared"), nullptr) << "stored despite the assert";
    EXPECT_NE(event->Find("other"), nullptr) << "an unsupported type is stored too";

    AnalyticsDictionary dict;
    // Neither declared parameter was given a value, yet both keys must reach the dictionary. Only
    // the required one is reported.
    event->PushDataToDict(dict);
    EXPECT_TRUE(dict.ContainsKey("version"));
    EXPECT_TRUE(dict.ContainsKey("source"));
    EXPECT_TRUE(m_console.Contains("[AEvent]: The parameter 'version' is missing a value for event 'terms_shown'."));
    EXPECT_FALSE(m_console.Contains("'source' is missing")) << "optional parameters need no value";

    auto dynamic = AnalyticsWrapper::MakeEvent("sess_start");
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->GetSendToServices(), nullptr) << "no SendTo: every provider";
    // The big value needs the 64-bit operand, because shifting a 32-bit integer by 40 is
    // undefined.
    dynamic->Add("name", "text").Add("flag", true).Add("big", std::int64_t{1} << 40);
    ASSERT_NE(dynamic->Find("name"), nullptr);
    // A string literal can also convert to bool. std::get throws if the value was stored as
    // anything but std::string.
    EXPECT_EQ(std::get<std::string>(*dynamic->Find("name")), "text");
}

TEST_F(AnalyticsWrapperTest, ASecondWrapperReloadsTheCatalogueAndTakesOver)
{
    StartWrapper();
    RecordingAnalyticsManager* firstManager = m_manager;
    AnalyticsWrapper& second = StartWrapper();
    EXPECT_EQ(AnalyticsWrapper::Get(), &second);
    AnalyticsWrapper::MakeEvent("sess_start")->Send();
    Step();
    EXPECT_EQ(m_manager->m_events.size(), 1u);

    engine::Destroy(second.gameObject());
    Step();
    // The first wrapper does not step back in when the second one is destroyed.
    EXPECT_EQ(AnalyticsWrapper::Get(), nullptr);
    // MakeEvent still finds the event with no wrapper alive, so its result can be used without a
    // null check here.
    AnalyticsWrapper::MakeEvent("sess_start")->Send();
    Step();
    EXPECT_TRUE(firstManager->m_events.empty()) << "sent with no live wrapper: dropped";
}

TEST_F(AnalyticsWrapperTest, EventsFromFourThreadsArriveOnTheMainThreadInPerThreadOrder)
{
    StartWrapper();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    auto event = AnalyticsWrapper::MakeEvent("sess_start");
                    event->Add("thread", t).Add("seq", i);
                    event->Send();
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // All threads have been joined, so 800 events are waiting at this point and none may have been
    // delivered.
    EXPECT_TRUE(m_manager->m_events.empty()) << "nothing reaches the manager off the main thread";
    Step();
    ASSERT_EQ(m_manager->m_events.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // Holds the next expected sequence number for each thread, starting at 0. Threads may
    // interleave: arrivals 0/0, 2/0, 0/1 (thread/seq) pass, while 0/1 before 0/0 fails.
    std::map<int, int> next;
    for (const auto& sent : m_manager->m_events)
    {
        const auto& event = dynamic_cast<const AEvent&>(*sent);
        const int thread = std::get<std::int32_t>(*event.Find("thread"));
        EXPECT_EQ(std::get<std::int32_t>(*event.Find("seq")), next[thread]++);
    }
}

TEST_F(AnalyticsWrapperTest, WithoutTheCatalogueEveryEventIsMissing)
{
    // The file has to go before StartWrapper, because the catalogue is loaded when the wrapper
    // starts.
    m_resources.Remove("AnalyticsEventStructure.xml");
    StartWrapper();
    EXPECT_EQ(AnalyticsWrapper::MakeEvent("sess_start"), nullptr);
}

} // namespace
