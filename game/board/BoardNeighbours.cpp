/*
 * Hands out the game parts published around the board, or a neutral substitute that does nothing,
 * so callers use the reference without a null check.
 */
#include "game/board/BoardNeighbours.h"

#include "engine/object/Services.h"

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
} // namespace

IBoardNeighbours& BoardNeighbours::Get()
{
    // Looked up on each call, because the published object can change during play: fetch the
    // reference again rather than storing it.
    IBoardNeighbours* published = engine::Published<IBoardNeighbours>();
    return published != nullptr ? *published : s_none;
}
