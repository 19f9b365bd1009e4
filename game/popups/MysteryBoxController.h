#pragma once

#include "ads/service/AdRequest.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementScript.h"

// The popup a tap on a mystery dish opens: it shows the hidden dish and offers a rewarded advert that
// raises it one level; its close reveals the dish and grants experience equal to its level.
class MysteryBoxController : public engine::Component
{
    ENGINE_COMPONENT(MysteryBoxController, "MysteryBoxController")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static MysteryBoxController* Instance() { return engine::Published<MysteryBoxController>(); }

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> Group;
    engine::ObjectRef<engine::GameObject> AdvertText;
    engine::ObjectRef<engine::Button> UpgradeButton;
    engine::ObjectRef<engine::GameObject> ContinueButton;
    engine::ObjectRef<engine::Image> FoodImage;
    engine::ObjectRef<engine::Text> FoodName;

    [[nodiscard]] int ElementLevel() const;
    void MysteryElementPressed(ElementScript* i_pElement);
    void UpgradePressed();
    void ClosePopup();
    void RewardAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    engine::Routine CheckAdsAvailable();
    void ShowDish(int i_level);
    void OfferAdvert(bool i_bOffered);

    engine::ObjectRef<ElementScript> m_element;
    engine::ServiceToken m_publication;
    engine::Subscription m_mystery;
};

// On the popup's reveal animation: plays the voice of the popup's dish when the animation ends.
class MysteryBoxHelper : public engine::Component
{
    ENGINE_COMPONENT(MysteryBoxHelper, "MysteryBoxHelper")

public:
    void AnimRevealDone();

protected:
    void Awake() override;
};
