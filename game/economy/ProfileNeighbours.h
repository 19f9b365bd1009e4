#pragma once

#include "game/economy/BigNumber.h"

#include <string>

// What the profile asks of the game parts built on top of it: the level-up sound, the store item's
// title for a dish level and the board's base gold per second. Until those parts register, the
// answers are neutral (no sound, an empty title, zero gold).
class IProfileNeighbours
{
public:
    virtual ~IProfileNeighbours() = default;
    virtual void PlayLevelUpSound() = 0;
    virtual std::string StoreItemTitle(int i_level) = 0;
    virtual BigNumber BaseGoldPerSecond() = 0;
};

class ProfileNeighbours
{
public:
    static IProfileNeighbours& Get();
    // The neighbours must outlive their registration; null unregisters.
    static void Set(IProfileNeighbours* i_neighbours);
};
