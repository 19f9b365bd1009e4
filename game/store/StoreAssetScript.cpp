/*
 * Prices one store item, shows it according to the highest level reached and turns presses of its
 * buy button into purchase requests. Setup needs the level, original price, multiplier and count
 * filled in first; the level-up event and PurchaseConfirmed then keep the look and the price
 * current. A routine started on enable and stopped on disable compares the wallet with the price.
 * A press takes no gold here: it only raises events, and PurchaseConfirmed counts the sale.
 */
#include "game/store/StoreAssetScript.h"

#include "engine/log/Console.h"
#include "game/board/ElementManager.h"
#include "game/core/CoreNeighbours.h"
#include "game/economy/PlayerProfile.h"
#include "game/store/StoreManager.h"

#include <algorithm>
#include <string>

engine::Event<StoreAssetScript*, bool> StoreAssetScript::OnStoreAssetRequested;
engine::Event<int> StoreAssetScript::OnBuyPressed;

void StoreAssetScript::Awake()
{
    if (BuyButton)
    {
        m_buyClick = BuyButton->onClick().Subscribe([this] { BuyButtonPressed(); });
    }
}

void StoreAssetScript::OnDestroy()
{
    m_elementLevelUp.Reset();
    m_buyClick.Reset();
}

void StoreAssetScript::OnEnable()
{
    m_buyRoutine = StartCoroutine(BuyButtonRoutine());
}

void StoreAssetScript::OnDisable()
{
    StopCoroutine(m_buyRoutine);
}

engine::Routine StoreAssetScript::BuyButtonRoutine()
{
    while (true)
    {
        if (BuyButton)
        {
            const PlayerProfile* profile = PlayerProfile::Instance();
            BuyButton->SetInteractable(profile != nullptr && profile->Wallet() >= Price);
        }
        co_await engine::WaitForSeconds(kBuyCheckInterval);
    }
}

void StoreAssetScript::Setup()
{
    // Reset runs Setup again, and the subscription from the first run is then kept.
    if (!m_elementLevelUp.IsActive())
    {
        m_elementLevelUp = PlayerProfile::OnElementLevelUp.Subscribe([this](int i_level) { ElementLevelUp(i_level); });
    }
    // Starting over from OriginalPrice gives the same price each time Setup runs: 100 with a
    // multiplier of 1.5 and a count of 2 becomes 150, then 225.
    Price.CreateFromNumber(OriginalPrice);
    const std::uint32_t steps = std::min(PurchaseCount, kMaxPriceSteps);
    if (steps < PurchaseCount)
    {
        engine::Console::Warning("StoreAssetScript: the purchase count of level " + std::to_string(Level) +
                                 " is beyond the price's range; the price stops growing");
    }
    for (std::uint32_t i = 0; i < steps; ++i)
    {
        Price.Multiply(PriceMultiplier);
    }
    if (ButtonText)
    {
        ButtonText->SetText(Price.FormatToUI());
    }
    const PlayerProfile* profile = PlayerProfile::Instance();
    // The price text must be set by now, as ElementLevelUp reads it to hide the button of an item
    // whose price shows as "0".
    ElementLevelUp(profile != nullptr ? profile->ElementLevel() : 0);
}

void StoreAssetScript::ElementLevelUp(int i_highest)
{
    const bool shown = i_highest >= Level;
    if (ShownGroup)
    {
        ShownGroup->SetActive(shown);
    }
    if (HiddenGroup)
    {
        HiddenGroup->SetActive(!shown);
    }
    if (shown && BuyButton)
    {
        const bool priced = !ButtonText || ButtonText->text() != "0";
        // An item of level 3 is shown from level 3 on and gets its button from level 7 on, as 7 -
        // 4 = 3.
        BuyButton->gameObject().SetActive(priced && (i_highest - 4 >= Level || Level == 1));
    }
}

void StoreAssetScript::PurchaseConfirmed()
{
    ++PurchaseCount;
    if (StoreManager* store = StoreManager::Instance())
    {
        store->StorePurchaseDone(Level);
    }
    Price.Multiply(PriceMultiplier);
    if (ButtonText)
    {
        ButtonText->SetText(Price.FormatToUI());
    }
    ICoreNeighbours& neighbours = CoreNeighbours::Get();
    neighbours.PlaySound(ICoreNeighbours::ESound::StorePurchase);
    neighbours.PlayElementSound(Level);
}

void StoreAssetScript::Reset()
{
    PurchaseCount = 0;
    Setup();
}

void StoreAssetScript::BuyButtonPressed()
{
    if (!BuyButton || !BuyButton->interactable())
    {
        return;
    }
    // Raised before the check for space, so the tutorial's purchase step ends on the press even
    // when the board is full.
    OnBuyPressed.Raise(Level);
    const ElementManager* elements = ElementManager::Instance();
    if (elements != nullptr && elements->HasEmptySpace())
    {
        OnStoreAssetRequested.Raise(this, false);
        return;
    }
    engine::ObjectRef<engine::GameObject> message = engine::Instantiate(FullTextTemplate);
    if (!message)
    {
        return;
    }
    message->transform().SetParent(&BuyButton->transform(), true);
    if (FullTextPosition)
    {
        message->transform().SetPosition(FullTextPosition->transform().position());
    }
    message->transform().SetLocalScale(engine::Vector3::One());
}

void StoreAssetScript::BioButtonPressed()
{
    ICoreNeighbours& neighbours = CoreNeighbours::Get();
    if (!neighbours.TutorialFromStorePurchase())
    {
        neighbours.ShowDishBio(Level);
    }
}
