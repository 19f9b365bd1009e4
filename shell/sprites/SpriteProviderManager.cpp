/*
 * Keeps one group of providers per enum value and routes registration, removal and picture lookups
 * to the group the caller names. Init publishes the object and builds the groups, so it has to run
 * before anything is registered; until then the vector is empty and such requests end in null,
 * false or no effect. Registration, removal and lookup all go through GetSpriteProvider, where the
 * group value is checked.
 */
#include "shell/sprites/SpriteProviderManager.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Services.h"

namespace Quellmoor::Toolbox::SpriteProviderUtils
{

using Brisko::Toolbox::Logging::BriskoLogger;

SpriteProviderManager* SpriteProviderManager::Instance()
{
    return engine::Published<SpriteProviderManager>();
}

void SpriteProviderManager::Init()
{
    // Has to come before the publish below, after which Instance() would answer this very object.
    BriskoLogger::Assert(Instance() == nullptr, kLogTag, "SpriteProviders singleton already created");
    m_instance = engine::Publish<SpriteProviderManager>(this);
    m_providers.clear();
    // Groups are appended in enum order, so the enum value doubles as the index: Rewards (0) sits
    // at m_providers[0], and Count (1) ends the loop.
    for (std::int32_t group = 0; group < static_cast<std::int32_t>(ESpriteProviderGroup::Count); ++group)
    {
        m_providers.emplace_back(GroupName(static_cast<ESpriteProviderGroup>(group)));
    }
}

SpriteProviderMulti* SpriteProviderManager::GetSpriteProvider(ESpriteProviderGroup i_eGroup)
{
    const auto index = static_cast<std::int32_t>(i_eGroup);
    const bool inRange = index >= 0 && index < static_cast<std::int32_t>(ESpriteProviderGroup::Count);
    BriskoLogger::Assert(inRange, kLogTag, "Sprite provider group out of range");
    // The size test covers a call before Init: Rewards passes the range check (0 < 1), but the
    // vector is still empty.
    if (!inRange || static_cast<std::size_t>(index) >= m_providers.size())
    {
        return nullptr;
    }
    // Points into the vector, so it is valid only until Init clears and refills the groups.
    return &m_providers[static_cast<std::size_t>(index)];
}

bool SpriteProviderManager::RegisterProvider(ESpriteProviderGroup i_eGroup, ISpriteProvider* i_provider)
{
    SpriteProviderMulti* group = GetSpriteProvider(i_eGroup);
    if (group == nullptr || i_provider == nullptr)
    {
        return false;
    }
    group->AddProvider(i_provider);
    return true;
}

void SpriteProviderManager::UnregisterProvider(ESpriteProviderGroup i_eGroup, ISpriteProvider* i_provider)
{
    if (SpriteProviderMulti* group = GetSpriteProvider(i_eGroup))
    {
        group->RemoveProvider(i_provider);
    }
}

void SpriteProviderManager::UnregisterProvider(ESpriteProviderGroup i_eGroup, const std::string& i_sID)
{
    if (SpriteProviderMulti* group = GetSpriteProvider(i_eGroup))
    {
        group->RemoveProvider(i_sID);
    }
}

engine::SpriteRef SpriteProviderManager::GetSprite(ESpriteProviderGroup i_eGroup, const std::string& i_sID)
{
    SpriteProviderMulti* group = GetSpriteProvider(i_eGroup);
    return group != nullptr ? group->GetSprite(i_sID) : nullptr;
}

std::string SpriteProviderManager::GroupName(ESpriteProviderGroup i_eGroup)
{
    switch (i_eGroup)
    {
    case ESpriteProviderGroup::Rewards:
        return "Rewards";
    default:
        return "Count";
    }
}

} // namespace Quellmoor::Toolbox::SpriteProviderUtils
