/*
 * Holds the advert id for a banner and keeps the banner off: Init records the id and at once calls
 * StopSelf, which also serves teardown.
 */
#include "ads/app/AdBannerManager.h"

#include "ads/app/QuellmoorAdManager.h"

namespace Quellmoor::Services::Ads
{
using Brisko::Services::Ads::AdsModelLayer::AdResultPtr;
using Brisko::Services::Ads::AdsModelLayer::EBannerPosition;

void AdBannerManager::Init(EAdID i_eAdID)
{
    if (m_bInitialised)
    {
        return;
    }
    m_eAdIDToUse = i_eAdID;
    StopSelf(false);
    m_bInitialised = true;
}

void AdBannerManager::StopSelf(bool i_bInTeardown)
{
    StopAllCoroutines();
    SetEnabled(false);
    // On teardown the advert manager is not touched; only this component's own state changes.
    if (i_bInTeardown)
    {
        return;
    }
    if (QuellmoorAdManager* manager = QuellmoorAdManager::Get())
    {
        manager->HideBannerAd();
    }
}

engine::Routine AdBannerManager::ShowBannerRoutine()
{
    // With the manager ready after 12 seconds, the poll at 15 sees it and the first attempt comes
    // at 18.
    while (QuellmoorAdManager::Get() == nullptr || !QuellmoorAdManager::Get()->IsInitialised())
    {
        co_await engine::WaitForSeconds(kManagerPollSeconds);
    }
    co_await engine::WaitForSeconds(kStartDelaySeconds);
    while (true)
    {
        // Fetched anew each round, since the manager may go during the wait.
        QuellmoorAdManager* manager = QuellmoorAdManager::Get();
        if (manager != nullptr && !manager->IsBannerShowing() && manager->IsOkToShowAD(m_eAdIDToUse))
        {
            manager->SetBannerPosition(EBannerPosition::Bottom);
            manager->ShowAd(m_eAdIDToUse, [this](const AdResultPtr& i_result) { OnBannerAdReturned(i_result); });
        }
        co_await engine::WaitForSeconds(kRetrySeconds);
    }
}
} // namespace Quellmoor::Services::Ads
