/*
 * Gives the profile the neighbours published in the engine, or a static silent fallback, so it can
 * call them without a null check.
 */
#include "game/economy/ProfileNeighbours.h"

#include "engine/object/Services.h"

namespace
{
class NoNeighbours final : public IProfileNeighbours
{
public:
    void PlayLevelUpSound() override {}
    std::string StoreItemTitle(int) override { return {}; }
};

NoNeighbours s_none;
} // namespace

IProfileNeighbours& ProfileNeighbours::Get()
{
    IProfileNeighbours* published = engine::Published<IProfileNeighbours>();
    return published != nullptr ? *published : s_none;
}
