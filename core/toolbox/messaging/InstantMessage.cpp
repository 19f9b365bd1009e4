/*
 * Ties a scene component to the message table: it registers its listener on Awake and removes it
 * on OnDestroy. The key must stay the same in between, or the removal looks under the wrong key
 * and the old entry remains.
 */
#include "core/toolbox/messaging/InstantMessage.h"

namespace Brisko::GameFeatures::InstantMessagingSystem
{
InstantMessageSystem::InstantMessageListener InstantMessage::AsListener()
{
    return InstantMessageSystem::InstantMessageListener::Bind<&InstantMessage::Listener>(this);
}

bool InstantMessage::Listener(InstantMessageSystem::Parameters*)
{
    // An unset list answers false, while a set but empty list answers true.
    if (!m_listenerActions)
    {
        return false;
    }
    for (const auto& action : *m_listenerActions)
    {
        if (action)
        {
            action();
        }
    }
    return true;
}

void InstantMessage::SendInstantMessage(const std::string& i_key)
{
    InstantMessageSystem::SendMessage(i_key, nullptr);
}

void InstantMessage::Awake()
{
    if (!m_listenerKey.empty())
    {
        InstantMessageSystem::AddListener(m_listenerKey, AsListener(), false);
    }
}

void InstantMessage::OnDestroy()
{
    if (!m_listenerKey.empty())
    {
        InstantMessageSystem::RemoveListener(m_listenerKey, AsListener());
    }
}
} // namespace Brisko::GameFeatures::InstantMessagingSystem
