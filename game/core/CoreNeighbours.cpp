#include "game/core/CoreNeighbours.h"

namespace
{
class NoNeighbours final : public ICoreNeighbours
{
public:
    bool TutorialHoldsSpawner() override { return false; }
    bool TutorialInStorePurchase() override { return false; }
    bool TutorialFromStorePurchase() override { return false; }
    void PlaySound(ESound) override {}
    void PlayElementSound(int) override {}
    void ShowDishBio(int) override {}
    void UploadAnalytics() override {}
    engine::Subscription SubscribeLevelUpPopupClose(std::function<void()>) override { return {}; }
};

NoNeighbours s_none;
ICoreNeighbours* s_neighbours = nullptr;
} // namespace

ICoreNeighbours& CoreNeighbours::Get()
{
    return s_neighbours != nullptr ? *s_neighbours : s_none;
}

void CoreNeighbours::Set(ICoreNeighbours* i_neighbours)
{
    s_neighbours = i_neighbours;
}
