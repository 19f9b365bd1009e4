#pragma once

#include "engine/object/Component.h"
#include "game/board/BoardNeighbours.h"
#include "game/core/CoreNeighbours.h"
#include "game/economy/ProfileNeighbours.h"
#include "game/tutorial/TutorialGate.h"

// Registered while the core scene lives: gives the dishes the touch input's drag events, the board and
// the core loop their sounds (through the scene's sound player), the merge effects and floating gold
// texts, the dish biography popup and the analytics upload, and the profile the store items' titles and
// the level-up sound. A tutorial gate holds when the scene's tutorial step holds it or the neighbours
// registered before it (neutral ones when none were, which must outlive the scene) hold it; the prestige
// bonus goes to those neighbours while the scene has no prestige manager; they also hear of every sound,
// effect, biography and upload after the scene has carried it out. A finished prestige advert starts the
// profile's prestige.
class CoreLinks : public engine::Component, public IBoardNeighbours, public ICoreNeighbours, public IProfileNeighbours
{
    ENGINE_COMPONENT(CoreLinks, "CoreLinks")

public:
    bool TutorialBeforeFirstPartEnd() override
    {
        return TutorialGate::BeforeFirstPartEnd() || m_pBoard->TutorialBeforeFirstPartEnd();
    }
    bool TutorialAfterFirstPartEnd() override
    {
        return TutorialGate::AfterFirstPartEnd() || m_pBoard->TutorialAfterFirstPartEnd();
    }
    bool TutorialBeforeMerge() override { return TutorialGate::BeforeMerge() || m_pBoard->TutorialBeforeMerge(); }
    // The scene's prestige manager's bonus, else the earlier neighbours'.
    float PrestigeBonus() override;
    void PlaySound(IBoardNeighbours::ESound i_sound) override;
    void PlayElementSound(int i_level) override;
    void CreateMergeVFX(engine::Vector3 i_world) override;
    void ShowGoldText(engine::Vector3 i_world, const std::string& i_text) override;
    engine::Subscription SubscribeTouchMove(std::function<void(engine::Vector2)> i_handler) override;
    engine::Subscription SubscribeTouchReleased(std::function<void(engine::Vector2)> i_handler) override;

    bool TutorialHoldsSpawner() override { return TutorialGate::HoldsSpawner() || m_pCore->TutorialHoldsSpawner(); }
    bool TutorialInStorePurchase() override
    {
        return TutorialGate::InStorePurchase() || m_pCore->TutorialInStorePurchase();
    }
    bool TutorialFromStorePurchase() override
    {
        return TutorialGate::FromStorePurchase() || m_pCore->TutorialFromStorePurchase();
    }
    void PlaySound(ICoreNeighbours::ESound i_sound) override;
    void ShowDishBio(int i_level) override;
    void UploadAnalytics() override;

    void PlayLevelUpSound() override;
    std::string StoreItemTitle(int i_level) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    IBoardNeighbours* m_pBoard = &BoardNeighbours::Get();
    ICoreNeighbours* m_pCore = &CoreNeighbours::Get();
    IProfileNeighbours* m_pProfile = &ProfileNeighbours::Get();
    engine::ServiceToken m_boardPublication;
    engine::ServiceToken m_corePublication;
    engine::ServiceToken m_profilePublication;
    engine::Subscription m_prestige;
};
