#pragma once

#include "engine/event/Event.h"
#include "engine/object/ServiceRegistry.h"

#include <functional>

// What the core loop (spawner, store, camera) asks of the game parts built around it: the tutorial's
// gates, sounds, the dish biography popup, the level-up popup's close and the analytics upload. Until
// those parts register, no tutorial exists, nothing sounds or opens and no close arrives; the upload
// goes to the app's analytics manager when one exists.
class ICoreNeighbours
{
public:
    enum class ESound
    {
        TapToSpeedDish,
        MysteryDishLands,
        NewDishLands,
        StorePurchase,
    };

    // The one published in the engine answers; a later one takes over.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    virtual ~ICoreNeighbours() = default;
    // A tutorial exists and its step is before the end of its first part, or the store-open or
    // store-purchase step.
    virtual bool TutorialHoldsSpawner() = 0;
    // A tutorial exists and its step is the store-purchase step.
    virtual bool TutorialInStorePurchase() = 0;
    // A tutorial exists and its step is the store-purchase step or later.
    virtual bool TutorialFromStorePurchase() = 0;
    virtual void PlaySound(ESound i_sound) = 0;
    virtual void PlayElementSound(int i_level) = 0;
    virtual void ShowDishBio(int i_level) = 0;
    virtual void UploadAnalytics() = 0;
    virtual engine::Subscription SubscribeLevelUpPopupClose(std::function<void()> i_handler) = 0;
};

class CoreNeighbours
{
public:
    // The neighbours published in the current engine (engine::Publish<ICoreNeighbours>, ended by their token), else
    // the neutral ones.
    static ICoreNeighbours& Get();
};
