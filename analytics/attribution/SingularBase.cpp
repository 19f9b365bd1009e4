/*
 * Connects the app to the Singular attribution kit and handles events, the custom user id and link
 * callbacks. AppAttribution_Init either starts at once or sets a countdown that
 * AppAttribution_Update runs down; both ways lead through GeneralInit to SingularConnect. Two
 * flags steer the rest: m_bInitialisedSingularServices says that set-up has been gone through,
 * even without success, and m_bConnected that the kit object has been configured. Sending needs
 * both. The user id comes from stored preferences, and a change to it is announced from the
 * update, not at the moment it is found.
 */
#include "analytics/attribution/SingularBase.h"

#include "analytics/attribution/SingularAdapterConstants.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/TextUtils.h"
#include "engine/io/Prefs.h"
#include "engine/kits/attribution/AttributionKitObject.h"
#include "engine/object/GameObject.h"
#include "engine/text/Invariant.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
using engine::kits::attribution::AttributionKit;
using engine::kits::attribution::AttributionKitObject;
using Toolbox::Logging::BriskoLogger;

namespace
{
const std::string kAsteriskLine(48, '*');

// Link texts come from outside: control characters are not written to the log as they are.
std::string Printable(std::string_view i_text)
{
    // The cast in the test matters where char is signed: the UTF-8 byte 0xC3 would read as -61,
    // fall below 0x20 and be replaced. As an unsigned value it is 195 and stays, while a line feed
    // (0x0A) becomes "?".
    std::string out(i_text);
    std::replace_if(
        out.begin(), out.end(), [](char i_c) { return static_cast<unsigned char>(i_c) < 0x20 || i_c == 0x7f; }, '?');
    return out;
}
} // namespace

SingularBase::~SingularBase()
{
    // The kit keeps bare handler pointers.
    const auto kit = AttributionKit::Get();
    // Each slot is cleared only while it still points to this object, so a handler that another
    // object has set since then stays in place.
    if (kit->GetResolvedLinkHandler() == this)
    {
        kit->SetResolvedLinkHandler(nullptr);
    }
    if (kit->GetDeferredDeepLinkHandler() == this)
    {
        kit->SetDeferredDeepLinkHandler(nullptr);
    }
    if (kit->GetConversionValueHandler() == this)
    {
        kit->SetConversionValueHandler(nullptr);
    }
}

Services::ServicesFoundation::ServiceProviderID SingularBase::GetAppAttributionServiceTypeID() const
{
    return SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR;
}

Services::ServicesFoundation::BasicServiceMetaData SingularBase::GetAppAttributionServiceMetaData() const
{
    return Services::ServicesFoundation::BasicServiceMetaData(
        SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR, "Singular", "", "");
}

// Without settings of the expected type the adapter stays uninitialised and a later call can still
// start it. A second call during the countdown takes the new settings and starts the delay again.
void SingularBase::AppAttribution_Init(const Services::ServicesFoundation::ServiceObjectRef& i_settings)
{
    if (m_bInitialisedSingularServices)
    {
        return;
    }
    SingularConnSettings* settings = i_settings.As<SingularConnSettings>();
    if (settings == nullptr)
    {
        return;
    }
    // Kept because a delayed start happens in a later update, after this call has ended.
    m_settings = i_settings;
    // A negative delay counts as none: -1 becomes 0 and the start follows at once, while 3 leaves
    // three seconds for the update to count down.
    m_initDelayTimerInSec = std::max(settings->GetInitDelayInSec(), 0.0f);
    m_bPerformingDelayedInit = m_initDelayTimerInSec > 0.0f;
    if (!m_bPerformingDelayedInit)
    {
        GeneralInit(settings);
    }
}

// Checks the settings, connects if nothing is missing and then closes set-up for good. The checks
// do not stop at the first gap, so the log names each missing item in one go.
void SingularBase::GeneralInit(SingularConnSettings* i_settings)
{
    if (i_settings == nullptr || m_bInitialisedSingularServices)
    {
        return;
    }
    i_settings->TrimAllParams();

    bool bCanConnect = true;
    if (!i_settings->GetSingularPluginManagerTemplate().IsValid())
    {
        DebugLogWarning("SINGULAR PLUGIN TEMPLATE IS NOT SET!");
        bCanConnect = false;
    }
    const bool bHasKey = !Toolbox::Utils::IsNullOrWhiteSpace(i_settings->GetSingularAPIKey());
    const bool bHasSecret = !Toolbox::Utils::IsNullOrWhiteSpace(i_settings->GetSingularAPISecret());
    if (!bHasKey)
    {
        DebugLogWarning("SINGULAR API KEY IS NOT SET!");
    }
    if (!bHasSecret)
    {
        DebugLogWarning("SINGULAR API SECRET IS NOT SET!");
    }
    if (!bHasKey || !bHasSecret)
    {
        // Missing credentials are a deployment matter, so this one line is written whatever the
        // debug-log setting.
        BriskoLogger::LogWarning(this, "Singular credentials are not configured; attribution stays unconnected.");
        bCanConnect = false;
    }

    m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet =
        i_settings->ShouldPeriodicallySearchAndSetCustomUserIDIfNotSet();
    if (m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet)
    {
        // The first repeated search comes a full interval after set-up, because SingularConnect
        // makes one of its own.
        m_periodicCustomUserIDSearchTimerInSec = PERIODIC_CUSTOM_USER_ID_SEARCH_AND_SET_IN_SECONDS;
    }
    m_bShouldSendCustomEventOnSetCustomUserID = i_settings->ShouldSendCustomEventOnSetCustomUserID();

    if (bCanConnect)
    {
        // Must run before the flag below is set, since SingularConnect returns at once when it
        // finds the flag true.
        SingularConnect();
    }
    // Set without a connection too, so a failed start is not repeated. CanSend tells the two cases
    // apart by m_bConnected.
    m_bInitialisedSingularServices = true;
}

// Finds or creates the kit object, gives it the credentials, and then starts the session. If the
// object cannot be made or lacks its component, the method leaves with m_bConnected still false
// and events are dropped.
void SingularBase::SingularConnect()
{
    SingularConnSettings* settings = GetSettings();
    if (m_bInitialisedSingularServices || settings == nullptr)
    {
        return;
    }
    DebugLog("Singular started.");

    // A kit object that already exists is used again, and its credentials and timeout are
    // overwritten below.
    if (AttributionKitObject::Instance() == nullptr)
    {
        engine::ObjectRef<engine::GameObject> object = engine::InstantiateObject(
            settings->GetSingularPluginManagerTemplate(), settings->GetParentObjForSingularInst());
        if (!object)
        {
            DebugLogWarning("SINGULAR PLUGIN TEMPLATE COULD NOT BE MADE!");
            return;
        }
        object->SetName(kKitObjectName);
        // The kit object has to outlive the scene it was created in, because the session belongs
        // to the whole run of the app.
        engine::DontDestroyOnLoad(*object);
        AttributionKitObject* kitObject = object->GetComponent<AttributionKitObject>();
        if (kitObject == nullptr)
        {
            DebugLogWarning("SINGULAR PLUGIN TEMPLATE HAS NO KIT COMPONENT!");
            return;
        }
        // Registered here so that the lookup that follows finds the new object.
        AttributionKitObject::SetInstance(kitObject);
    }
    AttributionKitObject* kitObject = AttributionKitObject::Instance();
    kitObject->m_sApiKey = settings->GetSingularAPIKey();
    kitObject->m_sApiSecret = settings->GetSingularAPISecret();
    // The session is started explicitly below, once the key, secret, timeout and any stored user
    // id are in place.
    kitObject->m_bInitializeOnCreation = false;
    kitObject->m_iSessionTimeoutSec = settings->GetSessionTimeoutInSeconds();
    // Must precede the user id search, which does nothing without a connection.
    m_bConnected = true;

    TryAndSetCustomUserID();

    const auto kit = AttributionKit::Get();
    kitObject->InitializeSession();
    // The handlers are set while m_bInitialisedSingularServices is still false, so a link callback
    // arriving before the end of this method is ignored.
    kit->SetResolvedLinkHandler(this);
    kit->SetDeferredDeepLinkHandler(this);
    kit->SetConversionValueHandler(this);

    if (kit->IsAllTrackingStopped())
    {
        kit->ResumeAllTracking();
    }
    kit->TrackingOptIn();
    kit->ResumeAllTracking();
    DebugLog("Tracking OptIn: True");

    kit->LimitDataSharing(true);
    DebugLog("Attrib DataShare OptIn: True");

    DebugLog("Connected");
    m_bInitialisedSingularServices = true;
}

void SingularBase::TryAndSetCustomUserID()
{
    if (!m_bConnected)
    {
        return;
    }
    // The adapter's own key comes first, so an id that was set in an earlier run wins over the
    // extra keys from the settings. The first value that is not empty is taken.
    std::vector<std::string> keys{STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID};
    if (const SingularConnSettings* settings = GetSettings())
    {
        if (const auto& extra = settings->GetStoredPrefKeysToSearchForCandiateCustomUserID())
        {
            keys.insert(keys.end(), extra->begin(), extra->end());
        }
    }

    std::optional<std::string> candidate;
    for (const std::string& key : keys)
    {
        if (engine::Prefs::HasKey(key))
        {
            std::string value = engine::Prefs::GetString(key);
            if (!value.empty())
            {
                candidate = std::move(value);
                break;
            }
        }
    }
    if (!candidate)
    {
        return;
    }
    const std::string id(engine::text::TrimWhiteSpace(*candidate));
    if (id.empty())
    {
        return;
    }

    // Has to be worked out before the new id is stored, or the comparison would always find them
    // equal. A stored "u1" found again is no change. A "u1" found under an extra key, with nothing
    // under the adapter's own, is one; so is a stored " u1 ", which trimming alters.
    m_bCustomUserIDChanged = !(engine::Prefs::HasKey(STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID) &&
                               engine::Prefs::GetString(STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID) == id);
    engine::Prefs::SetString(STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID, id);
    AttributionKit::Get()->SetCustomUserId(id);
    DebugLog("Set CustomID To: '" + id + "'");
    // Ends the periodic search, which runs only while this is false.
    m_bHasSetTheCustomUserID = true;
}

// Works in a fixed order: the delayed start, the user id search, then the news of a changed id. An
// id found by either of the first two steps can therefore be announced in the same update.
void SingularBase::AppAttribution_Update()
{
    const float elapsed = engine::Time::unscaledDeltaTime();
    if (m_bPerformingDelayedInit && !m_bInitialisedSingularServices)
    {
        m_initDelayTimerInSec -= elapsed;
        if (m_initDelayTimerInSec <= 0.0f)
        {
            m_initDelayTimerInSec = 0.0f;
            // Cleared before the start, so the countdown branch is not entered again.
            m_bPerformingDelayedInit = false;
            GeneralInit(GetSettings());
        }
    }

    // The search only feeds the kit, so it waits for a connection.
    if (m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet && !m_bHasSetTheCustomUserID &&
        m_bInitialisedSingularServices && m_bConnected)
    {
        m_periodicCustomUserIDSearchTimerInSec -= elapsed;
        if (m_periodicCustomUserIDSearchTimerInSec <= 0.0f)
        {
            m_periodicCustomUserIDSearchTimerInSec = 0.0f;
            TryAndSetCustomUserID();
            // While nothing is found, the timer is set back to the full interval and the search
            // goes on.
            if (!m_bHasSetTheCustomUserID)
            {
                m_periodicCustomUserIDSearchTimerInSec = PERIODIC_CUSTOM_USER_ID_SEARCH_AND_SET_IN_SECONDS;
            }
        }
    }

    if (m_bCustomUserIDChanged)
    {
        // The event waits for this point because SingularConnect finds the id before set-up is
        // marked complete, when CanSend would still refuse it.
        if (m_bShouldSendCustomEventOnSetCustomUserID && m_bInitialisedSingularServices)
        {
            SendEvent_SingularCustomUserIDChanged();
        }
        // Cleared even when the event is switched off or cannot be sent, so the change is not
        // announced later.
        m_bCustomUserIDChanged = false;
    }
}

void SingularBase::AppAttribution_RegisterListener(Services::AppAttribution::IAppAttributionServiceListener* i_listener)
{
    if (i_listener == nullptr)
    {
        return;
    }
    if (!m_listeners)
    {
        // The listener collection is created with the first registration; until then,
        // unregistering has nothing to do.
        m_listeners.emplace();
    }
    m_listeners->RegisterListener(i_listener->GetID(), i_listener);
}

void SingularBase::AppAttribution_UnregisterListener(
    Services::AppAttribution::IAppAttributionServiceListener* i_listener)
{
    if (i_listener == nullptr || !m_listeners)
    {
        return;
    }
    // The listener is asked for its id here, so it must still be alive when it is unregistered.
    m_listeners->UnregisterListener(i_listener->GetID(), i_listener);
}

// Reads the id back from the preferences instead of a cached copy. It gives nothing until this
// object has set an id itself, even if one is stored from an earlier run.
std::optional<std::string> SingularBase::GetSingularCustomUserID() const
{
    if (m_bInitialisedSingularServices && m_bHasSetTheCustomUserID &&
        engine::Prefs::HasKey(STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID))
    {
        return engine::Prefs::GetString(STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID);
    }
    return std::nullopt;
}

// The shared gate of the SendEvent overloads. A blank name or a call before set-up is refused
// silently, and a missing connection is noted in the debug log. Refused events are not queued, so
// they are lost.
bool SingularBase::CanSend(const std::string& i_name) const
{
    if (!m_bInitialisedSingularServices || Toolbox::Utils::IsNullOrWhiteSpace(i_name))
    {
        return false;
    }
    if (!m_bConnected)
    {
        DebugLog("Not connected; event dropped: " + i_name);
        return false;
    }
    return true;
}

void SingularBase::SendEvent(const std::string& i_name)
{
    if (CanSend(i_name))
    {
        AttributionKit::Get()->Event(i_name);
    }
}

void SingularBase::SendEvent(const std::string& i_name, const engine::kits::attribution::AttributeMap& i_attributes)
{
    if (CanSend(i_name))
    {
        AttributionKit::Get()->Event(i_name, i_attributes);
    }
}

void SingularBase::SendEvent(const std::string& i_name, const engine::kits::attribution::ArgumentList& i_arguments)
{
    if (CanSend(i_name))
    {
        AttributionKit::Get()->Event(i_name, i_arguments);
    }
}

void SingularBase::SendEvent_TutorialComplete(const std::string& i_stepID, engine::TimeSpan i_duration)
{
    // Truncated toward zero; clamped so that no duration overflows the 32-bit value.
    const double seconds = std::trunc(i_duration.TotalSeconds());
    // The clamp comes before the cast because converting a double outside the 32-bit range is
    // undefined. A duration of 12.9 s gives 12 and one of -0.5 s gives 0.
    const auto whole =
        static_cast<std::int32_t>(std::clamp(seconds, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                             static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    // The step id becomes part of the event name: "FTUE_Finished" is sent as
    // "TutorialComplete_FTUE_Finished".
    SendEvent("TutorialComplete_" + i_stepID,
              engine::kits::attribution::AttributeMap{{"CompleteDurationInSec", whole}});
}

void SingularBase::SendEvent_SingularCustomUserIDChanged()
{
    const std::optional<std::string> id = GetSingularCustomUserID();
    engine::kits::attribution::AttributeMap attributes;
    // The parameter is present even without an id, and then holds a default-constructed value.
    attributes[SINGULAR_PARAMNAME_SINGULAR_CUSTOM_USER_ID] =
        id ? engine::kits::attribution::AttributeValue(*id) : engine::kits::attribution::AttributeValue();
    SendEvent(SINGULAR_EVENTNAME_SINGULAR_CUSTOM_USER_ID_CHANGED, attributes);
}

// Only writes the link to the debug log; nothing is stored or passed to the listeners.
void SingularBase::OnSingularLinkResolved(const engine::kits::attribution::LinkParams& i_params)
{
    if (!m_bInitialisedSingularServices)
    {
        return;
    }
    DebugLog(kAsteriskLine);
    DebugLog("OnSingularLinkResolved:");
    DebugLog("deeplink: " + Printable(i_params.m_sDeeplink));
    DebugLog("passthrough: " + Printable(i_params.m_sPassthrough));
    DebugLog(std::string("is_deferred: ") + (i_params.m_bIsDeferred ? "True" : "False"));
    DebugLog(kAsteriskLine);
}

void SingularBase::OnDeferredDeepLink(const std::optional<std::string>& i_link)
{
    // No link is a normal answer here and leaves no trace in the log.
    if (!i_link || !m_bInitialisedSingularServices)
    {
        return;
    }
    DebugLog(kAsteriskLine);
    DebugLog("OnDeferredDeepLink:");
    DebugLog("deeplink: " + Printable(*i_link));
    DebugLog(kAsteriskLine);
}

// The settings are asked at each call, so messages are dropped while there are none, and a change
// of the setting takes effect with the next message.
void SingularBase::DebugLog(const std::string& i_message) const
{
    if (const SingularConnSettings* settings = GetSettings(); settings != nullptr && settings->AreDebugLogsEnabled())
    {
        BriskoLogger::Log(this, i_message);
    }
}

void SingularBase::DebugLogWarning(const std::string& i_message) const
{
    if (const SingularConnSettings* settings = GetSettings(); settings != nullptr && settings->AreDebugLogsEnabled())
    {
        BriskoLogger::LogWarning(this, i_message);
    }
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersSingular
