/*
 * Checks FirebaseRemoteConfigProvider from the building of its keys to the values it hands out.
 * Subscribers register a tag, a version and their defaults; RunFetch then starts the components,
 * answers the dependency check and runs the frames in which the provider fetches and activates.
 * Afterwards the recorded statuses and the typed lookups are compared with what was put into the
 * fake kit. Remote values and fetch outcomes have to be in the fake before RunFetch, since a run
 * makes a single fetch. A separate test covers the escaping of remote text for the log.
 */
#include "analytics/remoteconfig/FirebaseRemoteConfigProvider.h"

#include "analytics/remoteconfig/RemoteConfigLogText.h"
#include "engine/device/Application.h"
#include "engine/io/Prefs.h"
#include "tests/analytics/firebase/FirebaseKitsFixture.h"

using Brisko::Services::RemoteConfig::FirebaseRemoteConfigProvider;
using Brisko::Services::RemoteConfig::IRemoteConfigSubscriber;
using Brisko::Services::RemoteConfig::RemoteConfigStatus;
using Brisko::Services::RemoteConfig::RemoteConfigSubscription;
using engine::kits::firebase::AnalyticsKitCall;
using engine::kits::firebase::DependencyStatus;

namespace
{
class Subscriber final : public IRemoteConfigSubscriber
{
public:
    void RemoteConfigSubscriber_Init() override {}
    void OnRemoteConfigUpdated(RemoteConfigStatus i_eStatus) override
    {
        m_told.push_back(i_eStatus);
        if (m_bThrow)
        {
            // Throwing from within the catch block lets throw_with_nested attach the active
            // exception. The provider thus receives a chain of two, and its log can be checked for
            // both messages.
            try
            {
                throw std::runtime_error("inner cause");
            }
            catch (...)
            {
                std::throw_with_nested(std::runtime_error("outer failure"));
            }
        }
    }

    std::vector<RemoteConfigStatus> m_told;
    bool m_bThrow = false;
};

class FirebaseRemoteConfigProviderTest : public test::FirebaseKitsFixture
{
protected:
    // Application settings are static and outlast a test. Without the resets, the development
    // build flag set by one test would change the cache time and the fetch settings seen by the
    // next.
    FirebaseRemoteConfigProviderTest() { engine::Application::ResetToDefaults(); }
    ~FirebaseRemoteConfigProviderTest() override { engine::Application::ResetToDefaults(); }

    // Manager and provider start, the kit is available, the fetch routine's frame passes and the three
    // kit continuations run.
    void RunFetch()
    {
        AnswerDependencies(DependencyStatus::Available);
        // One frame for the fetch routine plus one for each of the three continuations makes four.
        // A further asynchronous step in the provider would need a larger count here.
        StepFrames(4);
    }

    std::string UserProperty(const std::string& i_name) const
    {
        // The loop runs to the end, so the last call for a name wins. The marker text keeps a
        // property that was never sent apart from one that was sent empty.
        std::string value = "<unset>";
        for (const AnalyticsKitCall& call : m_analytics->Calls(AnalyticsKitCall::EKind::UserProperty))
        {
            if (call.m_sName == i_name)
            {
                value = call.m_sValue;
            }
        }
        return value;
    }
};
} // namespace

TEST_F(FirebaseRemoteConfigProviderTest, KeysJoinSkuTagVersionAndName)
{
    FirebaseRemoteConfigProvider& provider = AddProvider();
    EXPECT_EQ(provider.ToParameter(nullptr, "XML_OVRD", 1, "0001"), "_XML_OVRD_1_0001");
    provider.m_remoteConfigConnectionSettings.SKU = "skillet";
    EXPECT_EQ(provider.ToParameter(nullptr, "FIREBASE_ANALYTICS", 1, "blacklist"),
              "skillet_FIREBASE_ANALYTICS_1_blacklist");
    // The prefix is a key without its name but with the last underscore. The version is written as
    // a signed number, so tag A_B with version -2 ends in "A_B_-2_".
    EXPECT_EQ(provider.RemoteConfigPrefix(nullptr, "A_B", -2), "skillet_A_B_-2_");
    EXPECT_EQ(provider.m_remoteConfigConnectionSettings.ToString(), "Remote Config Conn: SKU=skillet");
}

TEST_F(FirebaseRemoteConfigProviderTest, SubscribersGetTypedValuesAfterFetchAndActivate)
{
    AddManager();
    FirebaseRemoteConfigProvider& provider = AddProvider("sku");
    Subscriber subscriber;
    // Three of the four defaults are replaced by remote values below. "untouched" gets none, so
    // its default has to survive the fetch.
    ASSERT_TRUE(provider.RemoteConfigSubscribe({&subscriber, "TUNING", 3}, {{"name", std::string("default")},
                                                                            {"enabled", false},
                                                                            {"count", std::int64_t{1}},
                                                                            {"untouched", std::string("kept")}}));
    // Remote values are stored as text under the full key, so the typed lookups have to convert
    // them: "true" becomes a bool and "42" the number 42.
    m_remote->SetRemoteValue("sku_TUNING_3_name", "remote");
    m_remote->SetRemoteValue("sku_TUNING_3_enabled", "true");
    m_remote->SetRemoteValue("sku_TUNING_3_count", "42");
    // The line break would let this value begin a log line of its own, which the console checks
    // further down rule out.
    m_remote->SetRemoteValue("FirebaseServer", "staging\nFAKE LOG LINE");

    // Before the fetch has finished, lookups do not fall back to the registered defaults: the
    // string gives nullopt instead of "default" and the long gives INT64_MAX instead of 1.
    EXPECT_EQ(provider.RemoteConfigFetchString(&subscriber, "TUNING", 3, "name"), std::nullopt);
    EXPECT_FALSE(provider.RemoteConfigFetchBool(&subscriber, "TUNING", 3, "enabled"));
    EXPECT_EQ(provider.RemoteConfigFetchLong(&subscriber, "TUNING", 3, "count"), INT64_MAX);

    RunFetch();
    EXPECT_EQ(subscriber.m_told, std::vector<RemoteConfigStatus>{RemoteConfigStatus::Success});
    EXPECT_EQ(provider.GetStatus(), RemoteConfigStatus::Success);
    EXPECT_TRUE(provider.IsInitialized());
    EXPECT_EQ(provider.GetStartupState(), FirebaseRemoteConfigProvider::FirebaseRemoteConfigStartupState::FSS_DONE);
    EXPECT_EQ(provider.RemoteConfigFetchString(&subscriber, "TUNING", 3, "name"), "remote");
    EXPECT_TRUE(provider.RemoteConfigFetchBool(&subscriber, "TUNING", 3, "enabled"));
    EXPECT_EQ(provider.RemoteConfigFetchLong(&subscriber, "TUNING", 3, "count"), 42);
    EXPECT_EQ(provider.RemoteConfigFetchString(&subscriber, "TUNING", 3, "untouched"), "kept");
    // The version is part of the key, so this looks up sku_TUNING_4_name, which was neither
    // registered nor set.
    EXPECT_EQ(provider.RemoteConfigFetchString(&subscriber, "TUNING", 4, "name"), "") << "another version";

    // The kit had the full keys and the server marker as defaults, release settings and a 4 h cache.
    const engine::kits::firebase::ConfigDefaults defaults = m_remote->LastDefaults();
    // Four registered names plus the FirebaseServer marker make five.
    EXPECT_EQ(defaults.size(), 5u);
    EXPECT_EQ(std::get<std::string>(defaults.at("FirebaseServer")), "Unknown");
    EXPECT_EQ(std::get<std::int64_t>(defaults.at("sku_TUNING_3_count")), 1);
    ASSERT_TRUE(m_remote->LastSettings().has_value());
    EXPECT_EQ(m_remote->LastSettings()->m_iMinimumFetchIntervalInMilliseconds, 0u);
    EXPECT_FALSE(m_remote->LastSettings()->m_bDeveloperMode);
    // The cache time travels with the fetch call, apart from the minimum interval in the settings,
    // which is 0 here.
    EXPECT_EQ(m_remote->FetchExpirations(), std::vector<engine::TimeSpan>{engine::TimeSpan::FromHours(4)});
    EXPECT_EQ(m_remote->ActivateCalls(), 1);

    // The remote server text is logged escaped.
    EXPECT_TRUE(m_console.Contains("Firebase Running on: staging\\nFAKE LOG LINE"));
    EXPECT_FALSE(m_console.Contains("staging\nFAKE"));

    StepFrames(5);
    EXPECT_EQ(subscriber.m_told.size(), 1u) << "one fetch per run";
    EXPECT_EQ(m_remote->FetchExpirations().size(), 1u);
}

TEST_F(FirebaseRemoteConfigProviderTest, DevelopmentBuildsFetchWithoutCacheAndAMinimumInterval)
{
    // Set before any frame runs, because the provider picks its settings and cache time during the
    // run. A development build swaps the pattern of a release build: no cache time but a minimum
    // interval of 1000 ms, instead of 4 hours and 0.
    engine::Application::SetDevelopmentBuild(true);
    AddManager();
    AddProvider();
    RunFetch();
    EXPECT_EQ(m_remote->FetchExpirations(), std::vector<engine::TimeSpan>{engine::TimeSpan::Zero()});
    ASSERT_TRUE(m_remote->LastSettings().has_value());
    EXPECT_EQ(m_remote->LastSettings()->m_iMinimumFetchIntervalInMilliseconds, 1000u);
    EXPECT_EQ(m_remote->LastSettings()->m_iFetchTimeoutInMilliseconds, 0u);
    EXPECT_TRUE(m_remote->LastSettings()->m_bDeveloperMode);
}

TEST_F(FirebaseRemoteConfigProviderTest, AThrottledFetchIsAFailureAndTheDefaultsStay)
{
    AddManager();
    FirebaseRemoteConfigProvider& provider = AddProvider();
    Subscriber subscriber;
    provider.RemoteConfigSubscribe({&subscriber, "T", 1}, {{"p", std::string("default")}});
    m_remote->SetRemoteValue("_T_1_p", "remote");
    // The throttle ends one hour after the fake clock's start, far beyond the few frames of
    // RunFetch. The time in the expected log line, 01:00:00, is that start plus the hour.
    m_remote->ThrottleUntil(engine::FakeDeviceClock::DefaultStart().Add(engine::TimeSpan::FromHours(1)));

    RunFetch();
    EXPECT_EQ(subscriber.m_told, std::vector<RemoteConfigStatus>{RemoteConfigStatus::Failure});
    // A failed fetch still opens the lookups: they now give the registered default, not the
    // nullopt seen before a fetch. The remote value exists in the fake but must not show through.
    EXPECT_EQ(provider.RemoteConfigFetchString(&subscriber, "T", 1, "p"), "default");
    EXPECT_TRUE(m_console.Contains("Fetch throttled until 2025-01-01 01:00:00"));
}

TEST_F(FirebaseRemoteConfigProviderTest, FetchOutcomesReachSubscribers)
{
    struct Case
    {
        engine::kits::firebase::FakeFirebaseRemoteConfigKit::EFetchOutcome m_eOutcome;
        RemoteConfigStatus m_eStatus;
        const char* m_log;
    };
    using EOutcome = engine::kits::firebase::FakeFirebaseRemoteConfigKit::EFetchOutcome;
    for (const Case& c : {Case{EOutcome::Error, RemoteConfigStatus::Failure, "Fetch failed for unknown reason"},
                          Case{EOutcome::Pending, RemoteConfigStatus::Pending, "Latest Fetch call still pending."}})
    {
        // Each case needs a provider that has not fetched yet, so it gets a root of its own
        // instead of m_root.
        engine::GameObject& root = engine::GameObject::Create("Case");
        m_remote = std::make_shared<engine::kits::firebase::FakeFirebaseRemoteConfigKit>();
        // The new fake has to be installed as well as stored in m_remote. Otherwise the outcome
        // set below would go to an object that the provider does not use.
        engine::kits::firebase::FirebaseRemoteConfigKit::Set(m_remote);
        m_remote->SetFetchOutcome(c.m_eOutcome);
        root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseManager>();
        auto& provider = root.AddComponent<FirebaseRemoteConfigProvider>();
        Subscriber subscriber;
        provider.RemoteConfigSubscribe({&subscriber, "T", 1}, {});
        RunFetch();
        EXPECT_EQ(subscriber.m_told, std::vector<RemoteConfigStatus>{c.m_eStatus}) << c.m_log;
        // The console is not cleared between cases, so the cases need different log texts for this
        // check to prove anything.
        EXPECT_TRUE(m_console.Contains(c.m_log));
        // The subscriber is local to this pass of the loop and was registered by address, so it is
        // withdrawn before it goes out of scope.
        provider.RemoteConfigUnsubscribe(&subscriber);
        engine::Destroy(root);
        Step();
    }
}

TEST_F(FirebaseRemoteConfigProviderTest, ASubscriberThatThrowsDoesNotStopTheOthers)
{
    AddManager();
    FirebaseRemoteConfigProvider& provider = AddProvider();
    Subscriber broken;
    broken.m_bThrow = true;
    Subscriber after;
    provider.RemoteConfigSubscribe({&broken, "BROKEN", 1}, {});
    provider.RemoteConfigSubscribe({&after, "AFTER", 1}, {});
    RunFetch();
    EXPECT_EQ(after.m_told, std::vector<RemoteConfigStatus>{RemoteConfigStatus::Success});
    // The log names the subscriber by its tag and joins the nested messages from the outside in,
    // separated by a bar.
    EXPECT_TRUE(m_console.Contains(
        "Remote Config caught exception in BROKEN.OnRemoteConfigUpdated: outer failure|inner cause"));
}

TEST_F(FirebaseRemoteConfigProviderTest, LateSubscribersAreToldAtOnceAndTheirDefaultsReachTheKit)
{
    AddManager();
    FirebaseRemoteConfigProvider& provider = AddProvider();
    RunFetch();
    // Taken after the run, so that the provider's own push of defaults is not counted and the late
    // subscriber has to add exactly one.
    const int pushes = m_remote->SetDefaultsCalls();

    Subscriber late;
    ASSERT_TRUE(provider.RemoteConfigSubscribe({&late, "LATE", 1}, {{"x", std::int64_t{5}}}));
    EXPECT_EQ(late.m_told, std::vector<RemoteConfigStatus>{RemoteConfigStatus::Success});
    EXPECT_EQ(m_remote->SetDefaultsCalls(), pushes + 1);
    // The late default can be read at once, without another frame or fetch.
    EXPECT_EQ(provider.RemoteConfigFetchLong(&late, "LATE", 1, "x"), 5);
}

TEST_F(FirebaseRemoteConfigProviderTest, RepeatedTagsAndKeysAreRefused)
{
    // Neither a manager nor a frame is needed, because a refusal is decided inside
    // RemoteConfigSubscribe.
    FirebaseRemoteConfigProvider& provider = AddProvider();
    Subscriber a;
    ASSERT_TRUE(provider.RemoteConfigSubscribe({&a, "TAG", 1}, {{"p", std::string("a")}}));
    EXPECT_FALSE(provider.RemoteConfigSubscribe({&a, "TAG", 1}, {}));
    // The version does not tell tags apart: TAG with version 2 is refused because TAG is taken.
    // The two refusals together leave a single error line.
    EXPECT_FALSE(provider.RemoteConfigSubscribe({&a, "TAG", 2}, {})) << "every repeat of a tag";
    EXPECT_EQ(m_console.Count(engine::ELogType::Error), 1u) << "reported once";

    // "TAG_1" version 1 "x" and "TAG" version 1 ... can meet under one key: the first default stays.
    ASSERT_TRUE(provider.RemoteConfigSubscribe({&a, "T_1", 1}, {{"x", std::string("first")}}));
    // Tag T_1, version 1 and name x join to T_1_1_x, and so do tag T, version 1 and name 1_x. The
    // call returns false although the tag T is new, and the stored default is not overwritten.
    EXPECT_FALSE(provider.RemoteConfigSubscribe({&a, "T", 1}, {{"1_x", std::string("second")}}));
    EXPECT_EQ(std::get<std::string>(provider.GetDefaultConfig().at("_T_1_1_x")), "first");
}

TEST_F(FirebaseRemoteConfigProviderTest, FirstSessionIsKeptAndReportedAsUserProperties)
{
    struct Case
    {
        const char* m_key;
        const char* m_text;
        const char* m_expectedFirst; // null: now
    };
    // In order: nothing stored, a time under the other key that has to be taken over, a time under
    // the provider's own key, and two texts that do not parse. The last of these lacks only its
    // milliseconds, yet it counts as no stored time, so the current time replaces it.
    const Case cases[] = {
        {nullptr, nullptr, nullptr},
        {"DDSDK_FIRST_SESSION", "2024-12-31 23:59:59.500", "2024-12-31 23:59:59.500"},
        {"FIREBASE_REMOTECONFIG_FIRST_SESSION", "2024-12-01 00:00:00.000", "2024-12-01 00:00:00.000"},
        {"FIREBASE_REMOTECONFIG_FIRST_SESSION", "yesterday", nullptr},
        {"FIREBASE_REMOTECONFIG_FIRST_SESSION", "2024-12-01 00:00:00", nullptr},
    };
    // A tick is 100 ns, so 10'000 ticks make one millisecond. The result counts from the Unix
    // epoch.
    auto ms = [](engine::DateTime i_time) { return (i_time.Ticks() - engine::DateTime::UnixEpochTicks) / 10'000; };
    for (const Case& c : cases)
    {
        // Prefs are shared by the cases, so without this the first session stored by one case
        // would be found by the next.
        engine::Prefs::DeleteAll();
        if (c.m_key != nullptr)
        {
            engine::Prefs::SetString(c.m_key, c.m_text);
        }
        engine::GameObject& root = engine::GameObject::Create("Case");
        root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseManager>();
        root.AddComponent<FirebaseRemoteConfigProvider>();
        // Drops the properties sent by the previous case, which UserProperty would otherwise
        // return if this case sent none.
        m_analytics->ClearCalls();
        // The provider reads the clock at some point during RunFetch, so the times before and
        // after it give a range to check against instead of an exact value.
        const engine::DateTime before = m_runner.deviceClock().UtcNow();
        RunFetch();
        const engine::DateTime after = m_runner.deviceClock().UtcNow();

        const std::string label = c.m_text != nullptr ? c.m_text : "fresh install";
        const std::string stored = engine::Prefs::GetString("FIREBASE_REMOTECONFIG_FIRST_SESSION");
        const std::optional<engine::DateTime> first = FirebaseRemoteConfigProvider::ParseFirstSession(stored);
        ASSERT_TRUE(first.has_value()) << label << ": " << stored;
        // A separate store opened on the prefs file shows that the value was written to disk and
        // is not merely held by Prefs in memory.
        EXPECT_EQ(
            engine::PrefsStore(m_folder / engine::Prefs::kFileName).GetString("FIREBASE_REMOTECONFIG_FIRST_SESSION"),
            stored)
            << "saved: " << label;
        EXPECT_EQ(UserProperty("firstSessionEpoch_ms"), std::to_string(ms(*first))) << label;
        EXPECT_EQ(UserProperty("currentGameVersion"), engine::Application::Version()) << label;
        // If the property was never sent, stoll throws on the marker text and the case cannot pass
        // unnoticed.
        const std::int64_t since = std::stoll(UserProperty("timeSinceFirstSession_ms"));
        if (c.m_expectedFirst == nullptr)
        {
            EXPECT_GE(*first, before) << label;
            EXPECT_LE(*first, after) << label;
            // The first session was set in this same run, so no time may have passed since it.
            EXPECT_EQ(since, 0) << label;
        }
        else
        {
            // For the time stored under DDSDK_FIRST_SESSION, this also shows that its text was
            // carried over to the other key unchanged.
            EXPECT_EQ(stored, c.m_expectedFirst) << label;
            // The elapsed time is the clock reading less the first session. With 2024-12-31
            // 23:59:59.500 stored and a clock at 2025-01-01 00:00:00.000 it would be 500.
            EXPECT_GE(since, ms(before) - ms(*first)) << label;
            EXPECT_LE(since, ms(after) - ms(*first)) << label;
        }
        engine::Destroy(root);
        Step();
    }
}

TEST_F(FirebaseRemoteConfigProviderTest, WithoutAnAvailableKitNothingIsFetchedOrTold)
{
    AddManager();
    FirebaseRemoteConfigProvider& provider = AddProvider();
    Subscriber subscriber;
    provider.RemoteConfigSubscribe({&subscriber, "T", 1}, {});
    AnswerDependencies(DependencyStatus::UnavilableMissing);
    // As many frames as RunFetch uses, so a provider that ignored the status would have had time
    // to fetch.
    StepFrames(4);
    EXPECT_TRUE(subscriber.m_told.empty());
    // A fetch that never began is not reported as a failed one: the status stays at its initial
    // value and subscribers hear nothing.
    EXPECT_EQ(provider.GetStatus(), RemoteConfigStatus::Uninitialised);
    EXPECT_TRUE(m_remote->FetchExpirations().empty());
}

TEST(RemoteTextForLog, EscapesControlCharactersAndCutsLongTexts)
{
    using Brisko::Services::RemoteConfig::RemoteTextForLog;
    // The backslash is doubled as well, so an escaped line break stays distinct from a literal
    // backslash followed by n. Control characters without a short form become two upper-case hex
    // digits.
    EXPECT_EQ(RemoteTextForLog("a\nb\r\tc\\d\x01\x7f"), "a\\nb\\r\\tc\\\\d\\x01\\x7F");
    // The limit counts the characters kept from the text and the dots come on top, so a limit of 3
    // gives six characters.
    EXPECT_EQ(RemoteTextForLog("abcdef", 3), "abc...");
    EXPECT_EQ(RemoteTextForLog("plain"), "plain");
}
