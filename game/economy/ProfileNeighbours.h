#pragma once

#include <string>

// What the profile asks of the game parts built on top of it: the level-up sound and the store item's
// title for a dish level. Until those parts register, the answers are neutral (no sound, an empty
// title).
class IProfileNeighbours
{
public:
    virtual ~IProfileNeighbours() = default;
    virtual void PlayLevelUpSound() = 0;
    virtual std::string StoreItemTitle(int i_level) = 0;
};

class ProfileNeighbours
{
public:
    static IProfileNeighbours& Get();
    // The neighbours must outlive their registration; null unregisters.
    static void Set(IProfileNeighbours* i_neighbours);
};
