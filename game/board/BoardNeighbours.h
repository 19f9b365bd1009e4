#pragma once

#include "engine/event/Event.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/object/Vector.h"

#include <functional>
#include <string>

// What the dishes ask of the game parts built around the board: the tutorial's gates, the prestige
// bonus, sounds, effects and the touch input's drag events. Until those parts register, nothing
// blocks, the bonus is 0, nothing sounds or shows, and no drag events arrive.
class IBoardNeighbours
{
public:
    enum class ESound
    {
        MoneyFromFood,
        MergeFoodGainXP,
        DishWobble,
        UncoverDish,
    };

    // The one published in the engine answers; a later one takes over.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    virtual ~IBoardNeighbours() = default;
    // A tutorial exists and its step is before the end of its first part.
    virtual bool TutorialBeforeFirstPartEnd() = 0;
    // A tutorial exists and its step is after the end of its first part.
    virtual bool TutorialAfterFirstPartEnd() = 0;
    // A tutorial exists and its step is before the merge step.
    virtual bool TutorialBeforeMerge() = 0;
    virtual float PrestigeBonus() = 0;
    virtual void PlaySound(ESound i_sound) = 0;
    virtual void PlayElementSound(int i_level) = 0;
    virtual void CreateMergeVFX(engine::Vector3 i_world) = 0;
    // A floating gold text at the dish's world position.
    virtual void ShowGoldText(engine::Vector3 i_world, const std::string& i_text) = 0;
    // The touch input's moves and release while a drag lasts (screen positions).
    virtual engine::Subscription SubscribeTouchMove(std::function<void(engine::Vector2)> i_handler) = 0;
    virtual engine::Subscription SubscribeTouchReleased(std::function<void(engine::Vector2)> i_handler) = 0;
};

class BoardNeighbours
{
public:
    // The neighbours published in the current engine (engine::Publish<IBoardNeighbours>, ended by their token), else
    // the neutral ones.
    static IBoardNeighbours& Get();
};
