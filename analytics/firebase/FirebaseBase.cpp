/*
 * Turns analytic events and user properties into Firebase kit calls and holds them back while
 * start-up is unsettled. Analytics_Init subscribes to the manager, whose answer arrives in
 * OnFirebaseReady; that in turn subscribes to remote configuration, whose answer arrives in
 * OnRemoteConfigUpdated. Whichever of the two steps finishes last empties the event queue, and
 * both may run inside the subscribing call, so flags are set before subscribing. The user id is
 * static, so it is shared by all adapters and can be set before one exists.
 */
#include "analytics/firebase/FirebaseBase.h"

#include "analytics/firebase/FirebaseManager.h"
#include "analytics/remoteconfig/FirebaseRemoteConfigProvider.h"
#include "analytics/remoteconfig/RemoteConfigLogText.h"
#include "analytics/service/AnalyticEvent.h"
#include "analytics/service/TransactionEvent.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/EnumUtils.h"
#include "core/toolbox/utils/TextUtils.h"
#include "engine/crypto/Guid.h"
#include "engine/device/Application.h"
#include "engine/io/Prefs.h"
#include "engine/json/Json.h"

#include <algorithm>
#include <optional>

namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
{
using Services::Analytics::AnalyticEvent;
using Services::Analytics::AnalyticsDictionary;
using Services::Analytics::AnalyticsValue;
using Services::RemoteConfig::FirebaseRemoteConfigProvider;
using Services::RemoteConfig::RemoteConfigStatus;
using Services::RemoteConfig::RemoteTextForLog;
using Services::ServicesFoundation::ServiceObjectRef;
using Services::ServicesFoundation::ServiceProviderID;
using TavrikAdaptersFirebase::DependencyStatus;
using TavrikAdaptersFirebase::FirebaseManager;
using Toolbox::Logging::BriskoLogger;
namespace kit = engine::kits::firebase;

namespace
{
// A kit parameter for a pushed value, or nothing for the kinds the kit does not take.
std::optional<kit::ParameterValue> ToKitValue(const AnalyticsValue& i_value)
{
    if (const auto* text = std::get_if<std::string>(&i_value))
    {
        return kit::ParameterValue(*text);
    }
    if (const auto* i32 = std::get_if<std::int32_t>(&i_value))
    {
        // Widened, so both integer kinds reach the kit as 64-bit: an int32 3 arrives as int64 3.
        return kit::ParameterValue(static_cast<std::int64_t>(*i32));
    }
    if (const auto* f32 = std::get_if<float>(&i_value))
    {
        // Widening keeps the float's exact value, so 0.5f arrives as 0.5 but 0.1f as about
        // 0.100000001.
        return kit::ParameterValue(static_cast<double>(*f32));
    }
    if (const auto* i64 = std::get_if<std::int64_t>(&i_value))
    {
        return kit::ParameterValue(*i64);
    }
    if (const auto* b = std::get_if<bool>(&i_value))
    {
        // A flag travels as the text "true" or "false", not as 1 or 0, so reports must compare it
        // as text.
        return kit::ParameterValue(std::string(*b ? "true" : "false"));
    }
    // ToKitParameters leaves such an entry out and still sends the rest of the event.
    return std::nullopt;
}
} // namespace

// The manager and the provider are given a plain pointer to this adapter, so both must be told to
// drop it before it goes. Either may be absent, hence the null checks.
FirebaseBase::~FirebaseBase()
{
    if (FirebaseManager* manager = FirebaseManager::Instance())
    {
        manager->Unsubscribe(this);
    }
    if (FirebaseRemoteConfigProvider* provider = FirebaseRemoteConfigProvider::Instance())
    {
        provider->RemoteConfigUnsubscribe(this);
    }
}

ServiceProviderID FirebaseBase::GetAnalyticsServiceTypeID() const
{
    return FirebaseAnalyticsAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_FIREBASE_ANALYTICS;
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> FirebaseBase::GetAnalyticsServiceMetaData() const
{
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(
        FirebaseAnalyticsAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_FIREBASE_ANALYTICS, "FirebaseAnalytics", "", "");
}

void FirebaseBase::Analytics_Init(const ServiceObjectRef& i_settings)
{
    // A repeated call must stop here: it would subscribe a second time, and the readiness steps
    // would run twice.
    if (m_bInitialisedServices || m_bInitCalled)
    {
        return;
    }
    m_bInitCalled = true;
    // Publishing and taking the settings come before subscribing, because a manager that has
    // already finished calls OnFirebaseReady within Subscribe. From here on SetUserID can find
    // this adapter through Instance().
    m_publication = engine::Publish<FirebaseBase>(this);
    FirebaseAnalyticsConnectionSettings* settings = i_settings.As<FirebaseAnalyticsConnectionSettings>();
    // The adapter keeps its own copy, so later changes to the object passed in do not reach it.
    // Settings of another type leave m_settings null.
    m_settings = settings != nullptr ? std::make_shared<FirebaseAnalyticsConnectionSettings>(*settings) : nullptr;
    FirebaseSubscriber_Init();
}

void FirebaseBase::FirebaseSubscriber_Init()
{
    if (FirebaseManager* manager = FirebaseManager::Instance())
    {
        manager->Subscribe(this);
    }
}

// Runs the start-up steps in a fixed order: blacklist subscription, collection, readiness flag,
// user id, then the queues. The user id is given to the kit before any queued event is logged, so
// early events are sent after it is set.
void FirebaseBase::OnFirebaseReady(DependencyStatus i_eStatus)
{
    if (i_eStatus != DependencyStatus::Available)
    {
        BriskoLogger::Log(kLogTag, "Could not resolve all Firebase dependencies: " +
                                       Toolbox::Utils::EnumExtensions::ToFriendlyString(i_eStatus).value_or("?"));
        // Makes Analytics_SendEvent refuse from now on; otherwise new events would pile up in a
        // queue that nobody empties.
        m_bReadinessFailed = true;
        if (!m_eventQueue.empty())
        {
            BriskoLogger::LogWarningFmt(kLogTag, "{0} events sent before Firebase was ready are dropped.",
                                        static_cast<int>(m_eventQueue.size()));
            m_eventQueue.clear();
        }
        return;
    }
    // Done while m_bInitialisedServices is still false: if the provider answers within this call,
    // OnRemoteConfigUpdated only takes the names and leaves the sending to the end of this method.
    RemoteConfigSubscriber_Init();
    kit::FirebaseAnalyticsKit::Get()->SetAnalyticsCollectionEnabled(true);
    // Must precede the "store" property, which would otherwise go into the queue instead of
    // straight to the kit.
    m_bInitialisedServices = true;
    Analytics_SetUserProperty("store", "Google");
    ChooseUserID();
    kit::FirebaseAnalyticsKit::Get()->SetUserId(ms_userID);
    kit::CrashReporterKit::Get()->SetCrashReportUserId(ms_userID);
    BriskoLogger::Log(kLogTag, "Analytics_Init() succeeded.");
    FlushUserProperties();
    // When the blacklist is still awaited, OnRemoteConfigUpdated does this flush instead.
    if (!m_bAwaitingBlacklist)
    {
        FlushEvents();
    }
}

// Picks the first id found, in order of preference, and stores it under the Firebase key so that
// the next launch can find it again. With "A" under the DDSDK key and "B" under the Firebase key,
// "A" is chosen and replaces "B" in the preferences.
void FirebaseBase::ChooseUserID()
{
    // An id given through SetUserID wins over the stored ones, and is not written to the
    // preferences here.
    if (!ms_userID.empty())
    {
        return;
    }
    std::string chosen;
    if (const std::string ddsdk = engine::Prefs::GetString(kDdsdkUserIDKey); !ddsdk.empty())
    {
        chosen = ddsdk;
    }
    else if (const std::string firebase = engine::Prefs::GetString(kFirebaseUserIDKey); !firebase.empty())
    {
        chosen = firebase;
    }
    else if (const std::string manager = engine::Prefs::GetString(kAnalyticsManagerUserIDKey);
             !Toolbox::Utils::IsNullOrWhiteSpace(manager))
    {
        chosen = manager;
    }
    else if (const std::optional<engine::crypto::Guid> guid = engine::crypto::Guid::NewGuid())
    {
        chosen = guid->ToString(engine::crypto::EGuidFormat::N, engine::crypto::EHexCase::Upper);
    }
    else
    {
        BriskoLogger::LogError(kLogTag, "No random source for a new user id.");
        // Leaves ms_userID and the preferences untouched, so no unusable id is stored.
        return;
    }
    engine::Prefs::SetString(kFirebaseUserIDKey, chosen);
    engine::Prefs::Save();
    ms_userID = chosen;
}

void FirebaseBase::FlushUserProperties()
{
    const std::shared_ptr<kit::IFirebaseAnalyticsKit> analytics = kit::FirebaseAnalyticsKit::Get();
    for (const auto& [name, value] : m_userPropertiesQueue)
    {
        if (!name.empty() && !value.empty())
        {
            analytics->SetUserProperty(name, value);
        }
    }
    m_userPropertiesQueue.Clear();
    BriskoLogger::Log(kLogTag, "ServiceUserPropertiesQueue() succeeded.");
}

void FirebaseBase::FlushEvents()
{
    std::vector<QueuedEvent> queued;
    // Swapping empties the member before anything is sent, so the loop does not walk a vector that
    // a new event could grow.
    queued.swap(m_eventQueue);
    for (const QueuedEvent& event : queued)
    {
        // Checked at this point because the names to block may not have been known when the event
        // was queued.
        if (IsBlacklisted(event.m_sName))
        {
            BriskoLogger::Log(kLogTag, "Sending " + event.m_sName + " blocked by Remote Config");
            continue;
        }
        LogToKit(event.m_sName, event.m_parameters);
    }
}

void FirebaseBase::RemoteConfigSubscriber_Init()
{
    remoteConfigSubscriber = {this, kRemoteConfigTag, kRemoteConfigVersion};
    FirebaseRemoteConfigProvider* provider = FirebaseRemoteConfigProvider::Instance();
    if (provider == nullptr)
    {
        BriskoLogger::LogWarning(kLogTag, "No remote configuration provider: no events are blocked remotely.");
        return;
    }
    // Set before subscribing: a provider that has fetched already answers within the call.
    m_bAwaitingBlacklist = true;
    if (!provider->RemoteConfigSubscribe(remoteConfigSubscriber,
                                         {{kBlacklistParameter, std::vector<std::string>{"Evt1", "Evt2"}}}))
    {
        // Without a subscription no answer will come, so waiting on would hold the queued events
        // back for good.
        m_bAwaitingBlacklist = false;
    }
}

// The status is not looked at, so any answer ends the wait. Only the first one releases the queue;
// later ones just run TakeBlacklist.
void FirebaseBase::OnRemoteConfigUpdated(RemoteConfigStatus)
{
    // The names must be taken before the flush, or events that should be blocked would be sent.
    TakeBlacklist();
    if (m_bAwaitingBlacklist)
    {
        m_bAwaitingBlacklist = false;
        // False when the provider answers during RemoteConfigSubscriber_Init; OnFirebaseReady then
        // flushes once the user id is set.
        if (m_bInitialisedServices)
        {
            FlushEvents();
        }
    }
}

// Reads the blocked names from a JSON array of texts such as ["a","b"]. Without a provider, or
// with text that is not such an array, the names already held stay in force.
void FirebaseBase::TakeBlacklist()
{
    FirebaseRemoteConfigProvider* provider = FirebaseRemoteConfigProvider::Instance();
    if (provider == nullptr)
    {
        return;
    }
    const std::string text =
        provider->RemoteConfigFetchString(this, kRemoteConfigTag, kRemoteConfigVersion, kBlacklistParameter)
            .value_or("");
    BriskoLogger::Log(kLogTag, "Remote Config Received " + RemoteTextForLog(text));
    const std::optional<nlohmann::json> parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_array())
    {
        return;
    }
    std::size_t taken = 0;
    for (const nlohmann::json& element : *parsed)
    {
        if (!element.is_string())
        {
            BriskoLogger::LogWarning(kLogTag, "A blocked-event entry that is not a text is skipped.");
            continue;
        }
        // Only texts count towards the limit, as other entries were skipped above. With 500 names
        // and 3 numbers all names are taken and no warning appears; a 501st name ends the loop.
        if (taken == kMaxBlacklistNamesPerUpdate)
        {
            BriskoLogger::LogWarningFmt(kLogTag, "Only the first {0} blocked-event names are taken.",
                                        static_cast<int>(kMaxBlacklistNamesPerUpdate));
            break;
        }
        const std::string& name = element.get_ref<const std::string&>();
        BriskoLogger::Log(kLogTag, "To be blocked: " + RemoteTextForLog(name));
        m_BlacklistedEvents.push_back(name);
        ++taken;
    }
}

void FirebaseBase::Analytics_Update()
{
    // Meant to be called repeatedly: it does nothing before readiness, while a request is running
    // or once one has been answered.
    if (!m_bInitialisedServices || m_bHasAnalyticsID || m_bInstanceIDRequestInFlight)
    {
        return;
    }
    m_bInstanceIDRequestInFlight = true;
    // The task holds a weak pointer instead of `this`. A shared one would keep m_alive in
    // existence after the adapter is destroyed, and the check in the callback would then pass
    // wrongly.
    const std::weak_ptr<FirebaseBase*> alive = m_alive;
    kit::FirebaseAnalyticsKit::Get()->GetAnalyticsInstanceIdAsync().ContinueWithOnMainThread(
        [alive](const kit::Task<std::string>& i_task)
        {
            if (const std::shared_ptr<FirebaseBase*> self = alive.lock())
            {
                (*self)->OnInstanceID(i_task);
            }
        });
}

void FirebaseBase::OnInstanceID(const kit::Task<std::string>& i_task)
{
    m_bInstanceIDRequestInFlight = false;
    if (i_task.IsCanceled())
    {
        BriskoLogger::Log(kLogTag, "App instance ID fetch was canceled.");
    }
    else if (i_task.IsFaulted())
    {
        BriskoLogger::LogFmt(kLogTag, "Encounted an error fetching app instance ID {0}", i_task.Error());
    }
    else
    {
        m_analyticsInstanceID = i_task.Result().value_or("");
        BriskoLogger::LogFmt(kLogTag, "App instance ID: {0}", m_analyticsInstanceID);
    }
    m_bHasAnalyticsID = true;
}

std::string FirebaseBase::Analytics_GetUserID()
{
    // Callers get the placeholder text, not an empty one, while no id has been set or chosen.
    return ms_userID.empty() ? kInvalidUserID : ms_userID;
}

void FirebaseBase::SetUserID(const std::string& i_userID)
{
    if (i_userID.empty() || i_userID == ms_userID)
    {
        return;
    }
    if (engine::Application::IsDebugBuild())
    {
        BriskoLogger::LogFmt("Halvex", "Firebase using userid: {0}", i_userID);
    }
    ms_userID = i_userID;
    // Before readiness the id is only stored: ChooseUserID then keeps it and OnFirebaseReady hands
    // it to the kit. Afterwards the kit is told at once.
    if (const FirebaseBase* instance = Instance(); instance != nullptr && instance->m_bInitialisedServices)
    {
        kit::FirebaseAnalyticsKit::Get()->SetUserId(ms_userID);
    }
}

bool FirebaseBase::IsBlacklisted(const std::string& i_name) const
{
    // Names must match exactly, including case: blocking "Evt1" does not block "evt1".
    return std::find(m_BlacklistedEvents.begin(), m_BlacklistedEvents.end(), i_name) != m_BlacklistedEvents.end();
}

// Lets the event push its entries, then post-process them, and converts the result. Entries with
// an empty key or an unsupported kind are left out: {"level": 3, "": 5} gives the single parameter
// level = 3.
std::vector<kit::Parameter> FirebaseBase::ToKitParameters(AnalyticEvent& i_event)
{
    // The provider form of the push, so that parameters limited to this provider arrive.
    const ServiceProviderID& self = FirebaseAnalyticsAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_FIREBASE_ANALYTICS;
    AnalyticsDictionary dict;
    i_event.PushDataToDict(self, dict);
    i_event.PushDataPostProcess(self, dict);
    std::vector<kit::Parameter> parameters;
    parameters.reserve(dict.Size());
    for (const auto& [key, value] : dict)
    {
        if (key.empty())
        {
            continue;
        }
        if (std::optional<kit::ParameterValue> converted = ToKitValue(value))
        {
            parameters.push_back(kit::Parameter{key, std::move(*converted)});
        }
    }
    return parameters;
}

void FirebaseBase::LogToKit(const std::string& i_name, const std::vector<kit::Parameter>& i_parameters)
{
    kit::FirebaseAnalyticsKit::Get()->LogEvent(i_name, i_parameters);
}

// The name argument is ignored in favour of the event's own. False means a null event or a failed
// readiness; an event that is queued, blocked or dropped from a full queue still returns true.
bool FirebaseBase::Analytics_SendEvent(const std::string&, AnalyticEvent* i_event)
{
    if (i_event == nullptr || m_bReadinessFailed)
    {
        BriskoLogger::Log(kLogTag, "Sending event failed.");
        return false;
    }
    if (!m_bInitialisedServices || m_bAwaitingBlacklist)
    {
        // Kept until the kit is ready and the remote blacklist is known (the values as they are now).
        if (m_eventQueue.size() >= kMaxQueuedEvents)
        {
            // Logged once per adapter, so that a busy start-up does not fill the log.
            if (!m_bEventQueueOverflowLogged)
            {
                BriskoLogger::LogWarningFmt(kLogTag,
                                            "More than {0} events before Firebase is ready: later ones are dropped.",
                                            static_cast<int>(kMaxQueuedEvents));
                m_bEventQueueOverflowLogged = true;
            }
            return true;
        }
        // Stores the name and the converted parameters, not the event pointer, so the event need
        // not outlive this call.
        m_eventQueue.push_back(QueuedEvent{i_event->GetName(), ToKitParameters(*i_event)});
        return true;
    }
    if (IsBlacklisted(i_event->GetName()))
    {
        BriskoLogger::Log(kLogTag, "Sending " + i_event->GetName() + " blocked by Remote Config");
        return true;
    }
    LogToKit(i_event->GetName(), ToKitParameters(*i_event));
    return true;
}

bool FirebaseBase::Analytics_SendTransactionEvent(
    const Services::Analytics::AnalyticsTransactionEvents::TransactionEvent& i_event)
{
    // Transactions are not queued: the caller gets false before readiness and must send again if
    // the transaction matters.
    if (!m_bInitialisedServices)
    {
        return false;
    }
    if (i_event.GetTransactionName().empty())
    {
        // A transaction without a name counts as handled although nothing is sent.
        return true;
    }
    LogToKit("transaction", {{"TransactionName", i_event.GetTransactionName()},
                             {"TransactionType", i_event.GetTransactionType()},
                             {"TransactionID", i_event.GetTransactionID()},
                             {"Server", i_event.GetTransactionServerTypeAsString()}});
    return true;
}

void FirebaseBase::Analytics_SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    if (m_bInitialisedServices)
    {
        kit::FirebaseAnalyticsKit::Get()->SetUserProperty(i_name, i_value);
        return;
    }
    // Waits here until OnFirebaseReady runs FlushUserProperties, which skips pairs with an empty
    // name or value.
    m_userPropertiesQueue.Set(i_name, i_value);
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics
