/*
 * Runs the engine's social login as a small state machine that Process steps. A login request only
 * changes the state; the next Process asks the engine to authenticate and starts a timeout, and
 * the answer or the timeout sets the loading stage and tells the listeners. Later Process calls
 * wind the stages down to idle. Logout is a mark kept here that hides the engine's user until the
 * next successful login.
 */
#include "platform/enginebackend/EngineSocialPlatform.h"

#include "core/services/ServiceMetaData.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/kits/social/SocialPlatformKit.h"

#include <utility>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
using Services::Platform::SocialGamingPlatform::ESocialGamingPlatformOpResult;
using Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener;
using Services::Platform::SocialGamingPlatform::SocialGamingPlatformConstants;
using Services::ServicesFoundation::ServiceObjectRef;
using Toolbox::Logging::BriskoLogger;
namespace social = engine::kits::social;

namespace
{
// Null both when no social platform is active and when it has no local user, so callers need one
// check for the two cases.
std::shared_ptr<social::ILocalUser> EngineLocalUser()
{
    const std::shared_ptr<social::ISocialPlatform> platform = social::SocialPlatformKit::Get();
    return platform ? platform->localUser() : nullptr;
}

void DebugLog(std::string_view i_message)
{
    SocialGamingPlatformConstants::DebugLog(EngineSocialPlatform::kLogTag, i_message);
}
} // namespace

// Uses the given collection so listeners registered with its other owner are heard here too; a
// null argument gets a fresh one, which keeps the notifier usable without checks.
EngineSocialPlatform::EngineSocialPlatform(std::shared_ptr<ListenerCollection> i_listeners)
    : m_listenerNotifier(i_listeners ? std::move(i_listeners) : std::make_shared<ListenerCollection>())
{
}

Services::ServicesFoundation::ServiceProviderID EngineSocialPlatform::GetSocialGamingPlatformTypeID()
{
    return EngineSocialPlatformAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINESOCIAL;
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData> EngineSocialPlatform::GetSocialGamingPlatformMetaData()
{
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(
        EngineSocialPlatformAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINESOCIAL, "EngineSocial", "", "");
}

void EngineSocialPlatform::SocialGamingPlatform_Init(const ServiceObjectRef& i_settings)
{
    if (m_bInitialised)
    {
        return;
    }
    const auto* settings = i_settings.As<EngineSocialPlatformConfigSettings>();
    // Keeps its own copy, so changes to the source settings after Init are not seen. Null means no
    // to both boot questions.
    m_settings = settings != nullptr ? std::make_shared<EngineSocialPlatformConfigSettings>(*settings) : nullptr;
    m_eState = EState::Idle;
    m_bStateStartDetected = true;
    m_eSocialPlatformLoadingStage = ESocialPlatformLoadingStage::None;
    m_connectTimeoutTimer = Toolbox::TimeUtils::GenericTimer();
    m_bInitialised = true;
    // This only requests the login; authentication starts with the first Process, so Init itself
    // reports nothing to the listeners.
    if (SocialGamingPlatform_ShouldThisLogInOnBoot())
    {
        ChangeState(EState::PerformingLogIn);
    }
}

bool EngineSocialPlatform::SocialGamingPlatform_ShouldThisBeInitialisedOnBoot()
{
    return m_settings && m_settings->ShouldThisInitImmediatelyOnAppBoot();
}

bool EngineSocialPlatform::SocialGamingPlatform_ShouldThisLogInOnBoot()
{
    return m_settings && m_settings->ShouldThisLogInImmediatelyOnAppBoot();
}

void EngineSocialPlatform::SocialGamingPlatform_OnAppBootStart()
{
    if (!m_bInitialised)
    {
        return;
    }
    const std::shared_ptr<social::ILocalUser> user = EngineLocalUser();
    // A user the engine already holds as authenticated needs no login at boot, and no listener is
    // told in that case.
    if (user && user->authenticated())
    {
        return;
    }
    if (SocialGamingPlatform_ShouldThisLogInOnBoot())
    {
        // If the login requested by Init is still running this changes nothing, so it is not
        // started twice. If that attempt has already ended, a new one begins.
        ChangeState(EState::PerformingLogIn);
    }
}

void EngineSocialPlatform::ChangeState(EState i_eState)
{
    // Asking for the current state must not raise the start flag again, or a running login would
    // be sent to the engine a second time.
    if (m_eState != i_eState)
    {
        m_eState = i_eState;
        m_bStateStartDetected = true;
    }
}

void EngineSocialPlatform::SocialGamingPlatform_Process(float i_seconds)
{
    if (!m_bInitialised || m_eState != EState::PerformingLogIn)
    {
        return;
    }
    // The first step after entering the state sends the request and returns, so this call's
    // seconds do not count towards the timeout.
    if (m_bStateStartDetected)
    {
        // Has to come before AuthenticateUser, which may answer before it returns: an answer is
        // accepted only while the stage is Waiting.
        m_eSocialPlatformLoadingStage = ESocialPlatformLoadingStage::Waiting;
        // Cleared before authenticating, so that a state change made by a listener during an
        // immediate answer can raise it again without being overwritten.
        m_bStateStartDetected = false;
        AuthenticateUser();
        m_connectTimeoutTimer.Reset();
        m_connectTimeoutTimer.StartTimer_WithTickDelay(LOGIN_CONNECT_TIMEOUT_SEC, 0.0f, 1);
        return;
    }
    // An answer takes two more calls to wind down. If it came after the first call, the second
    // logs it and moves to InitAllDone, and the third returns the state to Idle.
    switch (m_eSocialPlatformLoadingStage)
    {
    case ESocialPlatformLoadingStage::NoConnection:
        DebugLog("NOT connected.");
        m_eSocialPlatformLoadingStage = ESocialPlatformLoadingStage::InitAllDone;
        break;
    case ESocialPlatformLoadingStage::Connected:
        DebugLog("Connected.");
        m_eSocialPlatformLoadingStage = ESocialPlatformLoadingStage::InitAllDone;
        break;
    case ESocialPlatformLoadingStage::InitAllDone:
        ChangeState(EState::Idle);
        break;
    default:
        break;
    }
    m_connectTimeoutTimer.Process(i_seconds);
    // Looked at after the switch, so a login answered before this call can no longer time out in
    // it.
    const bool bWaiting = m_eSocialPlatformLoadingStage == ESocialPlatformLoadingStage::None ||
                          m_eSocialPlatformLoadingStage == ESocialPlatformLoadingStage::Waiting;
    if (bWaiting && m_connectTimeoutTimer.IsTriggered())
    {
        // A timeout is handled as a failed answer and moves the stage away from Waiting.
        AuthCallBack_ProcessAuthentication(false);
    }
}

void EngineSocialPlatform::AuthenticateUser()
{
    DebugLog("Initialising Social authentication");
    const std::shared_ptr<social::ISocialPlatform> platform = social::SocialPlatformKit::Get();
    if (!platform)
    {
        BriskoLogger::Assert(false, kLogTag, "No active social platform");
        // Answering at once ends the attempt with a failure instead of leaving it to run into the
        // timeout.
        AuthCallBack_ProcessAuthentication(false);
        return;
    }
    const std::shared_ptr<social::ILocalUser> user = platform->localUser();
    if (!user)
    {
        BriskoLogger::Assert(false, kLogTag, "No social user");
        AuthCallBack_ProcessAuthentication(false);
        return;
    }
    // Also the way back in after a logout here, since that leaves the engine's user authenticated:
    // the success below clears the logout mark without a new engine login.
    if (user->authenticated())
    {
        DebugLog("User is already logged into social platform. No need to reauthenticate.");
        AuthCallBack_ProcessAuthentication(true);
        return;
    }
    // An answer after this platform is gone is dropped.
    user->Authenticate(
        [weak = weak_from_this()](bool i_bSuccess)
        {
            // The weak reference works only if this object is owned by a shared_ptr; otherwise it
            // would be empty and each engine answer would be lost.
            if (const std::shared_ptr<EngineSocialPlatform> self = weak.lock())
            {
                self->AuthCallBack_ProcessAuthentication(i_bSuccess);
            }
        });
}

void EngineSocialPlatform::AuthCallBack_ProcessAuthentication(bool i_bSuccess)
{
    if (i_bSuccess)
    {
        DebugLog("Logged into social platform");
    }
    else
    {
        BriskoLogger::LogWarning(kLogTag, "Social platform logging failed");
    }
    // Lets one answer through per wait. Once an answer, the timeout or a logout has moved the
    // stage on, another is logged above but changes nothing and is not reported.
    if (m_eSocialPlatformLoadingStage != ESocialPlatformLoadingStage::Waiting)
    {
        return;
    }
    SocialGamingPlatform_PostAuthenticate();
    // Set before the listeners are told, so a logout made from a callback can reset the stage and
    // is not overwritten afterwards.
    m_eSocialPlatformLoadingStage =
        i_bSuccess ? ESocialPlatformLoadingStage::Connected : ESocialPlatformLoadingStage::NoConnection;
    if (i_bSuccess)
    {
        // Cleared before the report, so a listener asking about the login sees it. A failure
        // leaves an earlier logout in force.
        m_bSignedOut = false;
    }
    NotifyLogin(i_bSuccess);
}

// Failures share one code, so a listener cannot tell a timeout from a refusal or a missing
// platform.
void EngineSocialPlatform::NotifyLogin(bool i_bSuccess)
{
    m_listenerNotifier->NotifyAll_LoginReturned(GetSocialGamingPlatformTypeID(), i_bSuccess,
                                                i_bSuccess ? ESocialGamingPlatformOpResult::OK
                                                           : ESocialGamingPlatformOpResult::ErrorUnknown);
}

bool EngineSocialPlatform::SocialGamingPlatform_IsLoggedIn()
{
    const std::shared_ptr<social::ILocalUser> user = EngineLocalUser();
    // Both sides must agree: the engine has an authenticated user, and no logout was made here
    // since the last successful login.
    return !m_bSignedOut && user && user->authenticated();
}

std::optional<std::string> EngineSocialPlatform::SocialGamingPlatform_GetLoggedInUsername()
{
    if (!SocialGamingPlatform_IsLoggedIn())
    {
        return std::nullopt;
    }
    // Fetched anew because the check above does not hand over the user, hence the second null
    // test.
    const std::shared_ptr<social::ILocalUser> user = EngineLocalUser();
    return user ? std::optional<std::string>(user->userName()) : std::nullopt;
}

void EngineSocialPlatform::SocialGamingPlatform_LogOut()
{
    // With no user to log out the listeners get a failure, and the state and the logout mark stay
    // as they were.
    if (!EngineLocalUser())
    {
        m_listenerNotifier->NotifyAll_LogoutReturned(GetSocialGamingPlatformTypeID(), false,
                                                     ESocialGamingPlatformOpResult::ErrorPlatformIsNotInitialised);
        return;
    }
    // Idle stops Process and stage None makes a late answer fail the Waiting check, so a login cut
    // short by a logout sends no login result of its own.
    ChangeState(EState::Idle);
    m_eSocialPlatformLoadingStage = ESocialPlatformLoadingStage::None;
    // The engine's user is not touched; this mark alone makes the queries report logged out.
    m_bSignedOut = true;
    m_listenerNotifier->NotifyAll_LogoutReturned(GetSocialGamingPlatformTypeID(), true,
                                                 ESocialGamingPlatformOpResult::OK);
}

void EngineSocialPlatform::SocialGamingPlatform_RegisterListener(ISocialGamingPlatformListener* i_listener)
{
    // When the collection was passed in, this registers with every holder of it, so registering
    // through the other owner as well is not needed.
    m_listenerNotifier->RegisterListener(i_listener);
}

void EngineSocialPlatform::SocialGamingPlatform_UnregisterListener(ISocialGamingPlatformListener* i_listener)
{
    m_listenerNotifier->UnregisterListener(i_listener);
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
