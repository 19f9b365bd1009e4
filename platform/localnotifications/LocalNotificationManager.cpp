/*
 * Turns static notification requests into calls on the primary provider of the published manager.
 * Awake publishes the manager; Init sets up the provider aggregator and may load the configuration
 * file, and sends and cancels are dropped until it has finished. A request given as separate
 * arguments is first packed into a notification, its blank icon and sound names are filled from
 * the manager's defaults, and then it goes to the provider. Update drives the adapters and, on one
 * frame only, passes on the clicks that were waiting.
 */
#include "platform/localnotifications/LocalNotificationManager.h"

#include "core/assets/AssetLoadingUtil.h"
#include "core/services/ServiceManagerLifecycle.h"
#include "core/time/TimeFormatter.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "engine/text/Format.h"
#include "engine/text/Invariant.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brisko::Services::LocalNotifications
{
namespace
{
// White space alone counts as blank, so a resource name made of spaces is replaced by its default
// just like an empty one.
bool IsBlank(const std::string& i_text)
{
    return engine::text::TrimWhiteSpace(i_text).empty();
}

// Whole seconds toward zero, clamped to the 32-bit range; NaN gives 0.
int32_t ClampedWholeSeconds(engine::TimeSpan i_span)
{
    // trunc drops the fraction toward zero: 90.7 seconds give 90, and -1.5 give -1, not -2.
    const double seconds = std::trunc(i_span.TotalSeconds());
    // NaN compares false with both limits, so clamping would not remove it, and converting it to
    // an integer is undefined.
    if (std::isnan(seconds))
    {
        return 0;
    }
    // Both limits are exact in a double, so the clamped value fits and the cast below is well
    // defined; 3000000000 seconds become 2147483647.
    const double clamped = std::clamp(seconds, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(clamped);
}

Colour32 ToColour32(const Toolbox::Utils::Colour& i_colour)
{
    // Clamping before scaling keeps the product between 0 and 255, so the byte cast cannot wrap. A
    // channel of 0.5 gives 127.5, which lround takes to 128, and 1.2 gives 255.
    const auto byte = [](float i_channel)
    { return static_cast<uint8_t>(std::lround(std::clamp(i_channel, 0.0f, 1.0f) * 255.0f)); };
    return Colour32{byte(i_colour.r), byte(i_colour.g), byte(i_colour.b), byte(i_colour.a)};
}

// Shared by the single and the repeating sends that take separate arguments. The execute mode is
// not a parameter, so it keeps the default from Values unless the caller sets it afterwards, as
// the single send does.
LocalNotification::Values ValuesFromArguments(int32_t i_id, int64_t i_delayInSec, const std::string& i_title,
                                              const std::string& i_message, Colour32 i_bgColour, bool i_bSound,
                                              bool i_bVibration, bool i_bLights, const std::string& i_bigIcon,
                                              const std::string& i_smallIcon, const std::string& i_channelID,
                                              const std::string& i_channelGroupID,
                                              const std::string& i_defaultSoundName)
{
    LocalNotification::Values values;
    values.m_ID = i_id;
    // No configuration entry stands behind these notifications, so an id is made from the number:
    // 42 gives "LocalNotifID-42".
    values.m_notifConfigID = "LocalNotifID-" + std::to_string(i_id);
    values.m_channelID = i_channelID;
    values.m_channelGroupID = i_channelGroupID;
    values.m_delayInSec = i_delayInSec;
    values.m_title = i_title;
    values.m_message = i_message;
    // The argument lists carry no separate heads-up text, so the message serves for both.
    values.m_headsUpText = i_message;
    values.m_bgColor = i_bgColour;
    values.m_bigIcon = i_bigIcon;
    values.m_smallIcon = i_smallIcon;
    values.m_soundConfig = SoundConfig(i_bSound, i_defaultSoundName);
    // The caller decides only whether vibration and lights are on; the pattern is the default one
    // and the light is green.
    values.m_vibrationConfig = VibrationConfig(i_bVibration, VibrationPattern());
    values.m_lightsConfig = LightsConfig(i_bLights, LightsConfig::GREEN);
    return values;
}
} // namespace

// Null when no manager is published, which is why the static operations test the result before
// using it.
LocalNotificationManager* LocalNotificationManager::Get()
{
    return engine::Published<LocalNotificationManager>();
}

// Publishing has to come before Start, because Start reaches this manager again through Get when
// it registers the user.
void LocalNotificationManager::Awake()
{
    m_publication = engine::Publish<LocalNotificationManager>(this);
}

void LocalNotificationManager::Start()
{
    if (InitialiseImmediatelyOnScriptStart)
    {
        // Init has to come first: the registration asks the primary provider, and there is none
        // before the aggregator exists. No settings are passed on this path, so no configuration
        // file is loaded.
        Init(false);
        RegisterUserForLocalNotifications();
    }
}

void LocalNotificationManager::Update()
{
    // This test also covers the aggregator pointer used below, since the flag is set only after
    // Init has created the aggregator.
    if (!m_bInitialised)
    {
        return;
    }
    m_localNotifServiceAggregator->LocalNotifService_Update(engine::Time::unscaledDeltaTime());
    // The adapters get their first update before the primary is asked for clicked ids. The flag
    // keeps the hand-out from being repeated on later frames.
    if (!m_bProcessedClickedNotifications)
    {
        HandlePendingClickedNotificationProcessing();
    }
}

void LocalNotificationManager::OnApplicationQuit()
{
    // The application may quit before Init has run, so the pointer is tested here and not assumed.
    if (m_localNotifServiceAggregator)
    {
        m_localNotifServiceAggregator->LocalNotifService_Shutdown();
    }
}

void LocalNotificationManager::Init(bool i_bReload)
{
    Init(nullptr, i_bReload);
}

// The reload flag is ignored. Once initialised, a further call returns at once, and settings
// passed to it are not read.
void LocalNotificationManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings, bool)
{
    if (m_bInitialised)
    {
        return;
    }
    // The three default names are trimmed once here, so what PrepareForSending later fills in
    // carries no stray white space.
    for (std::string* name : {&DefaultSmallIconResName, &DefaultLargeIconResName, &DefaultNotifSoundResName})
    {
        *name = std::string(engine::text::TrimWhiteSpace(*name));
    }
    // The order matters: the virtual hook may change the list before the aggregator reads it,
    // registration makes the adapters known, and the initialising step then settles which one is
    // primary. All steps work on the same list.
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&LocalNotificationsServiceProviders);
    m_localNotifServiceAggregator = std::make_unique<LocalNotificationServiceAggregator>();
    m_localNotifServiceAggregator->RegisterTheseProviders(&LocalNotificationsServiceProviders);
    m_localNotifServiceAggregator->InitTheseLocalNotifServices(&LocalNotificationsServiceProviders);

    m_configFileStructure.reset();
    // Without settings there is no file. Notifications can still be sent directly, but look-ups by
    // configuration id find nothing and none can be built from an entry.
    if (i_settings)
    {
        m_configFileStructure =
            Toolbox::AssetUtils::AssetLoadingUtil::LoadXMLDataFromAssetSource<LocalNotificationsConfigFile>(
                i_settings->GetServiceConfigAssetSource().get(), LocalNotificationsConfigFile::ASSET_NAME);
    }
    InternalLog(engine::text::Format("ConfigFileStructure loaded: '{0}'", m_configFileStructure ? "True" : "False"));
    InternalLog("Initialised.");
    // Set last, so a click reported while the adapters are initialising is still buffered, and a
    // notification sent from there is refused.
    m_bInitialised = true;
}

void LocalNotificationManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        ServicesFoundation::BriskoServiceIDConstants::LOCAL_NOTIFICATIONS, io_hooks);
}

// Null before Init has created the aggregator, and also when the aggregator has no primary, so
// callers have to test the result.
ILocalNotificationService* LocalNotificationManager::GetPrimaryProvider() const
{
    return m_localNotifServiceAggregator ? m_localNotifServiceAggregator->GetPrimaryService() : nullptr;
}

// The flag is tested first because it guards the aggregator pointer; before Init the selection
// fails with false.
bool LocalNotificationManager::SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_id)
{
    return m_bInitialised && m_localNotifServiceAggregator->SetPrimaryService(i_id);
}

void LocalNotificationManager::SendNotification(int32_t i_id, engine::TimeSpan i_delay, const std::string& i_title,
                                                const std::string& i_message)
{
    // The short form turns sound, vibration and lights on, uses the default channel and group, and
    // asks for inexact delivery. A delay of 90.7 seconds is passed on as 90.
    SendNotification(i_id, ClampedWholeSeconds(i_delay), i_title, i_message, Colour32{}, true, true, true, "", "",
                     KDefaultChannelID, KDefaultChannelGroupID, NotificationExecuteMode::Inexact);
}

void LocalNotificationManager::SendNotification(int32_t i_id, int64_t i_delayInSec, const std::string& i_title,
                                                const std::string& i_message, Colour32 i_bgColour, bool i_bSound,
                                                bool i_bVibration, bool i_bLights, const std::string& i_bigIcon,
                                                const std::string& i_smallIcon, const std::string& i_channelID,
                                                const std::string& i_channelGroupID,
                                                NotificationExecuteMode i_eExecuteMode)
{
    LocalNotificationManager* manager = Get();
    // The manager is needed already at this point, because its default sound name goes into the
    // values. The overload called at the end looks it up again.
    if (manager == nullptr)
    {
        return;
    }
    LocalNotification::Values values =
        ValuesFromArguments(i_id, i_delayInSec, i_title, i_message, i_bgColour, i_bSound, i_bVibration, i_bLights,
                            i_bigIcon, i_smallIcon, i_channelID, i_channelGroupID, manager->DefaultNotifSoundResName);
    values.m_eExecuteMode = i_eExecuteMode;
    SendNotification(LocalNotification(std::move(values)));
}

void LocalNotificationManager::SendNotification(const LocalNotification& i_notification)
{
    LocalNotificationManager* manager = Get();
    // A copy is needed: filling in the defaults changes the notification, and the caller's object
    // is const.
    LocalNotification notification = i_notification;
    if (manager == nullptr || !manager->PrepareForSending(notification))
    {
        return;
    }
    manager->LogScheduling("SendLocalNotification", notification);
    // The provider cannot be null here, since PrepareForSending has just returned true and that
    // requires a primary.
    manager->GetPrimaryProvider()->SendLocalNotification(notification);
}

void LocalNotificationManager::SendRepeatingNotification(int32_t i_id, int64_t i_delayInSec, int64_t i_repeatInSec,
                                                         const std::string& i_title, const std::string& i_message,
                                                         Colour32 i_bgColour, bool i_bSound, bool i_bVibration,
                                                         bool i_bLights, const std::string& i_bigIcon,
                                                         const std::string& i_smallIcon, const std::string& i_channelID,
                                                         const std::string& i_channelGroupID)
{
    LocalNotificationManager* manager = Get();
    if (manager == nullptr)
    {
        return;
    }
    // The execute mode is left at the default from Values, as this overload has no parameter for
    // it. The repeat interval is handed over unchanged and unchecked.
    SendRepeatingNotification(RepeatingLocalNotification(
        ValuesFromArguments(i_id, i_delayInSec, i_title, i_message, i_bgColour, i_bSound, i_bVibration, i_bLights,
                            i_bigIcon, i_smallIcon, i_channelID, i_channelGroupID, manager->DefaultNotifSoundResName),
        i_repeatInSec));
}

void LocalNotificationManager::SendRepeatingNotification(const RepeatingLocalNotification& i_notification)
{
    LocalNotificationManager* manager = Get();
    // The copy keeps the repeating type, so the interval survives while PrepareForSending fills in
    // the names through the LocalNotification base.
    RepeatingLocalNotification notification = i_notification;
    if (manager == nullptr || !manager->PrepareForSending(notification))
    {
        return;
    }
    manager->LogScheduling("SendRepeatingLocalNotification", notification);
    manager->GetPrimaryProvider()->SendRepeatingLocalNotification(notification);
}

// The common gate for single and repeating sends. It changes its argument, so callers pass their
// own copy, and a true result promises that GetPrimaryProvider is not null.
bool LocalNotificationManager::PrepareForSending(LocalNotification& io_notification) const
{
    if (!m_bInitialised)
    {
        return false;
    }
    if (IsBlank(io_notification.GetBigIcon()))
    {
        io_notification.SetBigIcon(DefaultLargeIconResName);
    }
    if (IsBlank(io_notification.GetSmallIcon()))
    {
        io_notification.SetSmallIcon(DefaultSmallIconResName);
    }
    if (IsBlank(io_notification.GetSoundConfig().m_soundName))
    {
        // Only the name is replaced. The caller's choice of sound on or off is carried over, so a
        // silent notification stays silent.
        io_notification.SetSoundConfig(
            SoundConfig(io_notification.GetSoundConfig().m_bUsesSound, DefaultNotifSoundResName));
    }
    // Tested last, so the names may have been filled in although the result is false; callers then
    // drop the copy.
    return GetPrimaryProvider() != nullptr;
}

void LocalNotificationManager::LogScheduling(const char* i_operation, const LocalNotification& i_notification) const
{
    // InternalLog makes the same test, but testing here avoids building the text and formatting
    // the delay when nothing will be logged.
    if (!ShowDebugMessages)
    {
        return;
    }
    const Colour32 lights = i_notification.GetLightsConfig().m_lightColour;
    InternalLog(engine::text::Format(
        "{0}. Scheduling: (ID: {1}) '{2}'. Revealed in {3}. LightsColour RGB({4},{5},{6}). SoundFile '{7}'.",
        i_operation, i_notification.GetID(), i_notification.GetTitle(),
        Toolbox::TimeUtils::TimeFormatter::CreateTimeFormatString(
            engine::TimeSpan::FromSeconds(static_cast<double>(i_notification.GetDelayInSec())),
            Toolbox::TimeUtils::ETimeFormat::TWO_ASPECT),
        static_cast<int>(lights.r), static_cast<int>(lights.g), static_cast<int>(lights.b),
        i_notification.GetSoundConfig().m_soundName));
}

void LocalNotificationManager::CancelNotification(int32_t i_id)
{
    LocalNotificationManager* manager = Get();
    // Both tests are needed: during Init the aggregator may already have a primary while the
    // manager still counts as not initialised.
    if (manager == nullptr || !manager->m_bInitialised || manager->GetPrimaryProvider() == nullptr)
    {
        return;
    }
    manager->InternalLog("CancelNotification " + std::to_string(i_id));
    manager->GetPrimaryProvider()->CancelLocalNotification(i_id);
}

void LocalNotificationManager::CancelAllNotifications()
{
    LocalNotificationManager* manager = Get();
    if (manager == nullptr || !manager->m_bInitialised || manager->GetPrimaryProvider() == nullptr)
    {
        return;
    }
    manager->InternalLog("CancelAllNotifications.");
    manager->GetPrimaryProvider()->CancelAllLocalNotifications();
}

// Answers false without a manager or a primary provider, so false does not prove that the user
// refused.
bool LocalNotificationManager::DoesUserAllowLocalNotifications()
{
    LocalNotificationManager* manager = Get();
    if (manager == nullptr)
    {
        return false;
    }
    // The initialised flag need not be tested, because before Init there is no aggregator and this
    // gives null.
    ILocalNotificationService* primary = manager->GetPrimaryProvider();
    const bool bAllowed = primary != nullptr && primary->DoesUserAllowLocalNotifications();
    manager->InternalLog(std::string("DoesUserAllowLocalNotifications? ") + (bAllowed ? "True" : "False"));
    return bAllowed;
}

void LocalNotificationManager::RegisterUserForLocalNotifications()
{
    LocalNotificationManager* manager = Get();
    if (manager == nullptr)
    {
        return;
    }
    manager->InternalLog("RegisterUserForLocalNotifications");
    // The provider is asked to register only when permission is not already given. A missing
    // provider also answers false here, hence the null test inside.
    if (!DoesUserAllowLocalNotifications())
    {
        if (ILocalNotificationService* primary = manager->GetPrimaryProvider())
        {
            primary->RegisterUserForLocalNotifications();
        }
    }
}

std::optional<LocalNotification>
LocalNotificationManager::BuildLocalNotificationFromConfig(const std::string& i_configID, bool i_bIncludeDefaultAction)
{
    // An unknown id or a missing file makes the look-up return null, which the other overload
    // turns into an empty result.
    return BuildLocalNotificationFromConfig(GetLocalNotificationConfig(i_configID), i_bIncludeDefaultAction);
}

// Resolves the ids in an entry's settings into real colours, sounds and patterns from the same
// file. A missing optional section leaves the matching default from Values in place. The entry's
// enabled state is not looked at here; IsThisNotificationEnabled reports it.
std::optional<LocalNotification>
LocalNotificationManager::BuildLocalNotificationFromConfig(const LocalNotificationConfig* i_config,
                                                           bool i_bIncludeDefaultAction)
{
    if (i_config == nullptr || !m_configFileStructure)
    {
        return std::nullopt;
    }
    const GeneralSettings* general = i_config->GetGeneralSettings();
    const MessageSettings* message = i_config->GetMessageSettings();
    if (general == nullptr || message == nullptr)
    {
        return std::nullopt;
    }
    // Not const, because the look-ups by id build the file's indexes on first use.
    LocalNotificationsConfigFile& file = *m_configFileStructure;
    LocalNotification::Values values;
    if (const ColourRef* background = file.GetColourSettingByID(message->GetBackgroundColourID()))
    {
        values.m_bgColor = ToColour32(background->GetColourVal());
    }
    if (const SoundSettings* sound = i_config->GetSoundSettings())
    {
        const ResourceFile* resource = file.GetResourceFileInfoByID(sound->GetResFileID());
        // The presence of the sound section alone turns sound on. If its resource id is unknown
        // the name stays blank, and PrepareForSending puts the default sound name there when the
        // notification is sent.
        values.m_soundConfig = SoundConfig(true, resource != nullptr ? resource->GetResName() : std::string());
    }
    if (const LightSettings* lights = i_config->GetLightSettings())
    {
        // Lights differ from sound: with an unknown colour id the whole lights setting stays at
        // its default.
        if (const ColourRef* colour = file.GetColourSettingByID(lights->GetColourID()))
        {
            values.m_lightsConfig = LightsConfig(true, ToColour32(colour->GetColourVal()));
        }
    }
    if (const VibrationSettings* vibration = i_config->GetVibrationSettings())
    {
        // As with lights, an unknown pattern id leaves vibration at its default. A pattern that
        // was found but has no expanded sequence gives an empty one.
        if (const VibrationPatternTemplate* pattern = file.GetVibrationPatternTemplateByID(vibration->GetPatternID()))
        {
            values.m_vibrationConfig = VibrationConfig(
                true, VibrationPattern(pattern->GetVibPauseSequenceInMS().value_or(std::vector<int64_t>())));
        }
    }
    if (i_bIncludeDefaultAction)
    {
        // The default action is keyed by the configuration id and names the scene object and
        // function that are to receive the click. Both names come from virtual methods, so a
        // derived manager can redirect them.
        values.m_actionsConfig.m_actionsByID[i_config->GetID()] = LocalNotifAction{
            i_config->GetID(), GetDefaultNotifActionTitleString(i_config->GetID()),
            GetLocalNotificationReceiverSceneObjectName(), GetLocalNotiticationReceiverHandleFuncName()};
    }
    values.m_ID = general->GetNumericID();
    values.m_notifConfigID = i_config->GetID();
    values.m_channelID = general->GetChannelID();
    values.m_channelGroupID = general->GetChannelGroupID();
    values.m_delayInSec = general->GetScheduledTimeOffsetInSec();
    values.m_title = message->GetTitle();
    values.m_message = message->GetMessage();
    values.m_headsUpText = message->GetHeadsUpText();
    values.m_bigIcon = message->GetBigIconResName();
    values.m_smallIcon = message->GetSmallIconResName();
    return LocalNotification(std::move(values));
}

// The result points into the loaded file and is not owned by the caller; it is valid only while
// this manager keeps that file. Null without a file or for an unknown id.
const LocalNotificationConfig* LocalNotificationManager::GetLocalNotificationConfig(const std::string& i_configID)
{
    return m_configFileStructure ? m_configFileStructure->GetNotifConfigByID(i_configID) : nullptr;
}

// Null when the file, the entry or its actions section is missing, so a caller can tell a missing
// section from an empty list.
const std::vector<LocalNotifActionEntry>*
LocalNotificationManager::GetActionsListForLocalNotifConfig(const std::string& i_configID)
{
    const LocalNotificationConfig* config = GetLocalNotificationConfig(i_configID);
    const ActionSettings* actions = config != nullptr ? config->GetActionSettings() : nullptr;
    return actions != nullptr ? &actions->GetActionsList() : nullptr;
}

// An unknown id counts as disabled, the same as an entry that is switched off.
bool LocalNotificationManager::IsThisNotificationEnabled(const std::string& i_configID)
{
    const LocalNotificationConfig* config = GetLocalNotificationConfig(i_configID);
    return config != nullptr && config->IsEnabled();
}

// The ids come out of a map, so they are unique and in string order, not in file order. Disabled
// entries are included.
std::vector<std::string> LocalNotificationManager::GetAllLocalNotifConfigIDs()
{
    std::vector<std::string> ids;
    if (m_configFileStructure)
    {
        for (const auto& entry : m_configFileStructure->GetLocalNotifConfigDict())
        {
            ids.push_back(entry.first);
        }
    }
    return ids;
}

std::string LocalNotificationManager::GetLocalNotificationManagerSceneObjectName() const
{
    return gameObject().name();
}

// Before Init the click is buffered; afterwards this base version does nothing, and a derived
// manager has to override it to react.
void LocalNotificationManager::OnLocalNotificationClicked(const std::string& i_configID)
{
    if (!m_bInitialised)
    {
        AddNotificationClickToHandle(i_configID);
    }
}

void LocalNotificationManager::HandlePendingClickedNotificationProcessing()
{
    if (!m_bInitialised || m_bProcessedClickedNotifications)
    {
        return;
    }
    if (ILocalNotificationService* primary = GetPrimaryProvider())
    {
        // Ids reported by the provider are handed out first, then those buffered before Init.
        // Since the manager is initialised by now, the base handler does not buffer them again.
        if (const std::optional<std::vector<std::string>> clicked = primary->GetIDsForClickedLocalNotifications())
        {
            for (const std::string& id : *clicked)
            {
                OnLocalNotificationClicked(id);
            }
        }
        if (m_clickedNotifIDsToHandle)
        {
            // A copy: a handler may report further clicks.
            const std::vector<std::string> buffered = *m_clickedNotifIDsToHandle;
            for (const std::string& id : buffered)
            {
                OnLocalNotificationClicked(id);
            }
        }
    }
    // Set even when there is no primary provider, so the pass is made once and not tried again on
    // later frames.
    m_bProcessedClickedNotifications = true;
}

void LocalNotificationManager::AddNotificationClickToHandle(const std::string& i_configID)
{
    // The list is created on the first click, so its absence means that none was ever buffered.
    if (!m_clickedNotifIDsToHandle)
    {
        m_clickedNotifIDsToHandle.emplace();
    }
    m_clickedNotifIDsToHandle->push_back(i_configID);
}

void LocalNotificationManager::ClearListOfNotificationClicksToHandle()
{
    if (m_clickedNotifIDsToHandle)
    {
        // The list is emptied but kept, so GetListOfNotificationClicksToHandle then returns an
        // empty list and not null.
        m_clickedNotifIDsToHandle->clear();
    }
}

void LocalNotificationManager::InternalLog(const std::string& i_message) const
{
    if (ShowDebugMessages)
    {
        Toolbox::Logging::BriskoLogger::Log(GetID(), i_message);
    }
}
} // namespace Brisko::Services::LocalNotifications
