/*
 * Switches the button's two icons from the profile's doubler state. GameInit opens the per-frame
 * path through Update, while the advert event calls UpdateIcon directly, even before that. Both
 * paths read the profile afresh, so no doubler state is kept here.
 */
#include "game/presentation/FastCoinsButonController.h"

#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/CoinDoublerController.h"

void FastCoinsButonController::Awake()
{
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { GameInit(); });
    m_fastCoin = CoinDoublerController::OnFastCoin.Subscribe([this] { UpdateIcon(); });
}

void FastCoinsButonController::OnDestroy()
{
    StopAllCoroutines();
    m_gameInitialised.Reset();
    m_fastCoin.Reset();
}

void FastCoinsButonController::Update()
{
    if (m_gameStarted)
    {
        UpdateIcon();
    }
}

void FastCoinsButonController::UpdateIcon()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    // A missing profile counts as inactive and shows InactiveIcon.
    const bool active = profile != nullptr && profile->CoinDoublerActive();
    if (ActiveIcon)
    {
        ActiveIcon->SetActive(active);
    }
    if (InactiveIcon)
    {
        InactiveIcon->SetActive(!active);
    }
}
