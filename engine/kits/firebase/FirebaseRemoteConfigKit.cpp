/*
 * Runs remote configuration as a sequence: defaults are stored as text, a fetch stages a set of
 * values, and activation makes that set visible to lookups. RemoteConfigStore holds this state
 * under its own mutex and decides whether a fetch may go ahead. The local kit fills it from a JSON
 * file and returns finished tasks; the fake fills it from scripted values and can hold its tasks
 * back. Fetched values stay invisible to GetValue until ActivateAsync has run. The installed kit
 * sits in a mutex-guarded slot that Get fills with a local kit when empty.
 */
#include "engine/kits/firebase/FirebaseRemoteConfigKit.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/time/DeviceClock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace engine::kits::firebase
{
namespace
{
std::mutex s_mutex;
std::shared_ptr<IFirebaseRemoteConfigKit> s_kit;

std::string Lower(std::string_view i_text)
{
    std::string out(i_text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which non-ASCII bytes can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char i_c) { return static_cast<char>(std::tolower(i_c)); });
    return out;
}

// Returns a view into the caller's text, so it must not outlive that text. Text of nothing but
// spaces gives an empty view.
std::string_view Trim(std::string_view i_text)
{
    while (!i_text.empty() && std::isspace(static_cast<unsigned char>(i_text.front())) != 0)
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && std::isspace(static_cast<unsigned char>(i_text.back())) != 0)
    {
        i_text.remove_suffix(1);
    }
    return i_text;
}
} // namespace

// Turns the held alternative into the text that ConfigValue's readers parse again later: true
// becomes "true", which BooleanValue accepts, and the integer 42 becomes "42", which LongValue
// reads back.
std::string ConfigValueText(const ConfigDefaultValue& i_value)
{
    struct Visitor
    {
        std::string operator()(const std::string& i_text) const { return i_text; }
        std::string operator()(bool i_b) const { return i_b ? "true" : "false"; }
        std::string operator()(std::int64_t i_i) const { return std::to_string(i_i); }
        std::string operator()(double i_d) const { return json::Dump(nlohmann::ordered_json(i_d)); }
        std::string operator()(const std::vector<std::string>& i_list) const
        {
            return json::Dump(nlohmann::ordered_json(i_list));
        }
    };
    return std::visit(Visitor{}, i_value);
}

const text::EnumTable<LastFetchStatus>& GetEnumTable(LastFetchStatus)
{
    static const text::EnumTable<LastFetchStatus> s_table{{"Success", LastFetchStatus::Success},
                                                          {"Failure", LastFetchStatus::Failure},
                                                          {"Pending", LastFetchStatus::Pending}};
    return s_table;
}

const text::EnumTable<FetchFailureReason>& GetEnumTable(FetchFailureReason)
{
    static const text::EnumTable<FetchFailureReason> s_table{{"Invalid", FetchFailureReason::Invalid},
                                                             {"Throttled", FetchFailureReason::Throttled},
                                                             {"Error", FetchFailureReason::Error}};
    return s_table;
}

// Compares the whole trimmed, lowercased text, so " Yes " is true, while "2", "enabled" and an
// empty text are false.
bool ConfigValue::BooleanValue() const
{
    const std::string text = Lower(Trim(m_sText));
    return text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on";
}

std::int64_t ConfigValue::LongValue() const
{
    const std::string_view text = Trim(m_sText);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requires the parse to use up the text: "12abc" and "1.5" stop early and give 0, as does a
    // number too large for 64 bits. std::from_chars takes a minus sign but no plus, so "-5" is -5
    // and "+5" is 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

double ConfigValue::DoubleValue() const
{
    // Uses JSON number syntax, so "2e3" gives 2000, while a text such as true parses but is no
    // number and gives 0.
    const std::optional<nlohmann::json> parsed = json::Parse(Trim(m_sText));
    return parsed && parsed->is_number() ? parsed->get<double>() : 0.0;
}

void RemoteConfigStore::SetDefaults(const ConfigDefaults& i_defaults)
{
    // Converted before locking, so readers wait only for the swap of the finished map. Keys
    // missing from the new defaults are dropped.
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : i_defaults)
    {
        texts.emplace(key, ConfigValueText(value));
    }
    std::lock_guard lock(m_mutex);
    m_defaults = std::move(texts);
}

void RemoteConfigStore::SetSettings(const ConfigSettings& i_settings)
{
    std::lock_guard lock(m_mutex);
    m_settings = i_settings;
}

ConfigSettings RemoteConfigStore::Settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void RemoteConfigStore::ThrottleUntil(DateTime i_end)
{
    std::lock_guard lock(m_mutex);
    m_throttleEnd = i_end;
}

RemoteConfigStore::EFetchStep RemoteConfigStore::BeginFetch(DateTime i_now, TimeSpan i_cacheExpiration)
{
    std::lock_guard lock(m_mutex);
    // The cache is checked before throttling, so a fetch within the expiry succeeds even inside
    // the minimum interval and leaves the last fetch's info untouched. With a zero expiry this
    // never applies unless the clock has gone back.
    if (m_lastSuccessfulFetch && i_now - *m_lastSuccessfulFetch < i_cacheExpiration)
    {
        return EFetchStep::UseCache;
    }
    if (m_lastFetchAttempt && m_settings.m_iMinimumFetchIntervalInMilliseconds > 0)
    {
        // The interval counts from the last attempt let through, whether it succeeded or failed.
        // With 60000 ms and an attempt at 12:00:00, a fetch at 12:00:30 is throttled and one at
        // 12:01:00 goes ahead.
        const DateTime intervalEnd = m_lastFetchAttempt->Add(
            TimeSpan::FromMilliseconds(static_cast<double>(m_settings.m_iMinimumFetchIntervalInMilliseconds)));
        // Keeps the later of the two ends, so a longer block set through ThrottleUntil is not
        // shortened by the interval.
        m_throttleEnd = std::max(m_throttleEnd, intervalEnd);
    }
    if (i_now < m_throttleEnd)
    {
        m_info.m_eLastFetchStatus = LastFetchStatus::Failure;
        m_info.m_eLastFetchFailureReason = FetchFailureReason::Throttled;
        m_info.m_throttledEndTime = m_throttleEnd;
        return EFetchStep::Throttled;
    }
    // Throttled and cached calls return earlier and so do not move this time; repeated calls while
    // throttled cannot prolong the interval.
    m_lastFetchAttempt = i_now;
    return EFetchStep::Fetch;
}

void RemoteConfigStore::FetchSucceeded(DateTime i_now, std::map<std::string, std::string> i_values)
{
    std::lock_guard lock(m_mutex);
    // Replaces a set that was fetched but not yet activated. The active values stay as they are
    // until Activate.
    m_fetched = std::move(i_values);
    m_lastSuccessfulFetch = i_now;
    // The failure reason and throttle end of an earlier failure are left in place, so the reason
    // describes the last fetch only while the status is Failure.
    m_info.m_eLastFetchStatus = LastFetchStatus::Success;
    m_info.m_fetchTime = i_now;
}

void RemoteConfigStore::FetchFailed(FetchFailureReason i_eReason)
{
    std::lock_guard lock(m_mutex);
    // The staged values and the time of the last success are kept, so a failed fetch does not
    // discard earlier results.
    m_info.m_eLastFetchStatus = LastFetchStatus::Failure;
    m_info.m_eLastFetchFailureReason = i_eReason;
}

void RemoteConfigStore::FetchPending()
{
    std::lock_guard lock(m_mutex);
    m_info.m_eLastFetchStatus = LastFetchStatus::Pending;
}

bool RemoteConfigStore::Activate()
{
    std::lock_guard lock(m_mutex);
    // An empty fetched map still counts as fetched: activating it returns true and clears the
    // active values, leaving the defaults to answer.
    if (!m_fetched)
    {
        return false;
    }
    m_active = std::move(*m_fetched);
    // Moving from the map leaves the optional engaged, so it needs the reset; otherwise a second
    // Activate would report success and replace the active values with the moved-from map.
    m_fetched.reset();
    return true;
}

ConfigInfo RemoteConfigStore::Info() const
{
    std::lock_guard lock(m_mutex);
    return m_info;
}

ConfigValue RemoteConfigStore::GetValue(const std::string& i_key) const
{
    std::lock_guard lock(m_mutex);
    // Presence decides, not content: an active value with empty text still hides the default.
    if (const auto it = m_active.find(i_key); it != m_active.end())
    {
        return ConfigValue{it->second, ValueSource::RemoteValue};
    }
    if (const auto it = m_defaults.find(i_key); it != m_defaults.end())
    {
        return ConfigValue{it->second, ValueSource::DefaultValue};
    }
    return ConfigValue{};
}

std::vector<std::string> RemoteConfigStore::GetKeysByPrefix(const std::string& i_prefix) const
{
    std::lock_guard lock(m_mutex);
    // The set merges keys found in both maps and sorts them. An empty prefix matches every key.
    std::set<std::string> keys;
    for (const auto* values : {&m_active, &m_defaults})
    {
        for (const auto& [key, value] : *values)
        {
            if (key.starts_with(i_prefix))
            {
                keys.insert(key);
            }
        }
    }
    return {keys.begin(), keys.end()};
}

std::optional<std::map<std::string, std::string>> LocalFirebaseRemoteConfigKit::ParseValues(const std::string& i_text)
{
    const std::optional<nlohmann::json> parsed = json::Parse(i_text);
    if (!parsed || !parsed->is_object())
    {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parsed->items())
    {
        // Strings are taken out directly because dump would add quotes and escapes. For example,
        // {"a":"x","b":3,"c":null} gives a the text x, b the text 3 and c the text null.
        values.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return values;
}

Task<void> LocalFirebaseRemoteConfigKit::SetDefaultsAsync(const ConfigDefaults& i_defaults)
{
    m_store.SetDefaults(i_defaults);
    return Task<void>::Done();
}

Task<void> LocalFirebaseRemoteConfigKit::SetConfigSettingsAsync(const ConfigSettings& i_settings)
{
    m_store.SetSettings(i_settings);
    return Task<void>::Done();
}

// Runs the whole fetch before returning. A throttled call needs no FetchFailed here, since
// BeginFetch has already recorded the failure.
Task<void> LocalFirebaseRemoteConfigKit::FetchAsync(TimeSpan i_cacheExpiration)
{
    const DateTime now = DeviceClock::UtcNow();
    switch (m_store.BeginFetch(now, i_cacheExpiration))
    {
    case RemoteConfigStore::EFetchStep::UseCache:
        return Task<void>::Done();
    case RemoteConfigStore::EFetchStep::Throttled:
        return Task<void>::FromError("fetch throttled");
    case RemoteConfigStore::EFetchStep::Fetch:
        break;
    }
    const std::string path = Files::Combine(DataFolder::Path(), kFileName);
    if (!Files::Exists(path))
    {
        // A missing file is a successful fetch of nothing, so activating afterwards removes remote
        // values that were active before.
        m_store.FetchSucceeded(now, {});
        return Task<void>::Done();
    }
    const std::optional<std::string> text = Files::ReadAllText(path, kMaxFileBytes);
    std::optional<std::map<std::string, std::string>> values;
    if (text)
    {
        values = ParseValues(*text);
    }
    // Reached both when no text could be read and when the text is not a JSON object; the two
    // cases report the same error.
    if (!values)
    {
        m_store.FetchFailed(FetchFailureReason::Error);
        return Task<void>::FromError(std::string(kFileName) + " is not a JSON object of values");
    }
    m_store.FetchSucceeded(now, std::move(*values));
    return Task<void>::Done();
}

Task<bool> LocalFirebaseRemoteConfigKit::ActivateAsync()
{
    return Task<bool>::FromResult(m_store.Activate());
}

// Either runs the finishing step at once or queues it for CompleteHeldTasks. The queued copy of
// the source shares its state with the task returned here, so finishing the copy finishes the
// caller's task.
template <typename T>
Task<T> FakeFirebaseRemoteConfigKit::Held(std::function<void(TaskCompletionSource<T>&)> i_finish)
{
    TaskCompletionSource<T> source;
    bool bHold = false;
    {
        std::lock_guard lock(m_mutex);
        bHold = m_bHold;
        if (bHold)
        {
            m_held.push_back([source, i_finish]() mutable { i_finish(source); });
        }
    }
    if (!bHold)
    {
        // Run after the lock is released, because the step may lock m_mutex itself, as a fetch
        // does to read the scripted outcome.
        i_finish(source);
    }
    return source.GetTask();
}

Task<void> FakeFirebaseRemoteConfigKit::SetDefaultsAsync(const ConfigDefaults& i_defaults)
{
    std::optional<std::string> error;
    {
        std::lock_guard lock(m_mutex);
        ++m_iSetDefaults;
        m_lastDefaults = i_defaults;
        // The error is fixed when the call is made, so a later FailSetDefaults does not change a
        // call already held.
        error = m_setDefaultsError;
    }
    return Held<void>(
        [this, i_defaults, error](TaskCompletionSource<void>& io_source)
        {
            if (error)
            {
                io_source.SetError(*error);
                return;
            }
            m_store.SetDefaults(i_defaults);
            io_source.SetResult();
        });
}

Task<void> FakeFirebaseRemoteConfigKit::SetConfigSettingsAsync(const ConfigSettings& i_settings)
{
    {
        std::lock_guard lock(m_mutex);
        m_lastSettings = i_settings;
    }
    return Held<void>(
        [this, i_settings](TaskCompletionSource<void>& io_source)
        {
            m_store.SetSettings(i_settings);
            io_source.SetResult();
        });
}

Task<void> FakeFirebaseRemoteConfigKit::FetchAsync(TimeSpan i_cacheExpiration)
{
    {
        std::lock_guard lock(m_mutex);
        m_fetchExpirations.push_back(i_cacheExpiration);
    }
    return Held<void>(
        [this, i_cacheExpiration](TaskCompletionSource<void>& io_source)
        {
            // The clock, the throttle decision and the scripted outcome are all read when the step
            // runs. A held fetch therefore sees values and outcomes set after FetchAsync was
            // called.
            const DateTime now = DeviceClock::UtcNow();
            const RemoteConfigStore::EFetchStep step = m_store.BeginFetch(now, i_cacheExpiration);
            if (step == RemoteConfigStore::EFetchStep::UseCache)
            {
                io_source.SetResult();
                return;
            }
            if (step == RemoteConfigStore::EFetchStep::Throttled)
            {
                io_source.SetError("fetch throttled");
                return;
            }
            EFetchOutcome outcome = EFetchOutcome::Success;
            std::map<std::string, std::string> remote;
            {
                std::lock_guard lock(m_mutex);
                outcome = m_eOutcome;
                remote = m_remote;
            }
            switch (outcome)
            {
            case EFetchOutcome::Success:
                m_store.FetchSucceeded(now, std::move(remote));
                io_source.SetResult();
                break;
            case EFetchOutcome::Error:
                m_store.FetchFailed(FetchFailureReason::Error);
                io_source.SetError("fetch failed");
                break;
            case EFetchOutcome::Pending:
                // The task itself succeeds while Info reports Pending. No values are staged, so
                // this fetch gives Activate nothing new.
                m_store.FetchPending();
                io_source.SetResult();
                break;
            }
        });
}

Task<bool> FakeFirebaseRemoteConfigKit::ActivateAsync()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_iActivations;
    }
    // The count above rises at the call, but the activation takes place when the step runs, so
    // with held tasks the old values stay active until then.
    return Held<bool>([this](TaskCompletionSource<bool>& io_source) { io_source.SetResult(m_store.Activate()); });
}

// Changes what a later successful fetch returns; GetValue shows it after that fetch and an
// activation.
void FakeFirebaseRemoteConfigKit::SetRemoteValue(const std::string& i_key, std::string i_text)
{
    std::lock_guard lock(m_mutex);
    m_remote.insert_or_assign(i_key, std::move(i_text));
}

void FakeFirebaseRemoteConfigKit::SetFetchOutcome(EFetchOutcome i_eOutcome)
{
    std::lock_guard lock(m_mutex);
    m_eOutcome = i_eOutcome;
}

// Affects calls made from now on. Turning holding off does not finish tasks already held; they
// still need CompleteHeldTasks.
void FakeFirebaseRemoteConfigKit::SetHoldTasks(bool i_bHold)
{
    std::lock_guard lock(m_mutex);
    m_bHold = i_bHold;
}

int FakeFirebaseRemoteConfigKit::CompleteHeldTasks()
{
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(m_mutex);
        // Taking the list out first lets the steps lock m_mutex, and a task held while they run
        // waits for the next call instead of changing the list being walked.
        held.swap(m_held);
    }
    for (std::function<void()>& finish : held)
    {
        finish();
    }
    return static_cast<int>(held.size());
}

void FakeFirebaseRemoteConfigKit::FailSetDefaults(std::string i_error)
{
    std::lock_guard lock(m_mutex);
    // Stays set for all later SetDefaultsAsync calls, which still count and record their defaults
    // but leave the store unchanged.
    m_setDefaultsError = std::move(i_error);
}

int FakeFirebaseRemoteConfigKit::SetDefaultsCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_iSetDefaults;
}

ConfigDefaults FakeFirebaseRemoteConfigKit::LastDefaults() const
{
    std::lock_guard lock(m_mutex);
    return m_lastDefaults;
}

std::optional<ConfigSettings> FakeFirebaseRemoteConfigKit::LastSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_lastSettings;
}

std::vector<TimeSpan> FakeFirebaseRemoteConfigKit::FetchExpirations() const
{
    std::lock_guard lock(m_mutex);
    return m_fetchExpirations;
}

int FakeFirebaseRemoteConfigKit::ActivateCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_iActivations;
}

std::shared_ptr<IFirebaseRemoteConfigKit> FirebaseRemoteConfigKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_kit)
    {
        s_kit = std::make_shared<LocalFirebaseRemoteConfigKit>();
    }
    return s_kit;
}

void FirebaseRemoteConfigKit::Set(std::shared_ptr<IFirebaseRemoteConfigKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    // After a null, the next Get makes a new local kit with an empty store; defaults and settings
    // given to an earlier kit are not carried over.
    s_kit = std::move(i_kit);
}
} // namespace engine::kits::firebase
