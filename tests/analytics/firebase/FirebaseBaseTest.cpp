/*
 * Drives the Firebase adapter against fake kits through its states: waiting for the dependency
 * check, ready but waiting for the remote blacklist, open, or failed. Events sent early are held
 * in a bounded queue and filtered when they leave it, while user properties wait only for
 * readiness. The fixture supplies the manager, the remote configuration provider and the kits; a
 * test builds them, answers the dependency check, steps frames and then reads the calls the fake
 * kit recorded. The user id is static and also kept in the preferences, so tests must clear it.
 */
#include "analytics/firebase/FirebaseBase.h"

#include "analytics/firebase/FirebaseAnalyticsServiceHook.h"
#include "analytics/service/AnalyticEvent.h"
#include "analytics/service/TransactionEvent.h"
#include "engine/io/Prefs.h"
#include "tests/analytics/firebase/FirebaseKitsFixture.h"

using Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics::FirebaseAnalyticsConnectionSettings;
using Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics::FirebaseAnalyticsServiceHook;
using Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics::FirebaseBase;
using Brisko::Services::Analytics::AnalyticEvent;
using Brisko::Services::Analytics::AnalyticsDictionary;
using Brisko::Services::Analytics::AnalyticsValue;
using Brisko::Services::ServicesFoundation::BriskoServiceIDConstants;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using engine::kits::firebase::AnalyticsKitCall;
using engine::kits::firebase::DependencyStatus;
using engine::kits::firebase::Parameter;
using EKind = engine::kits::firebase::AnalyticsKitCall::EKind;

namespace
{
// An event pushing fixed entries; remembers the provider it was pushed for.
class FixedEvent final : public AnalyticEvent
{
public:
    // The name is assigned in the body because it belongs to the base class and cannot be named in
    // this initialiser list.
    FixedEvent(std::string i_name, std::vector<std::pair<std::string, AnalyticsValue>> i_entries = {})
        : m_entries(std::move(i_entries))
    {
        m_eventName = std::move(i_name);
    }

    using AnalyticEvent::PushDataToDict;
    // Adds the entries in the given order, which lets a test check the order of the kit's
    // parameters. The using line above keeps the base's other overloads visible beside this one.
    void PushDataToDict(const ServiceProviderID& i_provider, AnalyticsDictionary& io_dict) override
    {
        m_sPushedFor = i_provider.GetIDValue();
        for (const auto& [key, value] : m_entries)
        {
            io_dict.Add(key, value);
        }
    }

    std::vector<std::pair<std::string, AnalyticsValue>> m_entries;
    // Stays empty until the adapter asks for the data, then holds the id of the provider it asked
    // for.
    std::string m_sPushedFor;
};

// Holds one adapter that tests drive directly, without an analytics manager in between.
class FirebaseBaseTest : public test::FirebaseKitsFixture
{
protected:
    // The static user id would otherwise carry over from a test that ran before.
    FirebaseBaseTest() { FirebaseBase::ResetUserIDForTests(); }
    ~FirebaseBaseTest() override { FirebaseBase::ResetUserIDForTests(); }

    // Manager, provider and adapter (initialised as the analytics manager would).
    void Build(bool i_bWithProvider = true)
    {
        AddManager();
        if (i_bWithProvider)
        {
            m_pProvider = &AddProvider();
        }
        // Initialising does not make the adapter ready. Until the dependency check is answered it
        // only collects what it is sent.
        m_adapter.Analytics_Init(std::make_shared<FirebaseAnalyticsConnectionSettings>());
    }
    // Available, then the remote fetch completes.
    void BecomeReady()
    {
        AnswerDependencies(DependencyStatus::Available);
        // Tests that look at the state between readiness and the finished fetch call
        // AnswerDependencies themselves and step these frames later.
        StepFrames(4);
    }
    // The result says that the adapter accepted the event, not that the kit received it: queued,
    // surplus and blocked events return true as well. The name passed as "ignored" has no effect,
    // since the kit gets the name held by the event.
    bool Send(const std::string& i_name, std::vector<std::pair<std::string, AnalyticsValue>> i_entries = {})
    {
        FixedEvent event(i_name, std::move(i_entries));
        return m_adapter.Analytics_SendEvent("ignored", &event);
    }

    FirebaseBase m_adapter;
    // Stays null when Build is called without a provider, so tests that set the SKU through it
    // need the default Build.
    Brisko::Services::RemoteConfig::FirebaseRemoteConfigProvider* m_pProvider = nullptr;
};
} // namespace

TEST_F(FirebaseBaseTest, ParametersArriveInTheKitsTypesInOrder)
{
    Build();
    BecomeReady();
    // Ten entries go in and six come out. 32-bit integers widen to 64 bits, floats widen to double
    // and booleans become the texts "true" and "false". The double, the character, the null and
    // the entry with an empty key are dropped.
    FixedEvent event("typed", {{"text", std::string("x")},
                               {"i32", std::int32_t{-3}},
                               {"f32", 0.1f},
                               {"i64", std::int64_t{1} << 40},
                               {"yes", true},
                               {"no", false},
                               {"f64", 2.5},
                               {"char", char16_t{u'c'}},
                               {"null", std::monostate{}},
                               {"", std::string("no key")}});
    ASSERT_TRUE(m_adapter.Analytics_SendEvent("ignored", &event));
    EXPECT_EQ(event.m_sPushedFor, "FirebaseAnalytics");

    const std::vector<AnalyticsKitCall> events = m_analytics->Calls(EKind::Event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_sName, "typed");
    EXPECT_EQ(events[0].m_parameters, (std::vector<Parameter>{{"text", std::string("x")},
                                                              {"i32", std::int64_t{-3}},
                                                              {"f32", static_cast<double>(0.1f)},
                                                              {"i64", std::int64_t{1} << 40},
                                                              {"yes", std::string("true")},
                                                              {"no", std::string("false")}}));
    // Index 2 is "f32". Widening 0.1f gives about 0.100000001, which differs from the double 0.1.
    EXPECT_NE(std::get<double>(events[0].m_parameters[2].m_value), 0.1) << "the float widened, not the decimal";
}

TEST_F(FirebaseBaseTest, ReadinessSetsUpTheKitAndSendsWhatArrivedEarly)
{
    Build();
    // Before readiness there is no id yet, and a fixed text is returned in its place.
    EXPECT_EQ(m_adapter.Analytics_GetUserID(), "Invalid UserId");
    // Waiting properties are kept by name: the second "build_number" replaces the value "1" but
    // keeps its place ahead of "remote_data_version". The empty value is dropped.
    m_adapter.Analytics_SetUserProperty("build_number", "1");
    m_adapter.Analytics_SetUserProperty("empty", "");
    m_adapter.Analytics_SetUserProperty("build_number", "2");
    m_adapter.Analytics_SetUserProperty("remote_data_version", "1");
    EXPECT_TRUE(Send("early_one", {{"n", std::int32_t{1}}}));
    EXPECT_TRUE(Send("early_two"));
    EXPECT_FALSE(m_adapter.Analytics_IsInitialised());
    EXPECT_TRUE(m_analytics->Calls().empty()) << "nothing reaches the kit before readiness";
    EXPECT_EQ(m_adapter.GetQueuedEventCount(), 2u);

    // The setup and the waiting properties go out with readiness, while the events stay queued for
    // the blacklist.
    AnswerDependencies(DependencyStatus::Available);
    EXPECT_TRUE(m_adapter.Analytics_IsInitialised());
    const std::string id = m_adapter.Analytics_GetUserID();
    // With no stored id a new one is made, 32 upper-case hexadecimal digits, and saved for the
    // next start.
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(engine::Prefs::GetString("FIREBASE_USER_ID"), id);

    // The order is part of the check: collection is enabled first, and both user ids are set
    // before the waiting properties.
    std::vector<AnalyticsKitCall> expected = {
        AnalyticsKitCall::Make(EKind::CollectionEnabled),
        AnalyticsKitCall::Make(EKind::UserProperty, "store", "Google"),
        AnalyticsKitCall::Make(EKind::UserId, id),
        AnalyticsKitCall::Make(EKind::CrashReporterUserId, id),
        AnalyticsKitCall::Make(EKind::UserProperty, "build_number", "2"),
        AnalyticsKitCall::Make(EKind::UserProperty, "remote_data_version", "1"),
    };
    // Make is given no flag here, so the expected value is set by hand.
    expected[0].m_bEnabled = true;
    const std::vector<AnalyticsKitCall> calls = m_analytics->Calls();
    // Stops the test if there are too few calls, because the range built below would run past the
    // end.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<AnalyticsKitCall>(calls.begin(), calls.begin() + static_cast<long>(expected.size())),
              expected);
    EXPECT_TRUE(m_analytics->Calls(EKind::Event).empty()) << "early events wait for the remote blacklist";
    EXPECT_EQ(m_adapter.GetQueuedEventCount(), 2u);

    StepFrames(4); // the remote fetch completes
    EXPECT_EQ(m_adapter.GetQueuedEventCount(), 0u);
    std::vector<AnalyticsKitCall> events = {AnalyticsKitCall::Make(EKind::Event, "early_one"),
                                            AnalyticsKitCall::Make(EKind::Event, "early_two")};
    // The value went in as a 32-bit integer and reaches the kit as a 64-bit one, after the queue
    // too.
    events[0].m_parameters = {{"n", std::int64_t{1}}};
    EXPECT_EQ(m_analytics->Calls(EKind::Event), events);

    m_adapter.Analytics_SetUserProperty("later", "v");
    EXPECT_EQ(m_analytics->Calls().back(), AnalyticsKitCall::Make(EKind::UserProperty, "later", "v"))
        << "straight to the kit";
}

TEST_F(FirebaseBaseTest, UserIdComesFromTheStoredIdsInOrder)
{
    struct Case
    {
        const char* m_ddsdk;
        const char* m_firebase;
        const char* m_manager;
        const char* m_expected; // null: a new id
    };
    // The first usable id wins, in the order of the fields. An empty or blank text counts as
    // missing: "" under the first key falls through to "FB", and three blanks under the last lead
    // to a new id.
    const Case cases[] = {
        {"DD", "FB", "TV", "DD"},
        {"", "FB", "TV", "FB"},
        {nullptr, nullptr, "TV", "TV"},
        {nullptr, nullptr, "   ", nullptr},
        {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        // Each pass stores its id under FIREBASE_USER_ID and in the static, so both must be
        // cleared or the next case would find the previous id.
        engine::Prefs::DeleteAll();
        FirebaseBase::ResetUserIDForTests();
        if (c.m_ddsdk != nullptr)
        {
            engine::Prefs::SetString("DDSDK_USER_ID", c.m_ddsdk);
        }
        if (c.m_firebase != nullptr)
        {
            engine::Prefs::SetString("FIREBASE_USER_ID", c.m_firebase);
        }
        if (c.m_manager != nullptr)
        {
            engine::Prefs::SetString("TAVRIK_ANALYTICSMANAGER_ANALYTICS_USER_ID", c.m_manager);
        }
        FirebaseBase adapter;
        // Readiness is reported to the adapter directly, so this test needs neither manager nor
        // provider.
        adapter.OnFirebaseReady(DependencyStatus::Available);
        const std::string id = adapter.Analytics_GetUserID();
        if (c.m_expected != nullptr)
        {
            EXPECT_EQ(id, c.m_expected);
        }
        else
        {
            // A new id cannot be predicted, so its length is what is checked.
            EXPECT_EQ(id.size(), 32u);
        }
        // Whichever key the id came from, it is written back under the adapter's own key.
        EXPECT_EQ(engine::Prefs::GetString("FIREBASE_USER_ID"), id);
        // The fake kit's calls add up over the cases, so the last one belongs to this pass.
        EXPECT_EQ(m_analytics->Calls(EKind::CrashReporterUserId).back().m_sName, id);
    }
}

TEST_F(FirebaseBaseTest, AFailedReadinessDropsTheWaitingEventsAndRefusesLaterOnes)
{
    Build();
    EXPECT_TRUE(Send("early"));
    // A failed check is final for the queue: the one waiting event is dropped and counted in the
    // log.
    AnswerDependencies(DependencyStatus::UnavailableDisabled);
    EXPECT_FALSE(m_adapter.Analytics_IsInitialised());
    EXPECT_EQ(m_adapter.GetQueuedEventCount(), 0u);
    EXPECT_TRUE(m_console.Contains("1 events sent before Firebase was ready are dropped."));
    EXPECT_TRUE(m_console.Contains("Could not resolve all Firebase dependencies: UnavailableDisabled"));
    // After a failure events are refused with false instead of queued, since nothing would ever
    // send them.
    EXPECT_FALSE(Send("later"));
    EXPECT_TRUE(m_console.Contains("Sending event failed."));
    // Not even the setup calls are made, so the kit stays untouched.
    EXPECT_TRUE(m_analytics->Calls().empty());
}

TEST_F(FirebaseBaseTest, TheEarlyQueueIsBounded)
{
    Build();
    // Five more than fit. The surplus is accepted with true but not kept.
    for (std::size_t i = 0; i < FirebaseBase::kMaxQueuedEvents + 5; ++i)
    {
        EXPECT_TRUE(Send("e" + std::to_string(i)));
    }
    EXPECT_EQ(m_adapter.GetQueuedEventCount(), FirebaseBase::kMaxQueuedEvents);
    BecomeReady();
    const std::vector<std::string> names = m_analytics->EventNames();
    ASSERT_EQ(names.size(), FirebaseBase::kMaxQueuedEvents);
    EXPECT_EQ(names.front(), "e0");
    // The oldest events survive: the queue keeps e0 up to e(kMaxQueuedEvents - 1) and drops the
    // later arrivals.
    EXPECT_EQ(names.back(), "e" + std::to_string(FirebaseBase::kMaxQueuedEvents - 1));
}

TEST_F(FirebaseBaseTest, RemoteBlacklistBlocksEventsButReportsThemSent)
{
    Build();
    // The remote key is the SKU followed by "_FIREBASE_ANALYTICS_1_blacklist", so the SKU must be
    // set before the fetch.
    m_pProvider->m_remoteConfigConnectionSettings.SKU = "sku";
    // The number and the object are skipped without rejecting the list. In the raw string \n is a
    // JSON escape, so the last name holds a real line break once parsed.
    m_remote->SetRemoteValue("sku_FIREBASE_ANALYTICS_1_blacklist", R"(["blocked", 5, {"x":1}, "also\nblocked"])");
    BecomeReady();
    EXPECT_EQ(m_adapter.GetBlacklistedEvents(), (std::vector<std::string>{"blocked", "also\nblocked"}));
    // The log writes the line break as a backslash and an n, which keeps the message on one line.
    EXPECT_TRUE(m_console.Contains("To be blocked: also\\nblocked"));

    // Blocking is reported as success, so the caller does not take it for a failed send.
    EXPECT_TRUE(Send("blocked"));
    EXPECT_TRUE(Send("Blocked")) << "ordinal comparison";
    EXPECT_EQ(m_analytics->EventNames(), std::vector<std::string>{"Blocked"});
    EXPECT_TRUE(m_console.Contains("Sending blocked blocked by Remote Config"));
}

TEST_F(FirebaseBaseTest, EarlyEventsMeetTheRemoteBlacklistWhenTheyAreSent)
{
    Build();
    m_pProvider->m_remoteConfigConnectionSettings.SKU = "sku";
    m_remote->SetRemoteValue("sku_FIREBASE_ANALYTICS_1_blacklist", R"(["blocked"])");
    EXPECT_TRUE(Send("blocked"));
    EXPECT_TRUE(Send("kept"));
    AnswerDependencies(DependencyStatus::Available);
    // The adapter is initialised here, but the fetch is still running. Sending at once would
    // overtake the events already in the queue.
    EXPECT_TRUE(Send("after_readiness")) << "joins the wait, so the order holds";
    EXPECT_TRUE(Send("blocked"));
    EXPECT_TRUE(m_analytics->EventNames().empty());

    // The blacklist is applied as the queue empties: of blocked, kept, after_readiness, blocked,
    // the two others leave in their order.
    StepFrames(4);
    EXPECT_EQ(m_analytics->EventNames(), (std::vector<std::string>{"kept", "after_readiness"}));
    EXPECT_EQ(m_adapter.GetQueuedEventCount(), 0u);
    // With the queue empty the same filter applies to events sent directly.
    EXPECT_TRUE(Send("blocked"));
    EXPECT_TRUE(Send("later"));
    EXPECT_EQ(m_analytics->EventNames(), (std::vector<std::string>{"kept", "after_readiness", "later"}));
}

TEST_F(FirebaseBaseTest, BlacklistTextsThatAreNotAListBlockNothing)
{
    // An empty text, invalid JSON, an object and a plain JSON string. The last one names an entry
    // of the default list, yet it must not block that event.
    for (const char* text : {"", "not json", R"({"a":"b"})", R"("Evt1")"})
    {
        // A new remote kit for each pass, set before the components are added, keeps the previous
        // text out of this case.
        m_remote = std::make_shared<engine::kits::firebase::FakeFirebaseRemoteConfigKit>();
        engine::kits::firebase::FirebaseRemoteConfigKit::Set(m_remote);
        // A separate root is used so that the manager and provider of one pass can be destroyed
        // before the next pass adds its own.
        engine::GameObject& root = engine::GameObject::Create("Case");
        root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseManager>();
        root.AddComponent<Brisko::Services::RemoteConfig::FirebaseRemoteConfigProvider>();
        // No SKU is set in this test, so the key starts with the underscore.
        m_remote->SetRemoteValue("_FIREBASE_ANALYTICS_1_blacklist", text);
        FirebaseBase adapter;
        // Null settings are accepted, and the adapter still becomes ready.
        adapter.Analytics_Init(nullptr);
        BecomeReady();
        EXPECT_TRUE(adapter.Analytics_IsInitialised()) << text;
        // A remote value that is present replaces the default list even when it cannot be used, so
        // Evt1 and Evt2 are not blocked either.
        EXPECT_TRUE(adapter.GetBlacklistedEvents().empty()) << text;
        engine::Destroy(root);
        Step();
    }
}

TEST_F(FirebaseBaseTest, TheDefaultBlacklistAppliesWithoutARemoteValue)
{
    Build();
    BecomeReady();
    // No remote value was set, so the built-in list stays in force after the fetch.
    EXPECT_EQ(m_adapter.GetBlacklistedEvents(), (std::vector<std::string>{"Evt1", "Evt2"}));
    EXPECT_TRUE(Send("Evt1"));
    EXPECT_TRUE(m_analytics->EventNames().empty());
}

TEST_F(FirebaseBaseTest, WithoutAProviderTheAdapterIsStillReady)
{
    Build(false);
    // No frames are stepped afterwards: without a provider there is no blacklist to wait for, and
    // the next event goes straight to the kit.
    AnswerDependencies(DependencyStatus::Available);
    EXPECT_TRUE(m_adapter.Analytics_IsInitialised());
    EXPECT_TRUE(m_console.Contains("No remote configuration provider"));
    EXPECT_TRUE(Send("sent"));
    EXPECT_EQ(m_analytics->EventNames(), std::vector<std::string>{"sent"});
}

TEST_F(FirebaseBaseTest, OneInstanceIdRequestAtATime)
{
    Build();
    m_adapter.Analytics_Update();
    EXPECT_EQ(m_analytics->InstanceIdRequests(), 0) << "not before readiness";
    BecomeReady();
    // Five updates while the first request is unanswered must not start a second one.
    for (int i = 0; i < 5; ++i)
    {
        m_adapter.Analytics_Update();
        Step();
    }
    EXPECT_EQ(m_analytics->InstanceIdRequests(), 1);

    m_analytics->FailInstanceId("offline");
    Step();
    m_adapter.Analytics_Update();
    // A failure counts as an answer too, so the update after it does not ask again and the count
    // stays at 1.
    EXPECT_TRUE(m_adapter.HasAnalyticsID()) << "any answer ends the requests";
    EXPECT_TRUE(m_console.Contains("Encounted an error fetching app instance ID offline"));
    EXPECT_EQ(m_analytics->InstanceIdRequests(), 1);
}

TEST_F(FirebaseBaseTest, TheInstanceIdIsStored)
{
    Build();
    BecomeReady();
    // The fake now answers by itself, but the request comes from the update, and the step after it
    // delivers the answer.
    m_analytics->SetAutomaticInstanceId("instance-1");
    m_adapter.Analytics_Update();
    Step();
    EXPECT_EQ(m_adapter.GetAnalyticsInstanceID(), "instance-1");
    EXPECT_TRUE(m_console.Contains("App instance ID: instance-1"));
}

TEST_F(FirebaseBaseTest, TransactionsAfterReadiness)
{
    using namespace Brisko::Services::Analytics::AnalyticsTransactionEvents;
    Build();
    TransactionEvent::Fields fields;
    fields.m_transactionName = "buy";
    fields.m_transactionType = "iap";
    fields.m_transactionID = "T1";
    const TransactionEvent transaction(fields);
    // Transactions are not queued, unlike events: before readiness the call returns false, and
    // this transaction does not turn up later.
    EXPECT_FALSE(m_adapter.Analytics_SendTransactionEvent(transaction));
    BecomeReady();
    // A transaction without any fields returns true but sends nothing, which is why one event is
    // expected from the two calls.
    EXPECT_TRUE(m_adapter.Analytics_SendTransactionEvent(TransactionEvent(TransactionEvent::Fields{})));
    EXPECT_TRUE(m_adapter.Analytics_SendTransactionEvent(transaction));
    const std::vector<AnalyticsKitCall> events = m_analytics->Calls(EKind::Event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_sName, "transaction");
    // Fields left unset produce no parameter. The server type is added although the test did not
    // set it.
    EXPECT_EQ(events[0].m_parameters,
              (std::vector<Parameter>{{"TransactionName", std::string("buy")},
                                      {"TransactionType", std::string("iap")},
                                      {"TransactionID", std::string("T1")},
                                      {"Server", transaction.GetTransactionServerTypeAsString()}}));
}

TEST_F(FirebaseBaseTest, TheHookServesOneAdapterForAnalyticsOnly)
{
    auto& hook = m_root.AddComponent<FirebaseAnalyticsServiceHook>();
    // The provider id does not depend on the service asked for, so even ADS gets it. The adapter
    // and its settings are null for ADS.
    EXPECT_EQ(hook.GetProviderID(BriskoServiceIDConstants::ADS).GetIDValue(), "FirebaseAnalytics");
    EXPECT_TRUE(hook.DoesProviderOfferThisService(BriskoServiceIDConstants::ANALYTICS));
    EXPECT_FALSE(hook.DoesProviderOfferThisService(BriskoServiceIDConstants::ADS));
    EXPECT_TRUE(hook.GetProviderAdapterInstance(BriskoServiceIDConstants::ADS).IsNull());
    EXPECT_TRUE(hook.GetProviderAdapterSettings(BriskoServiceIDConstants::ADS).IsNull());
    const auto adapter = hook.GetProviderAdapterInstance(BriskoServiceIDConstants::ANALYTICS);
    // Stops the test on a wrong type, because the adapter is dereferenced at the end.
    ASSERT_NE(adapter.As<FirebaseBase>(), nullptr);
    // Repeated requests must return the same adapter, since the queue and the readiness state live
    // in it.
    EXPECT_EQ(adapter, hook.GetProviderAdapterInstance(BriskoServiceIDConstants::ANALYTICS));
    EXPECT_NE(
        hook.GetProviderAdapterSettings(BriskoServiceIDConstants::ANALYTICS).As<FirebaseAnalyticsConnectionSettings>(),
        nullptr);
    EXPECT_FALSE(hook.IsEditorOnly(BriskoServiceIDConstants::ANALYTICS));
    EXPECT_EQ(adapter.As<FirebaseBase>()->GetAnalyticsServiceMetaData()->GetHumanFriendlyName(), "FirebaseAnalytics");
}
