#include "game/economy/ProfileNeighbours.h"

namespace
{
class NoNeighbours final : public IProfileNeighbours
{
public:
    void PlayLevelUpSound() override {}
    std::string StoreItemTitle(int) override { return {}; }
};

NoNeighbours s_none;
IProfileNeighbours* s_neighbours = nullptr;
} // namespace

IProfileNeighbours& ProfileNeighbours::Get()
{
    return s_neighbours != nullptr ? *s_neighbours : s_none;
}

void ProfileNeighbours::Set(IProfileNeighbours* i_neighbours)
{
    s_neighbours = i_neighbours;
}
