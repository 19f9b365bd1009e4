/*
 * Serves pictures from a list set in the scene. Start launches a coroutine that registers the
 * component with the manager, and joining the group triggers LoadSprites, which turns the list
 * into the dictionary GetSprite reads. OnDestroy leaves the group again, which unloads the
 * dictionary.
 */
#include "shell/sprites/SpriteProvider_BehaviourSpriteList.h"

#include "engine/text/Invariant.h"
#include "shell/sprites/SpriteProviderManager.h"

namespace Quellmoor::Toolbox::SpriteProviderUtils
{

// The members left out take their defaults, so a clone starts with an empty dictionary and
// registers itself through its own Start.
SpriteProvider_BehaviourSpriteList::SpriteProvider_BehaviourSpriteList(
    const SpriteProvider_BehaviourSpriteList& i_other)
    : engine::Component(i_other), ISpriteProvider(i_other), m_eSpriteProviderGroup(i_other.m_eSpriteProviderGroup),
      m_id(i_other.m_id), m_spriteList(i_other.m_spriteList)
{
}

void SpriteProvider_BehaviourSpriteList::Start()
{
    StartCoroutine(RegisterWhenRegistryExists());
}

engine::Routine SpriteProvider_BehaviourSpriteList::RegisterWhenRegistryExists()
{
    while (SpriteProviderManager::Instance() == nullptr)
    {
        co_await engine::NextFrame();
    }
    // The answer is kept because a refused registration must not be undone in OnDestroy.
    m_bRegistered = SpriteProviderManager::Instance()->RegisterProvider(m_eSpriteProviderGroup, this);
}

void SpriteProvider_BehaviourSpriteList::OnDestroy()
{
    // The registry may be gone before this component, or may never have appeared while the
    // coroutine was waiting.
    SpriteProviderManager* registry = SpriteProviderManager::Instance();
    if (registry != nullptr && m_bRegistered)
    {
        registry->UnregisterProvider(m_eSpriteProviderGroup, this);
    }
    m_bRegistered = false;
}

void SpriteProvider_BehaviourSpriteList::LoadSprites()
{
    if (m_spriteList.empty())
    {
        return;
    }
    m_spriteDict.clear();
    for (const IDAndSprite& entry : m_spriteList)
    {
        // Keys are lower-cased here and in GetSprite, so both must use the same folding. Entries
        // "Gem" and "gem" share one key, and the later one wins.
        m_spriteDict[engine::text::ToLowerAscii(entry.m_id)] = entry.m_sprite;
    }
    m_eState = ESpriteProviderState::Loaded;
}

void SpriteProvider_BehaviourSpriteList::UnloadSprites()
{
    m_eState = ESpriteProviderState::NotLoaded;
    m_spriteDict.clear();
}

engine::SpriteRef SpriteProvider_BehaviourSpriteList::GetSprite(const std::string& i_sID) const
{
    if (i_sID.empty() || m_eState != ESpriteProviderState::Loaded)
    {
        return nullptr;
    }
    const auto it = m_spriteDict.find(engine::text::ToLowerAscii(i_sID));
    return it != m_spriteDict.end() ? it->second : nullptr;
}

} // namespace Quellmoor::Toolbox::SpriteProviderUtils
