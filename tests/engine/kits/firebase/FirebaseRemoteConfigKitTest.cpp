/*
 * Covers remote config in layers: how a value's text converts to other types, how the store moves
 * from defaults through fetched to active values, and how the local and fake kits drive that
 * sequence. Values become visible in the order set defaults, fetch, activate; a fetch alone
 * changes no answer. The store is handed the current time as an argument, so the interval tests
 * need no waiting.
 */
#include "engine/kits/firebase/FirebaseRemoteConfigKit.h"

#include "engine/io/Files.h"
#include "engine/time/DeviceClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

using namespace engine::kits::firebase;

namespace
{
// A fixed start time; later moments are computed from it, so results do not depend on the real
// clock.
const engine::DateTime kNow = engine::FakeDeviceClock::DefaultStart();
}

TEST(ConfigValue, TypedReadsOfTheText)
{
    struct Case
    {
        std::string m_sText;
        bool m_bBool;
        std::int64_t m_iLong;
        double m_dDouble;
    };
    // Text that is not a whole number in range reads as 0: "2.5" gives 0 as a long but 2.5 as a
    // double, and the twenty-digit number overflows 64 bits, so its long is 0 rather than the
    // maximum. " Yes " shows that case and outer spaces do not matter for booleans, and "-42" that
    // a nonzero number is not enough for true.
    const Case cases[] = {
        {"true", true, 0, 0.0},
        {" Yes ", true, 0, 0.0},
        {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},
        {"-42", false, -42, -42.0},
        {"2.5", false, 0, 2.5},
        {"9223372036854775807", false, INT64_MAX, 9223372036854775807.0},
        {"99999999999999999999", false, 0, 1e20},
        {"", false, 0, 0.0},
        {"abc", false, 0, 0.0},
    };
    for (const Case& c : cases)
    {
        const ConfigValue value{c.m_sText, ValueSource::RemoteValue};
        EXPECT_EQ(value.BooleanValue(), c.m_bBool) << c.m_sText;
        EXPECT_EQ(value.LongValue(), c.m_iLong) << c.m_sText;
        // Allows a few units of rounding in the last place, which an exact comparison of doubles
        // would not.
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.m_dDouble) << c.m_sText;
    }
}

TEST(RemoteConfigStore, DefaultsAnswerUntilFetchedValuesAreActivated)
{
    RemoteConfigStore store;
    store.SetDefaults({{"list", std::vector<std::string>{"Evt1", "Evt2"}},
                       {"flag", true},
                       {"count", std::int64_t{5}},
                       {"ratio", 0.25},
                       {"name", std::string("x")}});
    // Typed defaults are held as text: the list reads back as a JSON array and the flag as "true".
    EXPECT_EQ(store.GetValue("list").StringValue(), R"(["Evt1","Evt2"])");
    EXPECT_EQ(store.GetValue("flag").StringValue(), "true");
    EXPECT_EQ(store.GetValue("count").LongValue(), 5);
    EXPECT_EQ(store.GetValue("ratio").StringValue(), "0.25");
    // An unknown key gives a value with its own source, not an error.
    EXPECT_EQ(store.GetValue("missing").m_eSource, ValueSource::StaticValue);
    EXPECT_EQ(store.Info().m_eLastFetchStatus, LastFetchStatus::Pending);

    // BeginFetch() only decides whether to fetch; the caller gets the values and reports them
    // through FetchSucceeded().
    ASSERT_EQ(store.BeginFetch(kNow, engine::TimeSpan::Zero()), RemoteConfigStore::EFetchStep::Fetch);
    store.FetchSucceeded(kNow, {{"name", "remote"}});
    EXPECT_EQ(store.GetValue("name").StringValue(), "x") << "fetched values wait for activation";
    EXPECT_TRUE(store.Activate());
    EXPECT_FALSE(store.Activate()) << "nothing new to activate";
    EXPECT_EQ(store.GetValue("name").StringValue(), "remote");
    EXPECT_EQ(store.GetValue("name").m_eSource, ValueSource::RemoteValue);
    // Activation does not discard the defaults: a key missing from the fetched set is still
    // answered by them.
    EXPECT_EQ(store.GetValue("flag").m_eSource, ValueSource::DefaultValue);
}

TEST(RemoteConfigStore, CacheExpiryAndMinimumIntervalDecideTheFetch)
{
    RemoteConfigStore store;
    // The 1000 acts as the minimum interval between fetches in milliseconds.
    store.SetSettings(ConfigSettings{0, 1000, true});
    ASSERT_EQ(store.BeginFetch(kNow, engine::TimeSpan::Zero()), RemoteConfigStore::EFetchStep::Fetch);
    store.FetchSucceeded(kNow, {});

    const engine::DateTime soon = kNow.Add(engine::TimeSpan::FromMilliseconds(500));
    // The last fetch is 500 ms old. Under a four-hour expiry that is still fresh, so the cache is
    // used before throttling is considered; under a zero expiry the interval decides, and 500 is
    // less than 1000.
    EXPECT_EQ(store.BeginFetch(soon, engine::TimeSpan::FromHours(4)), RemoteConfigStore::EFetchStep::UseCache);
    EXPECT_EQ(store.BeginFetch(soon, engine::TimeSpan::Zero()), RemoteConfigStore::EFetchStep::Throttled);
    // A throttled attempt replaces the success status of the fetch before it.
    EXPECT_EQ(store.Info().m_eLastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(store.Info().m_eLastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(store.Info().m_throttledEndTime, kNow.Add(engine::TimeSpan::FromMilliseconds(1000)));

    // Exactly 1000 ms after the last fetch is already allowed, so the limit itself is not
    // throttled.
    const engine::DateTime later = kNow.Add(engine::TimeSpan::FromMilliseconds(1000));
    EXPECT_EQ(store.BeginFetch(later, engine::TimeSpan::Zero()), RemoteConfigStore::EFetchStep::Fetch);
}

class LocalFirebaseRemoteConfigKitTest : public test::EngineFixture
{
protected:
    // Declared before the kit, so the folder exists when the kit is built and outlives it.
    test::TempDataFolder m_folder;
    LocalFirebaseRemoteConfigKit m_kit;

    void FetchAndActivate()
    {
        // Both tasks are dropped and the tests read values without stepping a frame, so the local
        // kit must have done its work when these calls return.
        m_kit.FetchAsync(engine::TimeSpan::Zero());
        m_kit.ActivateAsync();
    }
};

TEST_F(LocalFirebaseRemoteConfigKitTest, WithoutAFileOnlyTheDefaultsAnswer)
{
    m_kit.SetDefaultsAsync({{"k", std::string("default")}});
    FetchAndActivate();
    // A missing file counts as a successful fetch without values, unlike the malformed one below.
    EXPECT_EQ(m_kit.Info().m_eLastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(m_kit.GetValue("k").StringValue(), "default");
}

TEST_F(LocalFirebaseRemoteConfigKitTest, ReadsTheValuesFileOfTheDataFolder)
{
    ASSERT_TRUE(engine::Files::WriteAllText(m_folder / LocalFirebaseRemoteConfigKit::kFileName,
                                            R"({"k":"remote","n":12,"list":["A","B"],"b":false})"));
    m_kit.SetDefaultsAsync({{"k", std::string("default")}, {"other", std::string("d")}});
    FetchAndActivate();
    EXPECT_EQ(m_kit.GetValue("k").StringValue(), "remote");
    EXPECT_EQ(m_kit.GetValue("n").LongValue(), 12);
    EXPECT_EQ(m_kit.GetValue("list").StringValue(), R"(["A","B"])");
    EXPECT_FALSE(m_kit.GetValue("b").BooleanValue());
    EXPECT_EQ(m_kit.GetValue("other").StringValue(), "d");
}

TEST_F(LocalFirebaseRemoteConfigKitTest, AMalformedFileIsAFailedFetchThatKeepsTheDefaults)
{
    // This is valid JSON, but an array at the top level, and the kit needs an object of keys and
    // values.
    ASSERT_TRUE(
        engine::Files::WriteAllText(m_folder / LocalFirebaseRemoteConfigKit::kFileName, R"(["not", "an object"])"));
    m_kit.SetDefaultsAsync({{"k", std::string("default")}});
    Task<void> fetch = m_kit.FetchAsync(engine::TimeSpan::Zero());
    EXPECT_TRUE(fetch.IsFaulted());
    // Activating after a failed fetch has nothing to apply: it neither removes the defaults nor
    // clears the failure status.
    m_kit.ActivateAsync();
    EXPECT_EQ(m_kit.Info().m_eLastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(m_kit.Info().m_eLastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(m_kit.GetValue("k").StringValue(), "default");
}

TEST(FakeFirebaseRemoteConfigKit, HeldTasksFinishInOrderWhenReleased)
{
    FakeFirebaseRemoteConfigKit kit;
    kit.SetHoldTasks(true);
    kit.SetRemoteValue("k", "remote");
    Task<void> defaults = kit.SetDefaultsAsync({{"k", std::string("default")}});
    Task<void> fetch = kit.FetchAsync(engine::TimeSpan::Zero());
    Task<bool> activate = kit.ActivateAsync();
    EXPECT_FALSE(fetch.IsCompleted());
    // Even the defaults are held back, so the key is still unknown at this point.
    EXPECT_EQ(kit.GetValue("k").m_eSource, ValueSource::StaticValue);

    // Order matters for the result: activation only yields true and "remote" because the fetch
    // queued before it has finished first.
    EXPECT_EQ(kit.CompleteHeldTasks(), 3);
    EXPECT_TRUE(defaults.IsCompletedSuccessfully());
    EXPECT_EQ(activate.Result(), true);
    EXPECT_EQ(kit.GetValue("k").StringValue(), "remote");
    EXPECT_EQ(kit.SetDefaultsCalls(), 1);
    EXPECT_EQ(kit.ActivateCalls(), 1);
}
