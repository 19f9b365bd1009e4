#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/economy/BigNumber.h"

#include <cstdint>

// One item of the gold store: a dish level for sale at OriginalPrice x PriceMultiplier ^ PurchaseCount.
// Locked until the player has reached its level, buyable from four levels later (level 1 at once);
// its buy button is interactable while the wallet holds the price (checked every 0.1 s of game time).
class StoreAssetScript : public engine::Component
{
    ENGINE_COMPONENT(StoreAssetScript, "StoreAssetScript")

public:
    static constexpr float kBuyCheckInterval = 0.1f;
    // A stored count is outside input: the price stops growing after this many purchases, which is
    // far past the largest number the price can hold.
    static constexpr std::uint32_t kMaxPriceSteps = 10000;

    // A purchase is requested (the item; always false).
    static engine::Event<StoreAssetScript*, bool> OnStoreAssetRequested;
    // The buy button was pressed (the item's level).
    static engine::Event<int> OnBuyPressed;

    void Setup();
    // The look for the highest dish level reached.
    void ElementLevelUp(int i_highest);
    void PurchaseConfirmed();
    void Reset();
    void BuyButtonPressed();
    void BioButtonPressed();

    // Set on the template.
    engine::ObjectRef<engine::Image> AssetSprite;
    engine::ObjectRef<engine::Image> HiddenAssetSprite;
    engine::ObjectRef<engine::Button> BuyButton;
    engine::ObjectRef<engine::Text> ButtonText;
    engine::ObjectRef<engine::Text> AssetTitleText;
    engine::ObjectRef<engine::Text> AssetBodyText;
    engine::ObjectRef<engine::GameObject> ShownGroup;
    engine::ObjectRef<engine::GameObject> HiddenGroup;
    engine::Prefab FullTextTemplate;
    engine::ObjectRef<engine::GameObject> FullTextPosition;

    // Set by the store when it builds the item.
    int Level = -1;
    BigNumber OriginalPrice;
    float PriceMultiplier = 1.0f;
    std::uint32_t PurchaseCount = 0;
    BigNumber Price;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine BuyButtonRoutine();

    engine::Subscription m_elementLevelUp;
    engine::Subscription m_buyClick;
    engine::RoutineHandle m_buyRoutine;
};
