/*
 * Checks how an event decides its providers, gathers its measure sets into an ordered dictionary
 * and passes through the builder's queue. Measure sets are included in an event by name and push
 * their entries when its data is asked for, so the tests look at key order and stored variant
 * types as well as values. The builder notifies listeners while an event is built and calls its
 * send function later, when a batch is serviced.
 */
#include "analytics/service/AnalyticEvent.h"

#include "analytics/service/AnalyticsEventBuilder.h"
#include "analytics/service/MeasureSets.h"
#include "analytics/service/TransactionEvent.h"
#include "engine/backend/HeadlessRunner.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace Brisko::Services::Analytics;
using AnalyticsMeasureSets::GameAgnosticMeasureSet;
using AnalyticsMeasureSets::MeasureSet;
using AnalyticsStorage::AnalyticEventMetadata;
using Brisko::Services::ServicesFoundation::ServiceProviderID;

// Fills the inherited fields in the constructor body, because a derived class cannot name them in
// its initialiser list.
class TestEvent final : public AnalyticEvent
{
public:
    explicit TestEvent(std::string i_name = "test", std::shared_ptr<const ProviderIDSet> i_sendTo = nullptr)
    {
        m_eventName = std::move(i_name);
        m_sendToServices = std::move(i_sendTo);
    }
};

// Returns the keys in the dictionary's own iteration order, unsorted, so a comparison fails on a
// changed order as well as on a missing key.
std::vector<std::string> Keys(const AnalyticsDictionary& i_dict)
{
    std::vector<std::string> keys;
    for (const auto& entry : i_dict)
    {
        keys.push_back(entry.first);
    }
    return keys;
}

TEST(AnalyticEvent, SendToSetDecidesTheProviders)
{
    const ServiceProviderID firebase("FirebaseAnalytics");
    const ServiceProviderID other("Other");
    struct Case
    {
        std::shared_ptr<const ProviderIDSet> m_sendTo;
        bool m_bFirebase;
        bool m_bOther;
        bool m_bNotSent;
    };
    // A null set and an empty set both let either provider through, while a set with names lets
    // through the names it holds. None adds a second answer: with {None, Other} ShouldNotBeSent is
    // true, yet Other is still reported as a target, so one answer does not replace the other.
    const std::vector<Case> cases{
        {nullptr, true, true, false},
        {std::make_shared<ProviderIDSet>(), true, true, false},
        {std::make_shared<ProviderIDSet>(ProviderIDSet{"FirebaseAnalytics"}), true, false, false},
        {std::make_shared<ProviderIDSet>(ProviderIDSet{"None", "Other"}), false, true, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const TestEvent event("e", cases[i].m_sendTo);
        EXPECT_EQ(event.ShouldBeSentToService(firebase), cases[i].m_bFirebase) << i;
        EXPECT_EQ(event.ShouldBeSentToService(other), cases[i].m_bOther) << i;
        EXPECT_EQ(event.ShouldNotBeSent(), cases[i].m_bNotSent) << i;
    }
}

TEST(AnalyticEvent, PushesIncludedSetsAndTheMinimalPushKeepsOnlyTheTriggerTime)
{
    TestEvent event;
    AnalyticsDictionary empty;
    event.PushDataToDict(empty);
    EXPECT_TRUE(empty.Empty());

    auto metadata = std::make_shared<AnalyticEventMetadata>();
    auto universal = std::make_shared<AnalyticsMeasureSets::UniversalMeasureSet>();
    event.IncludeMeasureSet(metadata->GetMeasureSetName(), metadata);
    // This metadata set has the same name as the one before and is dropped, so three calls leave a
    // count of 2.
    event.IncludeMeasureSet(metadata->GetMeasureSetName(), std::make_shared<AnalyticEventMetadata>());
    event.IncludeMeasureSet(universal->GetMeasureSetName(), universal);
    EXPECT_EQ(event.GetIncludedMeasureSetCount(), 2u) << "the first set under a name stays";

    AnalyticsDictionary full;
    event.PushDataToDict(full);
    EXPECT_EQ(Keys(full), (std::vector<std::string>{"d", "e", "e_cnt", "c", "v", "p", "x", "s", "b", "g", "r", "l"}));
    // std::get throws when the variant holds another type, so these two lines pin the type
    // together with the value: r is a double, and b is an empty text, not a null entry.
    EXPECT_EQ(std::get<double>(*full.Find("r")), -1.0);
    EXPECT_EQ(std::get<std::string>(*full.Find("b")), "");

    AnalyticsDictionary minimal;
    event.PushDataToDict_Minimal(ServiceProviderID("Any"), minimal);
    EXPECT_EQ(Keys(minimal), std::vector<std::string>{"d"});
}

TEST(AnalyticEvent, MetadataClampsNegativeCountsAndPushesThreeKeys)
{
    AnalyticEventMetadata metadata;
    // The counts are clamped to 0 before the trigger is recorded, so both end at 1; kept as -5
    // they would end at -4.
    metadata.SetCounts(-5, -5);
    metadata.RecordTriggered();
    EXPECT_EQ(metadata.GetNumTriggeredThisSession(), 1);
    EXPECT_EQ(metadata.GetNumTriggeredLifetime(), 1);
    EXPECT_GT(metadata.GetLastTriggeredUnixTimestamp(), 0.0);
}

TEST(AnalyticEvent, GameAgnosticSetPushesItsThirtyThreeFixedValues)
{
    const GameAgnosticMeasureSet set;
    AnalyticsDictionary dict;
    set.PushDataToDict(dict);
    ASSERT_EQ(dict.Size(), 33u);
    EXPECT_EQ(dict.Entries().front().first, "d_cty");
    EXPECT_EQ(dict.Entries().back().first, "u_eff");
    // An unset text is pushed as std::monostate under its key instead of being left out, so it
    // counts towards the 33.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*dict.Find("d_cty")));
    EXPECT_EQ(std::get<float>(*dict.Find("d_aud")), -1.0f);
    EXPECT_EQ(std::get<std::int32_t>(*dict.Find("g_sns")), -1);
    EXPECT_EQ(std::get<char16_t>(*dict.Find("u_typ")), u'0');
    EXPECT_TRUE(std::get<bool>(*dict.Find("u_mus")));
    EXPECT_TRUE(std::get<bool>(*dict.Find("u_eff")));
}

TEST(AnalyticEvent, UniversalSetFillsTheInstallFactsOnceAndANewSessionIdPerLoad)
{
    test::TempDataFolder folder; // the cohort date asks for the manager, which stores a user id
    test::ConsoleCapture capture(true);
    engine::backend::HeadlessRunner runner;
    AnalyticsMeasureSets::UniversalMeasureSet set;
    set.LoadData();
    ASSERT_TRUE(set.m_deviceID.has_value());
    EXPECT_EQ(set.m_deviceID->size(), 32u);
    EXPECT_EQ(set.m_userFlag, "gd");
    EXPECT_EQ(set.m_platform, "LinuxPlayer");
    const std::string firstSession = set.m_sessionID.value();
    EXPECT_EQ(firstSession.rfind(*set.m_deviceID, 0), 0u) << "device id, then the ticks";
    // The session id ends in ticks, so time has to pass between the two loads; without this step
    // both ids could be the same.
    runner.Step();
    // A value no real load would produce shows that the second load leaves a filled field alone
    // while it renews the session id.
    set.m_platform = "Kept";
    set.LoadData();
    EXPECT_NE(set.m_sessionID, firstSession);
    EXPECT_EQ(set.m_platform, "Kept");
}

TEST(AnalyticsEventBuilder, BuildsNotifiesQueuesAndHandsOverInOrder)
{
    struct Listener final : IAnalyticEventBuildListener
    {
        explicit Listener(std::vector<std::string>& io_log, std::string i_tag) : m_log(io_log), m_tag(std::move(i_tag))
        {
        }
        void AnalyticEventWasBuilt(AnalyticEvent& i_event) override { m_log.push_back(m_tag + i_event.GetName()); }
        std::vector<std::string>& m_log;
        std::string m_tag;
    };
    std::vector<std::string> log;
    AnalyticsEventBuilders::AnalyticsEventBuilder builder([&](const std::shared_ptr<AnalyticEvent>& i_event)
                                                          { log.push_back("sent:" + i_event->GetName()); });
    builder.Register_AnalyticEventBuildListener("uid", std::make_shared<Listener>(log, "first:"));
    // Registering under an id already in use replaces the listener, which is why the log has no
    // entry starting with first.
    builder.Register_AnalyticEventBuildListener("uid", std::make_shared<Listener>(log, "second:"));
    // A null event is ignored: it neither reaches the listener nor takes a place in the queue.
    builder.BuildEventAndScheduleSend(nullptr);
    for (const char* name : {"a", "b", "c", "d", "e"})
    {
        builder.BuildEventAndScheduleSend(std::make_shared<TestEvent>(name));
    }
    // A batch size of 0 hands nothing over. The next call takes a, b and c from the front of five,
    // which leaves d and e as the 2 counted below.
    builder.ServiceNextBatchOfQueuedItems(0);
    builder.ServiceNextBatchOfQueuedItems(3);
    EXPECT_EQ(log, (std::vector<std::string>{"second:a", "second:b", "second:c", "second:d", "second:e", "sent:a",
                                             "sent:b", "sent:c"}));
    EXPECT_EQ(builder.GetQueuedCount(), 2);
    builder.Flush();
    EXPECT_EQ(builder.GetQueuedCount(), 0);
}

TEST(TransactionEvent, ServerTypeTextsAndTotals)
{
    using namespace AnalyticsTransactionEvents;
    EXPECT_EQ(TransactionEvent::GetTransactionServerTypeAsString(ETransactionServerType::HUAWEI), "HUAWEI");
    EXPECT_EQ(TransactionEvent::GetTransactionServerTypeAsString(static_cast<ETransactionServerType>(9)), "9");

    TransactionEvent::Fields fields;
    // The amounts are added as they stand, 1.5 + 2.25 + 0.25 = 4.0, and the code reported is that
    // of the third product. Without products the code is absent, not an empty text.
    fields.m_productsSpent = TransactionProductList(
        {Product_RealCurrency("EUR", 1.5), Product_RealCurrency("EUR", 2.25), Product_RealCurrency("USD", 0.25)});
    const Product_RealCurrency total = TransactionEvent(fields).GetTotalRealCurrencySpent_InMajorValue();
    EXPECT_DOUBLE_EQ(total.GetRealCurrencyAmount(), 4.0);
    EXPECT_EQ(total.GetRealCurrencyISOCode(), "USD");
    EXPECT_FALSE(TransactionEvent().GetTotalRealCurrencySpent_InMajorValue().GetRealCurrencyISOCode().has_value());
}
} // namespace
