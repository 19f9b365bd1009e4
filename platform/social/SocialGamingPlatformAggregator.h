#pragma once

#include "platform/services/PlatformServiceAggregator.h"
#include "platform/social/ISocialGamingPlatform.h"

namespace Brisko::Services::Platform::SocialGamingPlatform
{
// The social platform adapters the manager's hooks supply; single operations go to the primary.
class SocialGamingPlatformAggregator
{
public:
    SocialGamingPlatformAggregator();

    void RegisterTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_hooks)
    {
        m_services.RegisterTheseProviders(i_hooks);
    }
    // The walk; each platform initialised is logged in when it asks to be on boot.
    void InitTheseSocialGamingPlatforms(const ServicesFoundation::ServiceProviderHookList* i_hooks);

    bool SetPrimarySocialGamingPlatform(const ServicesFoundation::ServiceProviderID& i_id)
    {
        return m_services.SetPrimary(i_id);
    }
    bool SetPrimarySocialGamingPlatform(const ServicesFoundation::ServiceObjectRef& i_platform)
    {
        return m_services.SetPrimary(i_platform);
    }
    [[nodiscard]] ISocialGamingPlatform* GetPrimarySocialGamingPlatform() const { return m_services.GetPrimary(); }

    void SocialGamingPlatform_RegisterListener(ISocialGamingPlatformListener* i_listener) const;
    void SocialGamingPlatform_UnregisterListener(ISocialGamingPlatformListener* i_listener) const;
    void SocialGamingPlatform_OnAppBootStart() const;
    void SocialGamingPlatform_Process(float i_seconds) const;

    [[nodiscard]] const PlatformServiceAggregator<ISocialGamingPlatform>& GetServices() const { return m_services; }

private:
    PlatformServiceAggregator<ISocialGamingPlatform> m_services;
};
} // namespace Brisko::Services::Platform::SocialGamingPlatform
