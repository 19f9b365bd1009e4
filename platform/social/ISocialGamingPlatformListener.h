/*
 * Declares the two observer levels through which login and logout results travel. An adapter
 * reports to the first kind with a detailed result code; the manager implements that one and
 * passes the source id and success flag on to the second kind, without the code.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "platform/social/SocialGamingPlatformTypes.h"

#include <string>

namespace Brisko::Services::Platform::SocialGamingPlatform
{
// An observer of a platform adapter's login and logout results.
class ISocialGamingPlatformListener
{
public:
    virtual ~ISocialGamingPlatformListener() = default;

    // Used as the key when registering and unregistering, so it should be unique among listeners
    // and not change while registered.
    [[nodiscard]] virtual std::string GetID() = 0;
    virtual void SocialGamingPlatform_OnLoginReturned(const ServicesFoundation::ServiceProviderID& i_sourceID,
                                                      bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult) = 0;
    virtual void SocialGamingPlatform_OnLogoutReturned(const ServicesFoundation::ServiceProviderID& i_sourceID,
                                                       bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult) = 0;
};

// An observer of the social platform manager.
class INativeSocialGamingPlatformManagerListener
{
public:
    virtual ~INativeSocialGamingPlatformManagerListener() = default;

    // The manager's store is keyed by this, so two observers sharing an id cannot both stay
    // registered.
    [[nodiscard]] virtual std::string GetID() = 0;
    virtual void SocialGamingPlatform_OnLoginReturned(const ServicesFoundation::ServiceProviderID& i_sourceID,
                                                      bool i_bSuccess) = 0;
    virtual void SocialGamingPlatform_OnLogoutReturned(const ServicesFoundation::ServiceProviderID& i_sourceID,
                                                       bool i_bSuccess) = 0;
};
} // namespace Brisko::Services::Platform::SocialGamingPlatform
