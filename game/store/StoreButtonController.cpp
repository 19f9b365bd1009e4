/*
 * Switches the sticker on at each element level-up and off when a prestige ends, through two
 * subscriptions taken in Awake and dropped in OnDestroy.
 */
#include "game/store/StoreButtonController.h"

#include "game/economy/PlayerProfile.h"

void StoreButtonController::Awake()
{
    m_elementLevelUp = PlayerProfile::OnElementLevelUp.Subscribe([this](int) { ShowSticker(true); });
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { ShowSticker(false); });
}

void StoreButtonController::OnDestroy()
{
    m_elementLevelUp.Reset();
    m_prestigeEnded.Reset();
}

void StoreButtonController::ShowSticker(bool i_bShown)
{
    if (NewSticker)
    {
        NewSticker->SetActive(i_bShown);
    }
}
