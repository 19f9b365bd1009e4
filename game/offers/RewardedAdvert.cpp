/*
 * Passes the offers' advert requests to the advert manager and treats a missing manager as an
 * advert that may not show. Show can silence the game's sounds, and the caller's callback then has
 * to call RestoreSounds.
 */
#include "game/offers/RewardedAdvert.h"

#include "ads/app/QuellmoorAdManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/presentation/SoundFactory.h"

#include <utility>

bool RewardedAdvert::MayShow(Quellmoor::Services::Ads::EAdID i_eAdID)
{
    Quellmoor::Services::Ads::QuellmoorAdManager* manager = Quellmoor::Services::Ads::QuellmoorAdManager::Get();
    return manager != nullptr && manager->IsOkToShowAD(i_eAdID);
}

bool RewardedAdvert::Show(Quellmoor::Services::Ads::EAdID i_eAdID,
                          Brisko::Services::Ads::AdsModelLayer::OnAdReturnedCallback i_callback, bool i_bSilence)
{
    Quellmoor::Services::Ads::QuellmoorAdManager* manager = Quellmoor::Services::Ads::QuellmoorAdManager::Get();
    // The callback is moved into the manager here, so it must not be used after this line.
    if (manager == nullptr || !manager->ShowAd(i_eAdID, std::move(i_callback)))
    {
        return false;
    }
    if (i_bSilence)
    {
        if (SoundFactory* sounds = SoundFactory::Instance())
        {
            sounds->SilenceSounds(true);
        }
    }
    return true;
}

void RewardedAdvert::RestoreSounds()
{
    if (SoundFactory* sounds = SoundFactory::Instance())
    {
        sounds->SilenceSounds(false);
    }
}

engine::Routine RewardedAdvert::WaitUntilAvailable(Quellmoor::Services::Ads::EAdID i_eAdID)
{
    if (!MayShow(i_eAdID))
    {
        GameAnalytics::Get().SendEvent("EventId_AdsNotAvailable");
    }
    bool available = false;
    // The check comes before the wait, so the wait also follows a successful check: the routine
    // ends a second after the advert is first found available, even when it was ready at the
    // start.
    do
    {
        available = MayShow(i_eAdID);
        co_await engine::WaitForSeconds(1.0f);
    } while (!available);
}
