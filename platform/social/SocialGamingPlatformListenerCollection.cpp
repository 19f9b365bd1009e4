/*
 * Keeps the listeners of a social platform and tells each of them when a login or logout returns.
 * Both public notifications funnel into NotifyListeners, which logs the step and then picks the
 * callback by operation. Unlike the manager's relay, it passes the detailed result code through
 * unchanged.
 */
#include "platform/social/SocialGamingPlatformListenerCollection.h"

namespace Brisko::Services::Platform::SocialGamingPlatform
{
void SocialGamingPlatformListenerCollection::RegisterListener(ISocialGamingPlatformListener* i_listener)
{
    if (i_listener != nullptr)
    {
        // The listener's own id is the key, and a null listener is ignored because it has no id to
        // ask for.
        m_listenerStore.RegisterListener(i_listener->GetID(), i_listener);
    }
}

void SocialGamingPlatformListenerCollection::UnregisterListener(ISocialGamingPlatformListener* i_listener)
{
    if (i_listener != nullptr)
    {
        // The id is read from the listener again, so the object must still be alive when it is
        // unregistered.
        m_listenerStore.UnregisterListener(i_listener->GetID(), i_listener);
    }
}

void SocialGamingPlatformListenerCollection::NotifyAll_LoginReturned(
    const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult)
{
    NotifyListeners(ESocialGamingPlatformOp::LoggingIn, i_sourceID, i_bSuccess, i_eResult);
}

void SocialGamingPlatformListenerCollection::NotifyAll_LogoutReturned(
    const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult)
{
    NotifyListeners(ESocialGamingPlatformOp::LoggingOut, i_sourceID, i_bSuccess, i_eResult);
}

void SocialGamingPlatformListenerCollection::NotifyListeners(ESocialGamingPlatformOp i_eOp,
                                                             const ServicesFoundation::ServiceProviderID& i_sourceID,
                                                             bool i_bSuccess, ESocialGamingPlatformOpResult i_eResult)
{
    // Taken once, so every log line of this notification carries the same id.
    const std::string id = GetID();
    SocialGamingPlatformConstants::DebugLog(
        id, i_eOp == ESocialGamingPlatformOp::LoggingIn ? "NotifyListeners: LoggingIn" : "NotifyListeners: LoggingOut");
    // Leaves a log line when a result reaches nobody.
    if (!m_listenerStore.HasListeners())
    {
        SocialGamingPlatformConstants::DebugLog(id, "No Listeners");
        return;
    }
    m_listenerStore.ForEachListener(
        [&](ISocialGamingPlatformListener& i_listener)
        {
            SocialGamingPlatformConstants::DebugLog(id, "Notifying: " + i_listener.GetID());
            // Only the two NotifyAll methods pass an operation in, so anything other than
            // LoggingIn is a logout.
            if (i_eOp == ESocialGamingPlatformOp::LoggingIn)
            {
                i_listener.SocialGamingPlatform_OnLoginReturned(i_sourceID, i_bSuccess, i_eResult);
            }
            else
            {
                i_listener.SocialGamingPlatform_OnLogoutReturned(i_sourceID, i_bSuccess, i_eResult);
            }
        });
}
} // namespace Brisko::Services::Platform::SocialGamingPlatform
