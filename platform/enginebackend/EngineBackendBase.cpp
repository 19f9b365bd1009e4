/*
 * Passes the calls of three services on to the engine from one object. Analytics events are
 * flattened into a dictionary, converted value by value and sent as a custom event. Social calls
 * go to an inner platform that exists only after the social Init, while listeners are kept in a
 * collection owned from construction and shared with that inner platform. The three Init methods
 * meet in InitGeneral, where the first call fixes the settings.
 */
#include "platform/enginebackend/EngineBackendBase.h"

#include "analytics/service/AnalyticEvent.h"
#include "analytics/service/AnalyticsDictionary.h"
#include "engine/kits/customevents/CustomEventKit.h"

#include <type_traits>
#include <variant>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
using Services::Analytics::AnalyticEvent;
using Services::Analytics::AnalyticsDictionary;
using Services::Analytics::AnalyticsValue;
using Services::Platform::SocialGamingPlatform::ESocialGamingPlatformOpResult;
using Services::ServicesFoundation::BasicServiceMetaData;
using Services::ServicesFoundation::ServiceObjectRef;
using Services::ServicesFoundation::ServiceProviderID;
namespace customevents = engine::kits::customevents;

namespace
{
// Widens the held value to a type the engine's event takes: 32-bit integers and characters become
// 64-bit integers, floats become doubles, and the rest pass unchanged. A char16_t holding 'A' is
// therefore sent as the number 65, not as text.
customevents::EventValue ToEventValue(const AnalyticsValue& i_value)
{
    return std::visit(
        [](const auto& i_held) -> customevents::EventValue
        {
            using T = std::decay_t<decltype(i_held)>;
            // The choice is made at compile time for each held type, so a branch need only compile
            // for the types that reach it.
            if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, char16_t>)
            {
                return static_cast<std::int64_t>(i_held);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                return static_cast<double>(i_held);
            }
            else
            {
                // A type added to AnalyticsValue lands here, and compiles only if EventValue can
                // be made from it directly; otherwise it needs its own branch.
                return i_held;
            }
        },
        i_value);
}
} // namespace

// The collection is made here rather than in Init because listeners may register before the social
// Init, and failed logins are reported through it even then.
EngineBackendBase::EngineBackendBase() : m_socialListeners(std::make_shared<EngineSocialPlatform::ListenerCollection>())
{
}

ServiceProviderID EngineBackendBase::GetAnalyticsServiceTypeID() const
{
    return EngineAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINE;
}

EngineBackendBase::MetaDataPtr EngineBackendBase::GetAnalyticsServiceMetaData() const
{
    return std::make_shared<BasicServiceMetaData>(EngineAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINE,
                                                  "EngineAnalytics", "", "");
}

void EngineBackendBase::InitGeneral(const ServiceObjectRef& i_settings)
{
    // The first Init of any of the three services wins. Settings given by a later one are ignored,
    // even when the first brought none.
    if (m_bInitialised)
    {
        return;
    }
    const auto* settings = i_settings.As<EngineBackendBaseConfigSettings>();
    // Keeps a copy, so replacing a member of the caller's object later has no effect here. The
    // copy is shallow: the advert and social settings inside it are still the same shared objects.
    // Null is kept when the reference yields no settings of this type.
    m_settings = settings != nullptr ? std::make_shared<EngineBackendBaseConfigSettings>(*settings) : nullptr;
    m_bInitialised = true;
}

void EngineBackendBase::Analytics_Init(const ServiceObjectRef& i_settings)
{
    InitGeneral(i_settings);
}

std::string EngineBackendBase::Analytics_GetUserID()
{
    // The flag is shared, so an advert or social Init also turns the empty answer into the fixed
    // text.
    return m_bInitialised ? kUserID : std::string();
}

bool EngineBackendBase::Analytics_SendEvent(const std::string& i_name, AnalyticEvent* i_event)
{
    const ServiceProviderID& self = EngineAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINE;
    AnalyticsDictionary dict;
    // A null event is allowed and sends the name with no parameters.
    if (i_event != nullptr)
    {
        // The post-process step comes second because it receives the dictionary that the first
        // step has filled.
        i_event->PushDataToDict_Minimal(self, dict);
        i_event->PushDataPostProcess(self, dict);
    }
    customevents::EventData data;
    for (const auto& [key, value] : dict)
    {
        data.emplace(key, ToEventValue(value));
    }
    // Every result other than Ok becomes false, so the caller cannot tell the reasons apart. Init
    // is not required for sending.
    return customevents::CustomEventKit::Get()->CustomEvent(i_name, data) == customevents::ECustomEventResult::Ok;
}
ServiceProviderID EngineBackendBase::GetAdServiceID()
{
    return EngineAdsAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINEADS;
}

EngineBackendBase::MetaDataPtr EngineBackendBase::GetAdServiceMetaData()
{
    return std::make_shared<BasicServiceMetaData>();
}

void EngineBackendBase::AdService_Init(const ServiceObjectRef& i_config)
{
    // Only stores the shared settings; the advert part goes on reporting itself uninitialised.
    InitGeneral(i_config);
}

ServiceProviderID EngineBackendBase::GetSocialGamingPlatformTypeID()
{
    return EngineSocialPlatformAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINESOCIAL;
}

EngineBackendBase::MetaDataPtr EngineBackendBase::GetSocialGamingPlatformMetaData()
{
    // Once the inner platform exists its own metadata is returned, so the answer can change at the
    // social Init.
    if (m_underlyingNativeSocialGamingPlatform)
    {
        return m_underlyingNativeSocialGamingPlatform->GetSocialGamingPlatformMetaData();
    }
    return std::make_shared<BasicServiceMetaData>(
        EngineSocialPlatformAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINESOCIAL, "Engine.Social", "", "");
}

void EngineBackendBase::SocialGamingPlatform_Init(const ServiceObjectRef& i_settings)
{
    // Must run before the inner platform is initialised, since the social settings are read from
    // m_settings. When another service was initialised first, those are its settings and not
    // i_settings.
    InitGeneral(i_settings);
    // Replaces an earlier inner platform, whose login state is not carried over. Listeners stay
    // registered because the new one gets the same collection.
    m_underlyingNativeSocialGamingPlatform = std::make_shared<EngineSocialPlatform>(m_socialListeners);
    // With no settings the inner platform gets an empty reference and so answers no to both boot
    // questions.
    m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_Init(
        m_settings ? ServiceObjectRef(m_settings->GetEngineSocialSettings()) : ServiceObjectRef());
}

bool EngineBackendBase::SocialGamingPlatform_ShouldThisBeInitialisedOnBoot()
{
    return m_underlyingNativeSocialGamingPlatform &&
           m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_ShouldThisBeInitialisedOnBoot();
}

bool EngineBackendBase::SocialGamingPlatform_ShouldThisLogInOnBoot()
{
    return m_underlyingNativeSocialGamingPlatform &&
           m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_ShouldThisLogInOnBoot();
}

bool EngineBackendBase::SocialGamingPlatform_IsInitialised()
{
    return m_underlyingNativeSocialGamingPlatform &&
           m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_IsInitialised();
}

void EngineBackendBase::SocialGamingPlatform_OnAppBootStart()
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_OnAppBootStart();
    }
}

bool EngineBackendBase::SocialGamingPlatform_IsBusy()
{
    return m_underlyingNativeSocialGamingPlatform &&
           m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_IsBusy();
}

void EngineBackendBase::SocialGamingPlatform_Process(float i_seconds)
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        // The inner login advances only in this call, so it has to come regularly while a login is
        // running.
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_Process(i_seconds);
    }
}

void EngineBackendBase::SocialGamingPlatform_LogIn()
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_LogIn();
        return;
    }
    // Without an inner platform the request still gets an answer, so a listener waiting for the
    // result is not left hanging.
    m_socialListeners->NotifyAll_LoginReturned(GetSocialGamingPlatformTypeID(), false,
                                               ESocialGamingPlatformOpResult::ErrorPlatformIsNotInitialised);
}

bool EngineBackendBase::SocialGamingPlatform_IsLoggedIn()
{
    return m_underlyingNativeSocialGamingPlatform &&
           m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_IsLoggedIn();
}

std::optional<std::string> EngineBackendBase::SocialGamingPlatform_GetLoggedInUsername()
{
    return m_underlyingNativeSocialGamingPlatform
               ? m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_GetLoggedInUsername()
               : std::nullopt;
}

void EngineBackendBase::SocialGamingPlatform_LogOut()
{
    if (m_underlyingNativeSocialGamingPlatform)
    {
        m_underlyingNativeSocialGamingPlatform->SocialGamingPlatform_LogOut();
        return;
    }
    m_socialListeners->NotifyAll_LogoutReturned(GetSocialGamingPlatformTypeID(), false,
                                                ESocialGamingPlatformOpResult::ErrorPlatformIsNotInitialised);
}

void EngineBackendBase::SocialGamingPlatform_RegisterListener(SocialListener* i_listener)
{
    // Goes to the shared collection and not through the inner platform, so the order of
    // registration and Init does not matter.
    m_socialListeners->RegisterListener(i_listener);
}

void EngineBackendBase::SocialGamingPlatform_UnregisterListener(SocialListener* i_listener)
{
    m_socialListeners->UnregisterListener(i_listener);
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
