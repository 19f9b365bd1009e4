/*
 * Runs the remote-configuration fetch through a small state machine and passes the outcome on.
 * Start enters FSS_INIT, which subscribes to FirebaseManager; its ready call moves on to
 * FSS_FETCHING_REMOTE_CONFIG and starts the FetchRemoteConfig coroutine. That pushes the collected
 * defaults, then chains settings, fetch and activation as main-thread continuations, ending in
 * HandleFetchResult, which sets m_status, tells the subscribers and enters FSS_DONE. The rest
 * hangs on isInitialized: until it is set, typed reads give placeholder answers and new
 * subscribers are merely listed; afterwards reads go to the kit and a new subscriber is told at
 * once.
 */
#include "analytics/remoteconfig/FirebaseRemoteConfigProvider.h"

#include "analytics/firebase/FirebaseManager.h"
#include "analytics/remoteconfig/RemoteConfigLogText.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/EnumUtils.h"
#include "engine/device/Application.h"
#include "engine/io/Prefs.h"
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"
#include "engine/log/Console.h"
#include "engine/text/Format.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <exception>

namespace Brisko::Services::RemoteConfig
{
using ServiceProviders::TavrikAdaptersFirebase::DependencyStatus;
using ServiceProviders::TavrikAdaptersFirebase::FirebaseManager;
using Toolbox::Logging::BriskoLogger;
using Toolbox::Utils::EnumExtensions;
using State = FirebaseRemoteConfigProvider::FirebaseRemoteConfigStartupState;
namespace kit = engine::kits::firebase;

namespace
{
constexpr const char* kClassTag = "FirebaseRemoteConfigProvider";

// A value without an entry in its table is shown as its number, so a log line still identifies it.
template <typename E>
std::string NameOf(E i_value)
{
    return EnumExtensions::ToFriendlyString(i_value).value_or(std::to_string(static_cast<int>(i_value)));
}

// The message of an error and of the error it wraps, if any.
void Messages(const std::exception& i_error, std::string& o_message, std::string& o_inner)
{
    o_message = i_error.what();
    // rethrow_if_nested does nothing when no error is wrapped, and o_inner then keeps what the
    // caller put in it.
    try
    {
        std::rethrow_if_nested(i_error);
    }
    catch (const std::exception& inner)
    {
        o_inner = inner.what();
    }
    catch (...)
    {
        o_inner = "unknown error";
    }
}

std::string TimeText(engine::DateTime i_time)
{
    return i_time.ToString("yyyy-MM-dd HH:mm:ss");
}
} // namespace

// The unnamed argument only selects the overload by its type; its value is not read.
const engine::text::EnumTable<RemoteConfigStatus>& GetEnumTable(RemoteConfigStatus)
{
    static const engine::text::EnumTable<RemoteConfigStatus> s_table{
        {"Uninitialised", RemoteConfigStatus::Uninitialised},
        {"Failure", RemoteConfigStatus::Failure},
        {"Pending", RemoteConfigStatus::Pending},
        {"Success", RemoteConfigStatus::Success},
    };
    return s_table;
}

const engine::text::EnumTable<State>& GetEnumTable(State)
{
    static const engine::text::EnumTable<State> s_table{
        {"FSS_INIT", State::FSS_INIT},
        {"FSS_INITIALIZING_REMOTECONFIG", State::FSS_INITIALIZING_REMOTECONFIG},
        {"FSS_FETCHING_AD_ID", State::FSS_FETCHING_AD_ID},
        {"FSS_FETCHING_SHORTCODE", State::FSS_FETCHING_SHORTCODE},
        {"FSS_FETCHING_REMOTE_CONFIG", State::FSS_FETCHING_REMOTE_CONFIG},
        {"FSS_SHORTCODE_ERROR", State::FSS_SHORTCODE_ERROR},
        {"FSS_DONE", State::FSS_DONE},
    };
    return s_table;
}

void FirebaseRemoteConfigProvider::Awake()
{
    isInitialized = false;
    m_publication = engine::Publish<FirebaseRemoteConfigProvider>(this);
}

void FirebaseRemoteConfigProvider::Start()
{
    GotoState(State::FSS_INIT);
}

void FirebaseRemoteConfigProvider::OnDestroy()
{
    // The manager holds a bare pointer to this provider, so it must be withdrawn before the object
    // goes. The manager may already be gone, in which case there is nothing to withdraw from.
    if (FirebaseManager* manager = FirebaseManager::Instance())
    {
        manager->Unsubscribe(this);
    }
    m_publication.Reset();
}

void FirebaseRemoteConfigProvider::GotoState(State i_eState)
{
    // Stored before the switch because a case can enter another state from inside; storing it
    // afterwards would overwrite the newer state with the older one.
    firebaseRemoteConfigStartupState = i_eState;
    BriskoLogger::Log("SetState", NameOf(i_eState));
    switch (i_eState)
    {
    case State::FSS_INIT:
        BriskoLogger::Log(kLogTag, "REMOTE_CONFIG: Subscribing for Firebase ready...");
        // If the manager already knows its outcome, it calls OnFirebaseReady during this call, so
        // the state may be FSS_FETCHING_REMOTE_CONFIG on return.
        FirebaseSubscriber_Init();
        break;
    case State::FSS_FETCHING_REMOTE_CONFIG:
        StartCoroutine(FetchRemoteConfig());
        break;
    case State::FSS_SHORTCODE_ERROR:
        BriskoLogger::Log(kLogTag, "Shortcode Initialization Error: " + m_ErrorString);
        // A shortcode error does not stop the start-up: it is logged and the fetch goes ahead.
        GotoState(State::FSS_FETCHING_REMOTE_CONFIG);
        break;
    case State::FSS_DONE:
        BriskoLogger::Log(kLogTag, "Firebase Remote Config initialization complete");
        break;
    default:
        m_ErrorString = "Invalid FirebaseRemoteConfigStartupState: " + NameOf(i_eState);
        break;
    }
}

void FirebaseRemoteConfigProvider::FirebaseSubscriber_Init()
{
    // Without a published manager no ready call arrives, and the provider stays in FSS_INIT with
    // no fetch started.
    if (FirebaseManager* manager = FirebaseManager::Instance())
    {
        manager->Subscribe(this);
    }
}

void FirebaseRemoteConfigProvider::OnFirebaseReady(DependencyStatus i_eStatus)
{
    // For any other status the state stays as it is, no fetch starts and remote-config subscribers
    // hear nothing from here.
    if (i_eStatus != DependencyStatus::Available)
    {
        return;
    }
    BriskoLogger::Log(kLogTag, "REMOTE_CONFIG: Firebase ready - fetching remote config");
    GotoState(State::FSS_FETCHING_REMOTE_CONFIG);
}

// The three kit calls are nested because each may start only after the one before has finished.
// The task results are not looked at here; HandleFetchResult takes the outcome from the kit's
// Info().
engine::Routine FirebaseRemoteConfigProvider::FetchRemoteConfig()
{
    // Taken before the one-frame wait, so the duration logged on success includes that frame and
    // the whole chain.
    m_fetchStartRealtime = engine::Time::realtimeSinceStartupAsDouble();
    co_await engine::NextFrame();
    // This value also reaches subscribers if the kit still reports its last fetch as pending when
    // the chain ends.
    m_status = RemoteConfigStatus::Pending;
    SetPlayerTimestamps();
    kit::FirebaseAnalyticsKit::Get()->SetUserProperty("currentGameVersion", engine::Application::Version());
    // insert_or_assign replaces an existing entry, so running the fetch again is harmless here. It
    // has to precede the push for the kit to get a fallback for the server name logged on success.
    defaultConfig.insert_or_assign(kServerKey, std::string("Unknown"));
    PushDefaultsToKit();
    BriskoLogger::Log(kLogTag, "REMOTE_CONFIG: Fetching Async...");

    engine::TimeSpan cacheExpiration = engine::TimeSpan::FromHours(4);
    kit::ConfigSettings settings{0, 0, false};
    if (engine::Application::IsDevelopmentBuild())
    {
        // A zero expiration makes a development build ask for fresh values, where other builds
        // accept fetched values up to four hours old.
        cacheExpiration = engine::TimeSpan::Zero();
        settings = kit::ConfigSettings{0, 1000, true};
    }
    BriskoLogger::Log(kLogTag, "Fetching RemoteConfig....");

    // The provider can be destroyed while the kit is working. The continuations hold this
    // reference instead of a bare this pointer, and test it before going on.
    const engine::ObjectRef<FirebaseRemoteConfigProvider> self(this);
    kit::FirebaseRemoteConfigKit::Get()->SetConfigSettingsAsync(settings).ContinueWithOnMainThread(
        [self, cacheExpiration](const kit::Task<void>&)
        {
            if (!self)
            {
                return;
            }
            kit::FirebaseRemoteConfigKit::Get()
                ->FetchAsync(cacheExpiration)
                .ContinueWithOnMainThread(
                    [self](const kit::Task<void>&)
                    {
                        if (!self)
                        {
                            return;
                        }
                        // Fetched values are not served until they are activated, so the result is
                        // handled after this step and its reads see the new values.
                        kit::FirebaseRemoteConfigKit::Get()->ActivateAsync().ContinueWithOnMainThread(
                            [self](const kit::Task<bool>&)
                            {
                                if (FirebaseRemoteConfigProvider* provider = self.Get())
                                {
                                    provider->HandleFetchResult();
                                }
                            });
                    });
        });
}

// Hands over the complete default map, not just recent additions. A failure is only logged and
// leaves m_status alone; the continuation uses no member, so it needs no check that the provider
// still exists.
void FirebaseRemoteConfigProvider::PushDefaultsToKit()
{
    kit::ConfigDefaults defaults(defaultConfig.begin(), defaultConfig.end());
    kit::FirebaseRemoteConfigKit::Get()->SetDefaultsAsync(defaults).ContinueWithOnMainThread(
        [](const kit::Task<void>& i_task)
        {
            if (i_task.IsFaulted())
            {
                engine::Console::Exception("Remote config defaults were not taken: " + i_task.Error());
            }
        });
}

// The date, a space and the time take 19 characters, so the dot is at index 19 and three digits
// bring the length to 23. "2024-01-02 03:04:05.678" passes this check; "2024-01-02 03:04:05.6",
// with 21 characters, is refused.
std::optional<engine::DateTime> FirebaseRemoteConfigProvider::ParseFirstSession(const std::string& i_text)
{
    // "yyyy-MM-dd HH:mm:ss.fff": exactly three fraction digits.
    if (i_text.size() != 23 || i_text[19] != '.')
    {
        return std::nullopt;
    }
    return engine::DateTime::ParseExact(i_text, engine::DateTimeKind::Utc);
}

// Looks for the first session under the current key, then under the legacy key, and otherwise
// takes the present moment. The result is written back under the current key, so a legacy time is
// carried over and later starts find it at the first attempt.
void FirebaseRemoteConfigProvider::SetPlayerTimestamps()
{
    const engine::DateTime now = engine::DeviceClock::UtcNow();
    std::optional<engine::DateTime> firstSession;
    for (const char* key : {kFirstSessionKey, kLegacyFirstSessionKey})
    {
        // "Unknown" doubles as the marker for a missing entry, so a stored text of that value is
        // skipped without a warning.
        const std::string text = engine::Prefs::GetString(key, "Unknown");
        if (text == "Unknown")
        {
            continue;
        }
        // An unreadable text under the current key does not end the search; the legacy key is
        // still tried. The unreadable text is then replaced by the save below.
        firstSession = ParseFirstSession(text);
        if (firstSession)
        {
            break;
        }
        BriskoLogger::LogWarning(kLogTag, std::string("The first-session time under ") + key +
                                              " is not in the expected form; it is ignored.");
    }
    if (!firstSession)
    {
        firstSession = now;
    }
    engine::Prefs::SetString(kFirstSessionKey, firstSession->ToString(kFirstSessionFormat));
    engine::Prefs::Save();

    // A first session of 1970-01-02 00:00:00.000 gives 86400000, one day in milliseconds.
    const std::int64_t epochMs =
        (firstSession->Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerMillisecond;
    // This is 0 when the first session was just set to now, and negative if the device clock
    // stands before the stored time.
    const std::int64_t sinceMs = (now.Ticks() - firstSession->Ticks()) / engine::TimeSpan::TicksPerMillisecond;
    const std::shared_ptr<kit::IFirebaseAnalyticsKit> analytics = kit::FirebaseAnalyticsKit::Get();
    analytics->SetUserProperty("firstSessionEpoch_ms", std::to_string(epochMs));
    analytics->SetUserProperty("timeSinceFirstSession_ms", std::to_string(sinceMs));
}

void FirebaseRemoteConfigProvider::HandleFetchResult()
{
    // Set whatever the outcome, and before subscribers are told, so that their callbacks can
    // already read values and anyone they subscribe is told at once.
    isInitialized = true;
    engine::Console::Warning("FirebaseRemoteConfigProvider::FetchRemoteConfig currently using a TimeSpan.Zero");
    const std::shared_ptr<kit::IFirebaseRemoteConfigKit> remote = kit::FirebaseRemoteConfigKit::Get();
    const kit::ConfigInfo info = remote->Info();
    switch (info.m_eLastFetchStatus)
    {
    case kit::LastFetchStatus::Success:
    {
        const float seconds = static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - m_fetchStartRealtime);
        BriskoLogger::Log(kLogTag, engine::text::Format("Fetched remote config in {0} secs", seconds));
        BriskoLogger::Log(kLogTag,
                          "Firebase Running on: " + RemoteTextForLog(remote->GetValue(kServerKey).StringValue()));
        m_status = RemoteConfigStatus::Success;
        break;
    }
    case kit::LastFetchStatus::Failure:
        m_status = RemoteConfigStatus::Failure;
        switch (info.m_eLastFetchFailureReason)
        {
        case kit::FetchFailureReason::Throttled:
            BriskoLogger::Log(kLogTag, "Fetch throttled until " + TimeText(info.m_throttledEndTime));
            break;
        case kit::FetchFailureReason::Error:
            BriskoLogger::Log(kLogTag, "Fetch failed for unknown reason");
            break;
        default:
            BriskoLogger::Log(kLogTag, "FetchRemoteConfig: Unhandled Failure Reason");
            break;
        }
        break;
    case kit::LastFetchStatus::Pending:
        // m_status keeps the Pending set by FetchRemoteConfig, and subscribers are still told.
        BriskoLogger::Log(kLogTag, "Latest Fetch call still pending.");
        break;
    default:
        BriskoLogger::Log(kLogTag, "Unknown FetchStatus");
        GotoState(State::FSS_DONE);
        // Leaves before NotifySubscribers, so an unknown status finishes the start-up without
        // telling the listed subscribers.
        return;
    }
    NotifySubscribers();
    GotoState(State::FSS_DONE);
}

void FirebaseRemoteConfigProvider::NotifySubscribers()
{
    // A subscriber told may subscribe others; those are told on subscribing.
    const std::vector<RemoteConfigSubscription> subscriptions = remoteConfigSubscribers;
    // Walks the copy, since a callback that subscribes or unsubscribes changes the live list and
    // would invalidate its iterators.
    for (const RemoteConfigSubscription& subscription : subscriptions)
    {
        // If the callback of A unsubscribes B, B is still in the copy but may already be
        // destroyed. The live list decides whether B is called.
        const bool bStillSubscribed =
            std::any_of(remoteConfigSubscribers.begin(), remoteConfigSubscribers.end(),
                        [&](const RemoteConfigSubscription& i_s) { return i_s.subscriber == subscription.subscriber; });
        if (bStillSubscribed)
        {
            NotifySubscriber(subscription);
        }
    }
    BriskoLogger::Log(kClassTag, "RemoteConfig - all Listeners updated!");
}

// Catches whatever the callback throws, so the loop in NotifySubscribers reaches the remaining
// subscribers.
void FirebaseRemoteConfigProvider::NotifySubscriber(const RemoteConfigSubscription& i_subscription)
{
    const std::string& tag = i_subscription.subscriberTag;
    BriskoLogger::Log(kClassTag, "RemoteConfig Updating Listener..." + tag);
    try
    {
        if (i_subscription.subscriber != nullptr)
        {
            i_subscription.subscriber->OnRemoteConfigUpdated(m_status);
        }
    }
    catch (const std::exception& e)
    {
        std::string message;
        std::string inner;
        Messages(e, message, inner);
        engine::Console::Error("Remote Config caught exception in " + tag + ".OnRemoteConfigUpdated: " + message + "|" +
                               inner);
    }
    catch (...)
    {
        engine::Console::Error("Remote Config caught exception in " + tag + ".OnRemoteConfigUpdated: unknown error|");
    }
    BriskoLogger::Log(kClassTag, "RemoteConfig Updating Listeners..." + tag + " done");
}

bool FirebaseRemoteConfigProvider::RemoteConfigSubscribe(const RemoteConfigSubscription& i_subscription,
                                                         const RemoteConfigDefaults& i_defaults)
{
    const std::string& tag = i_subscription.subscriberTag;
    BriskoLogger::Log(kClassTag, "RemoteConfig New subscription: " + tag);
    if (std::find(listenerRootKeys.begin(), listenerRootKeys.end(), tag) != listenerRootKeys.end())
    {
        // Every repeat is refused; the error is reported once per tag.
        if (std::find(duplicateSubscriptions.begin(), duplicateSubscriptions.end(), tag) ==
            duplicateSubscriptions.end())
        {
            duplicateSubscriptions.push_back(tag);
            BriskoLogger::LogError(kClassTag,
                                   "FirebaseManager - duplicate RemoteConfig Root Key detected (" + tag + ")");
        }
        return false;
    }
    // The tag is claimed before the defaults are examined, so it stays taken even if one of them
    // is refused below.
    listenerRootKeys.push_back(tag);
    for (const auto& [name, value] : i_defaults)
    {
        const std::string key = ToParameter(i_subscription.subscriber, tag, i_subscription.subscriberVersion, name);
        // try_emplace keeps the existing value, so the first owner of a key wins. Returning here
        // also means the subscriber is not listed and gets no update.
        if (!defaultConfig.try_emplace(key, value).second)
        {
            BriskoLogger::LogError(kClassTag, "RemoteConfig duplicate key " + key + " in the subscription " + tag);
            return false;
        }
    }
    // Once the first outcome is in, the push made by FetchRemoteConfig is over, so late defaults
    // have to be handed to the kit here.
    if (isInitialized)
    {
        PushDefaultsToKit();
    }
    // Listed before it is told, so a subscriber that unsubscribes inside its callback is really
    // removed.
    remoteConfigSubscribers.push_back(i_subscription);
    if (isInitialized && i_subscription.subscriber != nullptr)
    {
        i_subscription.subscriber->OnRemoteConfigUpdated(m_status);
    }
    return true;
}

// Removes every entry with this pointer, whatever its tag. The tags and defaults stay registered,
// so subscribing again under one of those tags is refused.
void FirebaseRemoteConfigProvider::RemoteConfigUnsubscribe(IRemoteConfigSubscriber* i_subscriber)
{
    std::erase_if(remoteConfigSubscribers,
                  [&](const RemoteConfigSubscription& i_s) { return i_s.subscriber == i_subscriber; });
}

// The subscriber pointer plays no part in the key. SKU "abc", tag "shop", version 2 and name
// "price" give "abc_shop_2_price"; a new version therefore has its own set of parameters.
std::string FirebaseRemoteConfigProvider::ToParameter(IRemoteConfigSubscriber*, const std::string& i_tag, int i_version,
                                                      const std::string& i_name) const
{
    return engine::text::Format("{0}_{1}_{2}_{3}", m_remoteConfigConnectionSettings.SKU, i_tag, i_version, i_name);
}

std::string FirebaseRemoteConfigProvider::RemoteConfigPrefix(IRemoteConfigSubscriber* i_subscriber,
                                                             const std::string& i_tag, int i_version) const
{
    // The empty name leaves the closing underscore, as in "abc_shop_2_", which is how the full
    // keys of that subscription begin.
    return ToParameter(i_subscriber, i_tag, i_version, "");
}

// Tag, version and name must match those used on subscribing, or a different key is read.
kit::ConfigValue FirebaseRemoteConfigProvider::KitValue(const std::string& i_tag, int i_version,
                                                        const std::string& i_name) const
{
    return kit::FirebaseRemoteConfigKit::Get()->GetValue(ToParameter(nullptr, i_tag, i_version, i_name));
}

std::optional<std::string> FirebaseRemoteConfigProvider::RemoteConfigFetchString(IRemoteConfigSubscriber*,
                                                                                 const std::string& i_tag,
                                                                                 int i_version,
                                                                                 const std::string& i_name) const
{
    if (!isInitialized)
    {
        // No value lets a caller tell "too early" from a parameter whose text is empty.
        return std::nullopt;
    }
    return KitValue(i_tag, i_version, i_name).StringValue();
}

bool FirebaseRemoteConfigProvider::RemoteConfigFetchBool(IRemoteConfigSubscriber*, const std::string& i_tag,
                                                         int i_version, const std::string& i_name) const
{
    // The kit is not asked before the first outcome; a caller who must tell that false from a real
    // one can check IsInitialized.
    return isInitialized && KitValue(i_tag, i_version, i_name).BooleanValue();
}

std::int64_t FirebaseRemoteConfigProvider::RemoteConfigFetchLong(IRemoteConfigSubscriber*, const std::string& i_tag,
                                                                 int i_version, const std::string& i_name) const
{
    if (!isInitialized)
    {
        return INT64_MAX;
    }
    return KitValue(i_tag, i_version, i_name).LongValue();
}
} // namespace Brisko::Services::RemoteConfig
