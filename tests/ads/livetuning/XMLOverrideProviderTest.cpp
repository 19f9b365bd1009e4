/*
 * Follows XML override sets from remote config values, through the override provider, to patched
 * structures and the analytics events that report them. The fixture plugs a recording analytics
 * service into the real analytics manager through a provider hook. A test sets its remote values
 * first, then calls Fetch, and after that reads the override data or loads a structure. Events
 * pushes pending analytics through to the recorder before returning what was recorded. Names in
 * remote keys end in a number, and sets with higher numbers come first.
 */
#include "ads/livetuning/XMLOverrideProvider.h"

#include "analytics/service/AnalyticEvent.h"
#include "analytics/service/AnalyticsManager.h"
#include "analytics/telemetry/Analytics.h"
#include "tests/ads/service/AdsTestSupport.h"
#include "tests/analytics/firebase/FirebaseKitsFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brisko::Services::LiveTuning;
namespace Foundation = Brisko::Services::ServicesFoundation;
namespace AnalyticsNs = Brisko::Services::Analytics;

// Keeps every event the analytics manager hands over, with its parameters as text.
class EventRecorder final : public Foundation::ServiceObject, public AnalyticsNs::IAnalyticsService
{
public:
    // Holds copies of the name and parameters, so a record does not depend on the event object
    // after the send call returns.
    struct Sent
    {
        std::string m_name;
        AnalyticsNs::AnalyticsDictionary m_params;
    };

    Foundation::ServiceProviderID GetAnalyticsServiceTypeID() const override
    {
        return Foundation::ServiceProviderID("Rec");
    }
    void Analytics_Init(const Foundation::ServiceObjectRef&) override {}
    void Analytics_Update() override {}
    std::string Analytics_GetUserID() override { return "user"; }
    bool Analytics_SendEvent(const std::string& i_name, AnalyticsNs::AnalyticEvent* i_event) override
    {
        // A call without an event is accepted but leaves no record.
        if (i_event != nullptr)
        {
            Sent& sent = m_sent.emplace_back();
            sent.m_name = i_name;
            // The event writes its own parameters into the dictionary, so the recorder needs no
            // knowledge of the concrete event types.
            i_event->PushDataToDict(sent.m_params);
        }
        return true;
    }
    bool Analytics_SendTransactionEvent(const AnalyticsNs::AnalyticsTransactionEvents::TransactionEvent&) override
    {
        return true;
    }
    void Analytics_SetUserProperty(const std::string&, const std::string&) override {}
    void Analytics_Shutdown() override {}
    void Analytics_Upload() override {}

    // Never cleared, so it holds what was sent since the fixture was built.
    std::vector<Sent> m_sent;
};

// Offers the recorder for whatever service ID is asked. It hands out the same shared object each
// time, so the test reads the very instance that the analytics manager sends to.
class RecorderHook final : public Foundation::IServiceProviderHook
{
public:
    explicit RecorderHook(std::shared_ptr<EventRecorder> i_adapter) : m_adapter(std::move(i_adapter)) {}
    Foundation::ServiceProviderID GetProviderID(const Foundation::BriskoServiceID&) override
    {
        return m_adapter->GetAnalyticsServiceTypeID();
    }
    bool DoesProviderOfferThisService(const Foundation::BriskoServiceID&) override { return true; }
    Foundation::ServiceObjectRef GetProviderAdapterInstance(const Foundation::BriskoServiceID&) override
    {
        return m_adapter;
    }
    Foundation::ServiceObjectRef GetProviderAdapterSettings(const Foundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const Foundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<EventRecorder> m_adapter;
};

// Counts the update notices, so a test can tell one notice from none or from a repeat.
class Subscriber final : public IXMLOverrideSubscriber
{
public:
    void XMLOverrideSubscriber_Init() override {}
    void OnXMLOverrideUpdated() override { ++m_iTold; }
    int m_iTold = 0;
};

// One rule of the test structure, read from the ID and Weight attributes.
struct PatchedRule
{
    std::string m_id;
    int m_weight = 0;
    static void DescribeXml(engine::xml::Schema<PatchedRule>& io_schema)
    {
        io_schema.Attribute("ID", &PatchedRule::m_id).Attribute("Weight", &PatchedRule::m_weight);
    }
};

// Expects a Rules root with a RuleList of Rule elements, the shape the patched XML must still have
// when it is bound.
struct Patched
{
    std::vector<PatchedRule> m_rules;
    static void DescribeXml(engine::xml::Schema<Patched>& io_schema)
    {
        io_schema.Root("Rules").Array("RuleList", "Rule", &Patched::m_rules);
    }
};

class XMLOverrideProviderTest : public test::FirebaseKitsFixture
{
protected:
    XMLOverrideProviderTest()
    {
        auto& analytics = m_root.AddComponent<AnalyticsNs::AnalyticsManager>();
        // m_events is already set here, because default member initialisers run before the
        // constructor body.
        analytics.m_analyticsServiceProviders.push_back(std::make_shared<RecorderHook>(m_events));
        m_pAnalytics = &analytics;
        m_root.AddComponent<Brisko::Services::Telemetry::Analytics>();
        AddManager();
        // The same text starts the remote keys that the tests set, such as sku_XML_OVRD_1_0001.
        AddProvider("sku");
        m_pProvider = &m_root.AddComponent<XMLOverrideProvider>();
    }

    // Reports the Firebase dependencies as available, then runs four frames so that the fetch can
    // finish and its results reach the override provider.
    void Fetch()
    {
        AnswerDependencies(engine::kits::firebase::DependencyStatus::Available);
        StepFrames(4);
    }

    // The extra frame and the flush move queued events on to the recorder. The prefix filter then
    // drops unrelated analytics. The result covers the whole test so far, not just what is new
    // since the last call.
    std::vector<EventRecorder::Sent> Events()
    {
        Step();
        m_pAnalytics->Flush();
        std::vector<EventRecorder::Sent> telemetry;
        for (const auto& sent : m_events->m_sent)
        {
            if (sent.m_name.starts_with("xml_"))
            {
                telemetry.push_back(sent);
            }
        }
        return telemetry;
    }

    // Gives an empty string both for a missing parameter and for one that is not text, so
    // comparing with an empty string cannot tell these apart.
    static std::string Text(const EventRecorder::Sent& i_sent, const char* i_name)
    {
        const auto* value = i_sent.m_params.Find(i_name);
        return value != nullptr && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "";
    }

    std::shared_ptr<EventRecorder> m_events = std::make_shared<EventRecorder>();
    AnalyticsNs::AnalyticsManager* m_pAnalytics = nullptr;
    XMLOverrideProvider* m_pProvider = nullptr;
};

// Mixes two good sets with four bad ones, numbered so that the bad sets lie between and above the
// good ones. This shows that a bad set stops neither the rest nor the notice to subscribers.
TEST_F(XMLOverrideProviderTest, HigherKeysComeFirstAndBadSetsAreSkipped)
{
    Subscriber subscriber;
    m_remote->SetRemoteValue(
        "sku_XML_OVRD_1_0001",
        R"(<OverrideSet label="base"><O target="Rules" label="low"/><O target=""/></OverrideSet>)");
    m_remote->SetRemoteValue(
        "sku_XML_OVRD_1_0003",
        R"(<OverrideSet label="top" version="7"><O target="Rules" label="high"/><O target="Secrets"/></OverrideSet>)");
    // Not well-formed: the broken element and the root are never closed.
    m_remote->SetRemoteValue("sku_XML_OVRD_1_0002", "<OverrideSet><broken>");
    // Well-formed, but it carries a DOCTYPE that declares an entity, and such a set is skipped as
    // well.
    m_remote->SetRemoteValue("sku_XML_OVRD_1_0004",
                             R"(<!DOCTYPE d [<!ENTITY e "x">]><OverrideSet label="e">&e;</OverrideSet>)");
    // The padding alone is 1,048,576 characters, so with its tags the text is just over 1 MiB.
    m_remote->SetRemoteValue("sku_XML_OVRD_1_0005",
                             "<OverrideSet label=\"big\">" + std::string(1024 * 1024, ' ') + "</OverrideSet>");
    // Builds 70 nested elements; inside the set element that makes 71 levels, which the provider
    // rejects as a bad set.
    std::string deep;
    for (int i = 0; i < 70; ++i)
    {
        deep += "<d>";
    }
    for (int i = 0; i < 70; ++i)
    {
        deep += "</d>";
    }
    m_remote->SetRemoteValue("sku_XML_OVRD_1_0006", "<OverrideSet label=\"deep\">" + deep + "</OverrideSet>");
    // The provider needs a frame to initialise before it is asked to subscribe anyone.
    Step();
    ASSERT_TRUE(m_pProvider->IsInitialized());
    ASSERT_TRUE(m_pProvider->Subscribe(&subscriber, "tag"));
    Fetch();

    EXPECT_EQ(subscriber.m_iTold, 1) << "told despite the bad sets";
    const auto* rules = m_pProvider->GetOverrideData("Rules");
    ASSERT_NE(rules, nullptr);
    // Two overrides remain for Rules, one from each good set. The one from set 0003 precedes the
    // one from 0001, although 0001 was stored first.
    ASSERT_EQ(rules->size(), 2u);
    EXPECT_EQ((*rules)[0].Attribute("label"), "high");
    EXPECT_EQ((*rules)[1].Attribute("label"), "low");
    EXPECT_EQ(m_pProvider->GetOverrideData("Secrets"), nullptr) << "only known targets";
    for (const char* key : {"0002", "0004", "0005", "0006"})
    {
        EXPECT_TRUE(m_console.Contains(std::string("Skipped the override set 'sku_XML_OVRD_1_") + key + "'")) << key;
    }
    const auto events = Events();
    // One event for each accepted set, in the same order; the four skipped sets send none. The
    // base set has no version, so it is reported as unknown.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_name, "xml_update_collection");
    EXPECT_EQ(Text(events[0], "label"), "top");
    EXPECT_EQ(Text(events[0], "version"), "7");
    EXPECT_EQ(Text(events[1], "version"), "unknown");

    Subscriber late;
    ASSERT_TRUE(m_pProvider->Subscribe(&late, "tag"));
    EXPECT_EQ(late.m_iTold, 1) << "told at once after the update";
    EXPECT_TRUE(m_pProvider->Unsubscribe(&late, "tag"));
    // The first call removed the subscription, so a second one finds nothing and returns false.
    EXPECT_FALSE(m_pProvider->Unsubscribe(&late, "tag"));
}

TEST_F(XMLOverrideProviderTest, ExclusiveSkipsRemoteSetsButStillTells)
{
    // Must be set before Fetch, since the priority decides whether the arriving sets are taken in.
    m_pProvider->localOverridePriority = XMLOverrideProvider::LocalOverridePriority::Exclusive;
    m_remote->SetRemoteValue("sku_XML_OVRD_1_0001", R"(<OverrideSet label="x"><O target="Rules"/></OverrideSet>)");
    Subscriber subscriber;
    Step();
    m_pProvider->Subscribe(&subscriber, "tag");
    Fetch();
    EXPECT_TRUE(m_pProvider->HasRemoteConfig());
    EXPECT_EQ(subscriber.m_iTold, 1);
    // The remote set is valid and targets Rules, so the missing data comes from the Exclusive
    // priority alone.
    EXPECT_EQ(m_pProvider->GetOverrideData("Rules"), nullptr);
    EXPECT_TRUE(Events().empty());
}

TEST_F(XMLOverrideProviderTest, LoadPatchesAndReportsSuccessOnceAndFailureEveryTime)
{
    // Makes the resource loader read the test fixtures, where livetuning/OverrideTarget is found.
    adstest::FixtureResourcesScope fixtures;
    m_remote->SetRemoteValue(
        "sku_XML_OVRD_1_0002",
        R"(<OverrideSet><O target="Rules" label="add"><InsertAfter key="ID" id="First"><Rule ID="Extra" Weight="5"/></InsertAfter></O></OverrideSet>)");
    m_remote->SetRemoteValue(
        "sku_XML_OVRD_1_0001",
        R"(<OverrideSet><O target="Rules" label="heavy"><Modify key="ID" id="Last"><ModifyAttribute attrib="Weight" newval="9"/></Modify></O></OverrideSet>)");
    Fetch();
    // Called for its effect: it sends out whatever the fetch queued before the loads begin.
    Events();
    Brisko::Toolbox::AssetUtils::ResourcesDirAsAssetSource resources;
    // Both loads must give the same patched result. The second shows that patching starts again
    // from the unpatched item, as Extra would otherwise be inserted twice and the count would be
    // 4.
    for (int i = 0; i < 2; ++i)
    {
        const auto patched =
            m_pProvider->LoadStructureXml<Patched>(&resources, "livetuning/OverrideTarget", "Rules", false);
        ASSERT_TRUE(patched);
        ASSERT_EQ(patched->m_rules.size(), 3u);
        // Extra was inserted directly after First, which moves Last to index 2, where its new
        // weight of 9 is read.
        EXPECT_EQ(patched->m_rules[1].m_id, "Extra");
        EXPECT_EQ(patched->m_rules[2].m_weight, 9);
    }
    auto events = Events();
    // Two loads with two overrides each make four successes, yet just the first load reports them.
    // As the recorder keeps everything, this count also shows that fetching these unlabelled sets
    // left no event with the prefix.
    ASSERT_EQ(events.size(), 2u) << "each success is reported once";
    EXPECT_EQ(events[0].m_name, "xml_updated");
    EXPECT_EQ(Text(events[0], "target"), "Rules");
    EXPECT_EQ(Text(events[0], "label"), "add");
    EXPECT_EQ(Text(events[1], "label"), "heavy");
    EXPECT_EQ(Text(events[1], "reason"), "");
}

TEST_F(XMLOverrideProviderTest, AFailingOverrideFallsBackToTheUnpatchedItem)
{
    adstest::FixtureResourcesScope fixtures;
    // Ends up in the failing attribute's value, which the error message quotes, so the reason
    // becomes long enough to be cut.
    const std::string padding(600, 'x');
    m_remote->SetRemoteValue(
        "sku_XML_OVRD_1_0002",
        R"(<OverrideSet><O target="Rules" label="ok"><Delete key="ID" id="First"/></O></OverrideSet>)");
    // Fails on purpose: Last already has a Weight, and AddAttribute refuses an attribute that
    // exists. Its lower key puts it after the valid Delete, so the load has already changed
    // something when it fails.
    m_remote->SetRemoteValue(
        "sku_XML_OVRD_1_0001",
        R"(<OverrideSet><O target="Rules" label="bad"><Modify key="ID" id="Last"><AddAttribute attrib="Weight" newval=")" +
            padding + R"("/></Modify></O></OverrideSet>)");
    Fetch();
    Events();
    Brisko::Toolbox::AssetUtils::ResourcesDirAsAssetSource resources;
    for (int i = 0; i < 2; ++i)
    {
        const auto loaded =
            m_pProvider->LoadStructureXml<Patched>(&resources, "livetuning/OverrideTarget", "Rules", false);
        ASSERT_TRUE(loaded);
        // The Delete of First had succeeded, but both rules are back, so the result is the
        // original item and not a half-patched one.
        EXPECT_EQ(loaded->m_rules.size(), 2u) << "every override of the load is discarded";
    }
    // A resource that does not exist gives no value, and the event count below shows that it
    // reports nothing either.
    EXPECT_EQ(m_pProvider->LoadStructureXml<Patched>(&resources, "livetuning/Missing", "Rules", false), std::nullopt);
    const auto events = Events();
    // The first load sends ok and bad, the second sends bad again: a success is remembered, a
    // failure is not.
    ASSERT_EQ(events.size(), 3u) << "one success, then the failure at each load";
    EXPECT_EQ(Text(events[0], "label"), "ok");
    EXPECT_EQ(Text(events[1], "label"), "bad");
    const std::string reason = Text(events[1], "reason");
    // The reason is cut to exactly the limit and keeps its beginning, where the kind of error is
    // named.
    EXPECT_EQ(reason.size(), XMLOverrideProvider::kMaxReasonLength);
    EXPECT_TRUE(reason.starts_with("XMLMerger::ProcessFoundElem Exception: Add processing error for"));
    EXPECT_EQ(Text(events[2], "label"), "bad");
}
} // namespace
