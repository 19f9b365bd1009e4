#pragma once

#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "platform/social/ISocialGamingPlatformListener.h"

#include <string>

namespace Brisko::Services::Platform::SocialGamingPlatform
{
// The store in which a platform adapter keeps the observers of its results. Observers may
// register or unregister any observer while they are being notified.
class SocialGamingPlatformListenerCollection
{
public:
    virtual ~SocialGamingPlatformListenerCollection() = default;

    [[nodiscard]] virtual std::string GetID() const { return "SocialGamingPlatformListenerCollection"; }

    void RegisterListener(ISocialGamingPlatformListener* i_listener);
    void UnregisterListener(ISocialGamingPlatformListener* i_listener);

    void NotifyAll_LoginReturned(const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess,
                                 ESocialGamingPlatformOpResult i_eResult);
    void NotifyAll_LogoutReturned(const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess,
                                  ESocialGamingPlatformOpResult i_eResult);

private:
    void NotifyListeners(ESocialGamingPlatformOp i_eOp, const ServicesFoundation::ServiceProviderID& i_sourceID,
                         bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult);

    Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<ISocialGamingPlatformListener> m_listenerStore;
};
} // namespace Brisko::Services::Platform::SocialGamingPlatform
