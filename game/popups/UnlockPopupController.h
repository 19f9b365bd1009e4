#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/ui/Widgets.h"

// The new-food popup, shown when a dish level is reached for the first time with that dish's picture, name
// and description. Its close raises OnUnlockPopupClose.
class UnlockPopupController : public engine::Component
{
    ENGINE_COMPONENT(UnlockPopupController, "UnlockPopupController")

public:
    static engine::Event<> OnUnlockPopupClose;

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> Group;
    engine::ObjectRef<engine::Image> FoodImage;
    engine::ObjectRef<engine::Text> FoodName;
    engine::ObjectRef<engine::Text> FoodBio;

    void UpdatePopup(int i_newLevel);
    void ClosePopup();

protected:
    void Awake() override;
    void OnDestroy() override { m_elementLevelUp.Reset(); }

private:
    engine::Subscription m_elementLevelUp;
};

// The dish biography opened from a store item: the dish's picture, name and description and its voice.
class BioPopupController : public engine::Component
{
    ENGINE_COMPONENT(BioPopupController, "BioPopupController")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static BioPopupController* Instance() { return engine::Published<BioPopupController>(); }

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> Group;
    engine::ObjectRef<engine::Image> FoodImage;
    engine::ObjectRef<engine::Text> FoodName;
    engine::ObjectRef<engine::Text> FoodBio;

    void Setup(int i_level);
    void Show(bool i_bShown);
    void ClosePopup();

protected:
    void Awake() override { m_publication = engine::Publish<BioPopupController>(this); }
    void OnDestroy() override { m_publication.Reset(); }

private:
    engine::ServiceToken m_publication;
};
