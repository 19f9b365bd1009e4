/*
 * Answers as a social platform with no outside service behind it: a login or logout request sets
 * one flag, and the result goes to the listener collection as a success. Init counts as the first
 * login, so boot start has work only when a logout came in between. Callers learn of a result
 * through their listener, not through a return value.
 */
#include "platform/dummyservice/TavrikDummySocialGamingPlatform.h"

#include "core/services/ServiceMetaData.h"
#include "platform/dummyservice/TavrikDummyServiceConstants.h"

namespace Brisko::ServiceProviders::TavrikDummyService
{
using Services::Platform::SocialGamingPlatform::ESocialGamingPlatformOpResult;
using Services::Platform::SocialGamingPlatform::ISocialGamingPlatformListener;

Services::ServicesFoundation::ServiceProviderID TavrikDummySocialGamingPlatform::GetSocialGamingPlatformTypeID()
{
    return TavrikDummySocialGamingPlatformConstants::PROVIDER_ID_TAVRIK_DUMMY_SOCIAL_GAMING_PLATFORM;
}

std::shared_ptr<Services::ServicesFoundation::IServiceMetaData>
TavrikDummySocialGamingPlatform::GetSocialGamingPlatformMetaData()
{
    return std::make_shared<Services::ServicesFoundation::BasicServiceMetaData>(GetSocialGamingPlatformTypeID(),
                                                                                GetSocialGamingPlatformName(), "", "");
}

void TavrikDummySocialGamingPlatform::SocialGamingPlatform_Init(const Services::ServicesFoundation::ServiceObjectRef&)
{
    // A repeated Init changes nothing and reports no login, so a logout made since the first Init
    // stands.
    if (m_bInitialised)
    {
        return;
    }
    // Both flags are set before the report, so a listener that asks back from its callback finds
    // the platform initialised and logged in.
    m_bIsLoggedIn = true;
    m_bInitialised = true;
    NotifyAll_LoginReturned(true, ESocialGamingPlatformOpResult::OK);
}

void TavrikDummySocialGamingPlatform::SocialGamingPlatform_OnAppBootStart()
{
    // True only after Init followed by a logout; before Init, or with the login still standing,
    // boot start reports nothing.
    if (m_bInitialised && !m_bIsLoggedIn)
    {
        m_bIsLoggedIn = true;
        NotifyAll_LoginReturned(true, ESocialGamingPlatformOpResult::OK);
    }
}

void TavrikDummySocialGamingPlatform::SocialGamingPlatform_LogIn()
{
    // Neither Init nor the present state is checked: a login before Init succeeds, and a second
    // login in a row is reported again.
    m_bIsLoggedIn = true;
    NotifyAll_LoginReturned(true, ESocialGamingPlatformOpResult::OK);
}

void TavrikDummySocialGamingPlatform::SocialGamingPlatform_LogOut()
{
    m_bIsLoggedIn = false;
    NotifyAll_LogoutReturned(true, ESocialGamingPlatformOpResult::OK);
}

void TavrikDummySocialGamingPlatform::SocialGamingPlatform_RegisterListener(ISocialGamingPlatformListener* i_listener)
{
    m_listenerNotifier.RegisterListener(i_listener);
}

void TavrikDummySocialGamingPlatform::SocialGamingPlatform_UnregisterListener(ISocialGamingPlatformListener* i_listener)
{
    m_listenerNotifier.UnregisterListener(i_listener);
}

void TavrikDummySocialGamingPlatform::NotifyAll_LoginReturned(bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult)
{
    m_listenerNotifier.NotifyAll_LoginReturned(GetSocialGamingPlatformTypeID(), i_bSuccess, i_eResult);
}

void TavrikDummySocialGamingPlatform::NotifyAll_LogoutReturned(bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult)
{
    m_listenerNotifier.NotifyAll_LogoutReturned(GetSocialGamingPlatformTypeID(), i_bSuccess, i_eResult);
}
} // namespace Brisko::ServiceProviders::TavrikDummyService
