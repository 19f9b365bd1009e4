#pragma once

#include "core/toolbox/timeutils/GenericTimer.h"
#include "platform/enginebackend/EngineBackendConfigSettings.h"
#include "platform/social/ISocialGamingPlatform.h"
#include "platform/social/SocialGamingPlatformListenerCollection.h"

#include <memory>
#include <optional>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
// Login through the engine's own social platform. A login attempt waits for the engine's answer
// for up to 60 s of processed time, then reports its result to the observers and returns to Idle
// two frames later. A logout is local: the platform answers signed out until the next successful
// login. Own it through a shared_ptr: the engine's late answers reach it only while it lives.
class EngineSocialPlatform : public Services::Platform::SocialGamingPlatform::ISocialGamingPlatform,
                             public std::enable_shared_from_this<EngineSocialPlatform>
{
public:
    using ListenerCollection = Services::Platform::SocialGamingPlatform::SocialGamingPlatformListenerCollection;

    enum class EState
    {
        Invalid = -1,
        Idle = 0,
        PerformingLogIn = 1,
    };
    enum class ESocialPlatformLoadingStage
    {
        None = 0,
        Waiting = 1,
        NoConnection = 2,
        Connected = 3,
        InitAllDone = 4,
        Noof = 5,
    };

    static constexpr float LOGIN_CONNECT_TIMEOUT_SEC = 60.0f;
    static constexpr const char* kLogTag = "Engine.Social";

    // The observers live in i_listeners, which may be shared with the owner and outlive this
    // platform, so observers registered before Init hear every result.
    explicit EngineSocialPlatform(
        std::shared_ptr<ListenerCollection> i_listeners = std::make_shared<ListenerCollection>());

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetSocialGamingPlatformTypeID() override;
    [[nodiscard]] std::string GetSocialGamingPlatformName() const { return "Engine.Social"; }
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
    GetSocialGamingPlatformMetaData() override;
    // Once; settings of another type count as none.
    void SocialGamingPlatform_Init(const Services::ServicesFoundation::ServiceObjectRef& i_settings) override;
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisBeInitialisedOnBoot() override;
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisLogInOnBoot() override;
    [[nodiscard]] bool SocialGamingPlatform_IsInitialised() override { return m_bInitialised; }
    void SocialGamingPlatform_OnAppBootStart() override;
    [[nodiscard]] bool SocialGamingPlatform_IsBusy() override { return m_eState == EState::PerformingLogIn; }
    void SocialGamingPlatform_Process(float i_seconds) override;
    void SocialGamingPlatform_LogIn() override { ChangeState(EState::PerformingLogIn); }
    [[nodiscard]] bool SocialGamingPlatform_IsLoggedIn() override;
    [[nodiscard]] std::optional<std::string> SocialGamingPlatform_GetLoggedInUsername() override;
    void SocialGamingPlatform_LogOut() override;
    void SocialGamingPlatform_RegisterListener(
        Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener* i_listener) override;
    void SocialGamingPlatform_UnregisterListener(
        Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener* i_listener) override;

    [[nodiscard]] EState GetState() const { return m_eState; }
    [[nodiscard]] ESocialPlatformLoadingStage GetLoadingStage() const { return m_eSocialPlatformLoadingStage; }

protected:
    virtual void AuthenticateUser();
    // The engine's answer; it counts only while the attempt waits for it.
    virtual void AuthCallBack_ProcessAuthentication(bool i_bSuccess);
    virtual void SocialGamingPlatform_PostAuthenticate() {}

private:
    void ChangeState(EState i_eState);
    void NotifyLogin(bool i_bSuccess);

    std::shared_ptr<EngineSocialPlatformConfigSettings> m_settings;
    EState m_eState = EState::Invalid;
    bool m_bStateStartDetected = false;
    ESocialPlatformLoadingStage m_eSocialPlatformLoadingStage = ESocialPlatformLoadingStage::None;
    Toolbox::TimeUtils::GenericTimer m_connectTimeoutTimer;
    std::shared_ptr<ListenerCollection> m_listenerNotifier;
    bool m_bInitialised = false;
    bool m_bSignedOut = false;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
