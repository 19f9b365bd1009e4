#include "game/board/BoardNeighbours.h"

namespace
{
class NoNeighbours final : public IBoardNeighbours
{
public:
    bool TutorialBeforeFirstPartEnd() override { return false; }
    bool TutorialAfterFirstPartEnd() override { return false; }
    bool TutorialBeforeMerge() override { return false; }
    float PrestigeBonus() override { return 0.0f; }
    void PlaySound(ESound) override {}
    void PlayElementSound(int) override {}
    void CreateMergeVFX(engine::Vector3) override {}
    void ShowGoldText(engine::Vector3, const std::string&) override {}
    engine::Subscription SubscribeTouchMove(std::function<void(engine::Vector2)>) override { return {}; }
    engine::Subscription SubscribeTouchReleased(std::function<void(engine::Vector2)>) override { return {}; }
};

NoNeighbours s_none;
IBoardNeighbours* s_neighbours = nullptr;
} // namespace

IBoardNeighbours& BoardNeighbours::Get()
{
    return s_neighbours != nullptr ? *s_neighbours : s_none;
}

void BoardNeighbours::Set(IBoardNeighbours* i_neighbours)
{
    s_neighbours = i_neighbours;
}
