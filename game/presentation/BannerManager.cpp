/*
 * Removes this component once the game is initialised; hiding the banner sits in OnDestroy, so it
 * also runs if the object is destroyed earlier.
 */
#include "game/presentation/BannerManager.h"

#include "ads/app/QuellmoorAdManager.h"
#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"

void BannerManager::Awake()
{
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { GameInit(); });
}

void BannerManager::GameInit()
{
    engine::Destroy(this);
}

void BannerManager::OnDestroy()
{
    StopAllCoroutines();
    m_gameInitialised.Reset();
    if (auto* adverts = Quellmoor::Services::Ads::QuellmoorAdManager::Get())
    {
        adverts->HideBannerAd();
    }
}
