/*
 * Keeps a login state in two flags beside a listener collection held by value. Init, boot start,
 * LogIn and LogOut change the flags and report through the two private notifiers, which add this
 * platform's id. The queries read a flag or return a constant, so they can be asked before Init
 * too.
 */
#pragma once

#include "platform/social/ISocialGamingPlatform.h"
#include "platform/social/SocialGamingPlatformListenerCollection.h"

#include <memory>
#include <optional>
#include <string>

namespace Brisko::ServiceProviders::TavrikDummyService
{
// A social platform that is logged in from its Init and for which every login and logout
// succeeds. Its observer store exists from construction, so observers registered before Init
// hear the login Init reports.
class TavrikDummySocialGamingPlatform final : public Services::Platform::SocialGamingPlatform::ISocialGamingPlatform
{
public:
    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetSocialGamingPlatformTypeID() override;
    [[nodiscard]] std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
    GetSocialGamingPlatformMetaData() override;
    void SocialGamingPlatform_Init(const Services::ServicesFoundation::ServiceObjectRef& i_settings) override;
    // Both boot questions get a fixed yes, so no settings are needed and Init ignores its
    // argument.
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisBeInitialisedOnBoot() override { return true; }
    [[nodiscard]] bool SocialGamingPlatform_ShouldThisLogInOnBoot() override { return true; }
    [[nodiscard]] bool SocialGamingPlatform_IsInitialised() override { return m_bInitialised; }
    void SocialGamingPlatform_OnAppBootStart() override;
    // Login and logout finish inside their own calls, so no work is ever in progress and Process
    // has nothing to advance.
    [[nodiscard]] bool SocialGamingPlatform_IsBusy() override { return false; }
    void SocialGamingPlatform_Process(float) override {}
    void SocialGamingPlatform_LogIn() override;
    [[nodiscard]] bool SocialGamingPlatform_IsLoggedIn() override { return m_bIsLoggedIn; }
    // Empty even while logged in: callers must not take a missing name for a missing login.
    [[nodiscard]] std::optional<std::string> SocialGamingPlatform_GetLoggedInUsername() override
    {
        return std::nullopt;
    }
    void SocialGamingPlatform_LogOut() override;
    void SocialGamingPlatform_RegisterListener(
        Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener* i_listener) override;
    void SocialGamingPlatform_UnregisterListener(
        Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener* i_listener) override;

    [[nodiscard]] std::string GetSocialGamingPlatformName() const { return "TavrikDummySocialGamingPlatform"; }

private:
    void NotifyAll_LoginReturned(bool i_bSuccess,
                                 Services::Platform::SocialGamingPlatform::ESocialGamingPlatformOpResult i_eResult);
    void NotifyAll_LogoutReturned(bool i_bSuccess,
                                  Services::Platform::SocialGamingPlatform::ESocialGamingPlatformOpResult i_eResult);

    Services::Platform::SocialGamingPlatform::SocialGamingPlatformListenerCollection m_listenerNotifier;
    // Becomes true in Init, LogIn or boot start; LogOut alone clears it.
    bool m_bIsLoggedIn = false;
    // Set once by Init and never cleared, so a logout leaves the platform initialised.
    bool m_bInitialised = false;
};
} // namespace Brisko::ServiceProviders::TavrikDummyService
