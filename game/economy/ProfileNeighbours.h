#pragma once

#include "engine/object/ServiceRegistry.h"

#include <string>

// What the profile asks of the game parts built on top of it: the level-up sound and the store item's
// title for a dish level. Until those parts register, the answers are neutral (no sound, an empty
// title).
class IProfileNeighbours
{
public:
    // The one published in the engine answers; a later one takes over.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    virtual ~IProfileNeighbours() = default;
    virtual void PlayLevelUpSound() = 0;
    virtual std::string StoreItemTitle(int i_level) = 0;
};

class ProfileNeighbours
{
public:
    // The neighbours published in the current engine (engine::Publish<IProfileNeighbours>, ended by their token), else
    // the neutral ones.
    static IProfileNeighbours& Get();
};
