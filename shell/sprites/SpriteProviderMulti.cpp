/*
 * Presents a list of providers as a single provider: loading and unloading are passed on to the
 * members, and a lookup walks them until one answers. The list does not own its raw pointers but
 * calls through them, so a provider has to be removed while it is still alive. The group keeps a
 * state flag of its own, which adding and removing can change too, beside the state each member
 * reports.
 */
#include "shell/sprites/SpriteProviderMulti.h"

#include <algorithm>

namespace Quellmoor::Toolbox::SpriteProviderUtils
{

void SpriteProviderMulti::AddProvider(ISpriteProvider* i_provider)
{
    if (i_provider == nullptr)
    {
        return;
    }
    // The position decides priority: when two providers know the same id, the one added first
    // answers in GetSprite.
    m_providers.push_back(i_provider);
    if (i_provider->GetState() == ESpriteProviderState::NotLoaded)
    {
        i_provider->LoadSprites();
        m_eState = ESpriteProviderState::Loaded;
    }
}

void SpriteProviderMulti::RemoveProvider(ISpriteProvider* i_provider)
{
    // Compares addresses only, so a null or unregistered pointer is never called through and
    // changes nothing.
    const auto it = std::find(m_providers.begin(), m_providers.end(), i_provider);
    if (it == m_providers.end())
    {
        return;
    }
    if (i_provider->GetState() == ESpriteProviderState::Loaded)
    {
        i_provider->UnloadSprites();
    }
    m_providers.erase(it);
    if (m_providers.empty())
    {
        m_eState = ESpriteProviderState::NotLoaded;
    }
}

void SpriteProviderMulti::RemoveProvider(const std::string& i_sID)
{
    const auto it = std::find_if(m_providers.begin(), m_providers.end(),
                                 [&i_sID](const ISpriteProvider* i_provider) { return i_provider->GetID() == i_sID; });
    if (it != m_providers.end())
    {
        // Hands over a copy of the pointer, which stays valid while the other overload erases the
        // list entry.
        RemoveProvider(*it);
    }
}

void SpriteProviderMulti::LoadSprites()
{
    if (m_eState != ESpriteProviderState::Loaded)
    {
        for (ISpriteProvider* provider : m_providers)
        {
            // A member may already have been loaded on its own; it is not loaded a second time.
            if (provider->GetState() == ESpriteProviderState::NotLoaded)
            {
                provider->LoadSprites();
            }
        }
    }
    m_eState = ESpriteProviderState::Loaded;
}

void SpriteProviderMulti::UnloadSprites()
{
    if (m_eState != ESpriteProviderState::NotLoaded)
    {
        for (ISpriteProvider* provider : m_providers)
        {
            if (provider->GetState() == ESpriteProviderState::Loaded)
            {
                provider->UnloadSprites();
            }
        }
    }
    m_eState = ESpriteProviderState::NotLoaded;
}

engine::SpriteRef SpriteProviderMulti::GetSprite(const std::string& i_sID) const
{
    for (const ISpriteProvider* provider : m_providers)
    {
        if (engine::SpriteRef sprite = provider->GetSprite(i_sID))
        {
            return sprite;
        }
    }
    return nullptr;
}

} // namespace Quellmoor::Toolbox::SpriteProviderUtils
