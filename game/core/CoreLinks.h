#pragma once

#include "engine/object/Component.h"
#include "game/board/BoardNeighbours.h"
#include "game/economy/ProfileNeighbours.h"

// Registered while the core scene lives: gives the dishes the touch input's drag events and the
// profile the store items' titles. Every other question goes to the neighbours registered before it
// (neutral ones when none were), which must outlive the scene.
class CoreLinks : public engine::Component, public IBoardNeighbours, public IProfileNeighbours
{
    ENGINE_COMPONENT(CoreLinks, "CoreLinks")

public:
    bool TutorialBeforeFirstPartEnd() override { return m_pBoard->TutorialBeforeFirstPartEnd(); }
    bool TutorialAfterFirstPartEnd() override { return m_pBoard->TutorialAfterFirstPartEnd(); }
    bool TutorialBeforeMerge() override { return m_pBoard->TutorialBeforeMerge(); }
    float PrestigeBonus() override { return m_pBoard->PrestigeBonus(); }
    void PlaySound(ESound i_sound) override { m_pBoard->PlaySound(i_sound); }
    void PlayElementSound(int i_level) override { m_pBoard->PlayElementSound(i_level); }
    void CreateMergeVFX(engine::Vector3 i_world) override { m_pBoard->CreateMergeVFX(i_world); }
    void ShowGoldText(engine::Vector3 i_world, const std::string& i_text) override
    {
        m_pBoard->ShowGoldText(i_world, i_text);
    }
    engine::Subscription SubscribeTouchMove(std::function<void(engine::Vector2)> i_handler) override;
    engine::Subscription SubscribeTouchReleased(std::function<void(engine::Vector2)> i_handler) override;

    void PlayLevelUpSound() override { m_pProfile->PlayLevelUpSound(); }
    std::string StoreItemTitle(int i_level) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    IBoardNeighbours* m_pBoard = &BoardNeighbours::Get();
    IProfileNeighbours* m_pProfile = &ProfileNeighbours::Get();
    engine::ServiceToken m_boardPublication;
    engine::ServiceToken m_profilePublication;
};
