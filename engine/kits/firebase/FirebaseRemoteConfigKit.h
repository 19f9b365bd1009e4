#pragma once

#include "engine/kits/firebase/KitTask.h"
#include "engine/text/EnumTable.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The Firebase remote-configuration kit: defaults, settings, fetch with a cache expiry, activation,
// the last fetch's outcome and typed values by key.
namespace engine::kits::firebase
{
// A default as callers give it; the kit keeps every value as text (a list as a JSON array).
using ConfigDefaultValue = std::variant<std::string, bool, std::int64_t, double, std::vector<std::string>>;
using ConfigDefaults = std::map<std::string, ConfigDefaultValue>;

std::string ConfigValueText(const ConfigDefaultValue& i_value);

enum class LastFetchStatus
{
    Success = 0,
    Failure = 1,
    Pending = 2,
};
const text::EnumTable<LastFetchStatus>& GetEnumTable(LastFetchStatus);

enum class FetchFailureReason
{
    Invalid = 0,
    Throttled = 1,
    Error = 2,
};
const text::EnumTable<FetchFailureReason>& GetEnumTable(FetchFailureReason);

enum class ValueSource
{
    StaticValue = 0,
    RemoteValue = 1,
    DefaultValue = 2,
};

struct ConfigSettings
{
    // 0: the kit's own timeout.
    std::uint64_t m_iFetchTimeoutInMilliseconds = 0;
    std::uint64_t m_iMinimumFetchIntervalInMilliseconds = 0;
    bool m_bDeveloperMode = false;
};

struct ConfigInfo
{
    // Pending until the first fetch ends.
    LastFetchStatus m_eLastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason m_eLastFetchFailureReason = FetchFailureReason::Invalid;
    DateTime m_throttledEndTime = DateTime::MinValue();
    DateTime m_fetchTime = DateTime::MinValue();
};

// A value by key: the active remote value, else the default, else the static empty value.
struct ConfigValue
{
    std::string m_sText;
    ValueSource m_eSource = ValueSource::StaticValue;

    [[nodiscard]] const std::string& StringValue() const { return m_sText; }
    // "1", "true", "t", "yes", "y", "on" (any case) are true.
    [[nodiscard]] bool BooleanValue() const;
    // A decimal integer (trimmed) in range, else 0.
    [[nodiscard]] std::int64_t LongValue() const;
    // A number, else 0.
    [[nodiscard]] double DoubleValue() const;
};

class IFirebaseRemoteConfigKit
{
public:
    virtual ~IFirebaseRemoteConfigKit() = default;
    // Replaces every default.
    virtual Task<void> SetDefaultsAsync(const ConfigDefaults& i_defaults) = 0;
    virtual Task<void> SetConfigSettingsAsync(const ConfigSettings& i_settings) = 0;
    // Values fetched less than the expiry ago are kept instead of fetching again.
    virtual Task<void> FetchAsync(TimeSpan i_cacheExpiration) = 0;
    // True when fetched values became active.
    virtual Task<bool> ActivateAsync() = 0;
    [[nodiscard]] virtual ConfigInfo Info() const = 0;
    [[nodiscard]] virtual ConfigValue GetValue(const std::string& i_key) const = 0;
    // The keys of active and default values that begin with the prefix, each once, sorted.
    [[nodiscard]] virtual std::vector<std::string> GetKeysByPrefix(const std::string& i_prefix) const = 0;
};

// The bookkeeping both kits share: defaults, fetched and active values, the last fetch and the
// minimum fetch interval. Thread-safe.
class RemoteConfigStore
{
public:
    enum class EFetchStep
    {
        Fetch,
        UseCache,
        Throttled,
    };

    void SetDefaults(const ConfigDefaults& i_defaults);
    void SetSettings(const ConfigSettings& i_settings);
    // What a fetch at this time does: throttled inside the minimum interval after the last fetch,
    // the cache while the last successful fetch is younger than the expiry, else a real fetch.
    // A throttled fetch is recorded as such.
    EFetchStep BeginFetch(DateTime i_now, TimeSpan i_cacheExpiration);
    void FetchSucceeded(DateTime i_now, std::map<std::string, std::string> i_values);
    void FetchFailed(FetchFailureReason i_eReason);
    void FetchPending();
    // Fetches before this time are throttled (the server's answer after too many fetches).
    void ThrottleUntil(DateTime i_end);
    bool Activate();

    [[nodiscard]] ConfigInfo Info() const;
    [[nodiscard]] ConfigValue GetValue(const std::string& i_key) const;
    [[nodiscard]] std::vector<std::string> GetKeysByPrefix(const std::string& i_prefix) const;
    [[nodiscard]] ConfigSettings Settings() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_defaults;
    std::optional<std::map<std::string, std::string>> m_fetched;
    std::map<std::string, std::string> m_active;
    ConfigSettings m_settings;
    ConfigInfo m_info;
    std::optional<DateTime> m_lastFetchAttempt;
    std::optional<DateTime> m_lastSuccessfulFetch;
    DateTime m_throttleEnd = DateTime::MinValue();
};

// Offline: remote values come from "remote-config.json" in the data folder (one JSON object of
// key to value) when it is there, else only the defaults answer. Every task finishes at once.
class LocalFirebaseRemoteConfigKit final : public IFirebaseRemoteConfigKit
{
public:
    static constexpr const char* kFileName = "remote-config.json";
    // Larger files are refused.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    Task<void> SetDefaultsAsync(const ConfigDefaults& i_defaults) override;
    Task<void> SetConfigSettingsAsync(const ConfigSettings& i_settings) override;
    Task<void> FetchAsync(TimeSpan i_cacheExpiration) override;
    Task<bool> ActivateAsync() override;
    [[nodiscard]] ConfigInfo Info() const override { return m_store.Info(); }
    [[nodiscard]] ConfigValue GetValue(const std::string& i_key) const override { return m_store.GetValue(i_key); }
    [[nodiscard]] std::vector<std::string> GetKeysByPrefix(const std::string& i_prefix) const override
    {
        return m_store.GetKeysByPrefix(i_prefix);
    }

    // The values of a file's text: strings as they are, other JSON values in their JSON text;
    // nothing when the text is not one JSON object.
    static std::optional<std::map<std::string, std::string>> ParseValues(const std::string& i_text);

private:
    RemoteConfigStore m_store;
};

// Scriptable: remote values and the next fetches' outcome are set by the test; calls are counted;
// with held tasks every task waits for CompleteHeldTasks.
class FakeFirebaseRemoteConfigKit final : public IFirebaseRemoteConfigKit
{
public:
    enum class EFetchOutcome
    {
        Success,
        Error,
        Pending,
    };

    Task<void> SetDefaultsAsync(const ConfigDefaults& i_defaults) override;
    Task<void> SetConfigSettingsAsync(const ConfigSettings& i_settings) override;
    Task<void> FetchAsync(TimeSpan i_cacheExpiration) override;
    Task<bool> ActivateAsync() override;
    [[nodiscard]] ConfigInfo Info() const override { return m_store.Info(); }
    [[nodiscard]] ConfigValue GetValue(const std::string& i_key) const override { return m_store.GetValue(i_key); }
    [[nodiscard]] std::vector<std::string> GetKeysByPrefix(const std::string& i_prefix) const override
    {
        return m_store.GetKeysByPrefix(i_prefix);
    }

    void SetRemoteValue(const std::string& i_key, std::string i_text);
    void SetFetchOutcome(EFetchOutcome i_eOutcome);
    void ThrottleUntil(DateTime i_end) { m_store.ThrottleUntil(i_end); }
    void SetHoldTasks(bool i_bHold);
    // Finishes every held task in the order made; the number finished.
    int CompleteHeldTasks();
    void FailSetDefaults(std::string i_error);

    [[nodiscard]] int SetDefaultsCalls() const;
    [[nodiscard]] ConfigDefaults LastDefaults() const;
    [[nodiscard]] std::optional<ConfigSettings> LastSettings() const;
    [[nodiscard]] std::vector<TimeSpan> FetchExpirations() const;
    [[nodiscard]] int ActivateCalls() const;

private:
    template <typename T>
    Task<T> Held(std::function<void(TaskCompletionSource<T>&)> i_finish);

    RemoteConfigStore m_store;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_remote;
    EFetchOutcome m_eOutcome = EFetchOutcome::Success;
    bool m_bHold = false;
    std::optional<std::string> m_setDefaultsError;
    std::vector<std::function<void()>> m_held;
    int m_iSetDefaults = 0;
    ConfigDefaults m_lastDefaults;
    std::optional<ConfigSettings> m_lastSettings;
    std::vector<TimeSpan> m_fetchExpirations;
    int m_iActivations = 0;
};

class FirebaseRemoteConfigKit
{
public:
    static std::shared_ptr<IFirebaseRemoteConfigKit> Get();
    // Null restores the local kit.
    static void Set(std::shared_ptr<IFirebaseRemoteConfigKit> i_kit);
};
} // namespace engine::kits::firebase
