/*
 * Runs the coin doubler popup: a once-a-second routine, started on enable, redraws the button, bar
 * and time from the profile's doubler clock. A press on the button reports the advert and the
 * decision, then requests the advert; its result comes back through RewardAdCallback, which
 * extends the clock. The clock lives in the profile, not here, so each redraw reads it again.
 */
#include "game/popups/CoinDoublerController.h"

#include "ads/app/QuellmoorAdManager.h"
#include "engine/object/GameObject.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/offers/KQAnalyticsEvent.h"
#include "game/offers/RewardedAdvert.h"
#include "game/presentation/SoundFactory.h"

#include <algorithm>
#include <cstdio>

namespace
{
using Quellmoor::Services::Ads::EAdID;
using Quellmoor::Services::Analytics::KQEvents::EKQAnalyticsEventPopupType;
constexpr EAdID kAdID = EAdID::WatchAdToDoubleCoinProduction;
constexpr float kSecondsPerHour = 3600.0f;
constexpr int kSecondsPerDay = 86400;

// Availability is asked at the moment of sending, so it can differ from what the button last
// showed.
void SendDecision(bool i_bAdvertButton)
{
    Quellmoor::Services::Analytics::KQEvents::SendRewardedOfferDecision(
        EKQAnalyticsEventPopupType::WatchAdToDoubleCoinProduction, "watch_ad_to_double_coin_production",
        RewardedAdvert::MayShow(kAdID), i_bAdvertButton);
}
} // namespace

engine::Event<> CoinDoublerController::OnFastCoin;

void CoinDoublerController::OpenPopup()
{
    ReportInterface("OpenPopup", "CoinDoublerPopup");
    gameObject().SetActive(true);
}

void CoinDoublerController::ClosePopup()
{
    ReportInterface("ClosePopup", "CoinDoublerPopup");
    // The decision is sent before the upload so that the upload can include it.
    SendDecision(false);
    CoreNeighbours::Get().UploadAnalytics();
    gameObject().SetActive(false);
}

void CoinDoublerController::OnEnable()
{
    StartCoroutine(CheckForAdsRoutine());
}

engine::Routine CoinDoublerController::CheckForAdsRoutine()
{
    if (!RewardedAdvert::MayShow(kAdID))
    {
        GameAnalytics::Get().SendEvent("EventId_AdsNotAvailable");
    }
    // Refreshing before the wait shows current figures at once rather than a second after opening.
    while (true)
    {
        UpdatePopup();
        co_await engine::WaitForSeconds(1.0f);
    }
}

void CoinDoublerController::UpdatePopup()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    const float t = profile != nullptr ? profile->CoinDoublerTime() : 0.0f;
    const int doublings = HoursPerDouble * AllowedNumber;
    if (DoubleButton)
    {
        // With 4 hours and 3 doublings the limit is (12 - 1) * 3600 = 39600 seconds; at that value
        // or above the button is off. The time is tested first, so the manager is not asked once
        // the limit is reached.
        DoubleButton->SetInteractable(t < (static_cast<float>(doublings) - 1.0f) * kSecondsPerHour &&
                                      RewardedAdvert::MayShow(kAdID));
    }
    if (BarProgress)
    {
        const float full = static_cast<float>(doublings) * kSecondsPerHour;
        // An advert started just under the limit can push the clock past full: 39599 + 14400 =
        // 53999 against 43200, so the ratio is capped at 1. A full time of zero or less draws a
        // full bar and avoids the division.
        BarProgress->transform().SetLocalScale({full > 0.0f ? std::min(t / full, 1.0f) : 1.0f, 1.0f, 1.0f});
    }
    if (TimeLeftText)
    {
        TimeLeftText->SetText(FormatTimeLeft(t));
    }
}

std::string CoinDoublerController::FormatTimeLeft(float i_fSeconds)
{
    // Fractions are dropped, and zero or negative time shows as "00:00:00".
    const long long total = i_fSeconds > 0.0f ? static_cast<long long>(i_fSeconds) : 0;
    const long long days = total / kSecondsPerDay;
    const long long rest = total % kSecondsPerDay;
    char text[48];
    const long long hours = rest / 3600;
    const long long minutes = rest / 60 % 60;
    const long long seconds = rest % 60;
    if (days > 0)
    {
        // 93784 seconds is 1 day with 7384 left, which is 2 hours, 3 minutes and 4 seconds:
        // "1.02:03:04".
        std::snprintf(text, sizeof(text), "%lld.%02lld:%02lld:%02lld", days, hours, minutes, seconds);
    }
    else
    {
        std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", hours, minutes, seconds);
    }
    return text;
}

void CoinDoublerController::DoublePressed()
{
    // Checked here as well, so a call that does not come from an enabled button starts no advert.
    if (!DoubleButton || !DoubleButton->interactable())
    {
        return;
    }
    ReportInterface("DoubleButton", "CoinDoublerPopup");
    Quellmoor::Services::Analytics::KQEvents::ReportAdShow("CoinDoubler");
    SendDecision(true);
    // The callback runs on a later frame, when this component may be gone, so it holds an
    // ObjectRef instead of a bare this. The sounds are restored in either case.
    RewardedAdvert::Show(kAdID,
                         [self = engine::ObjectRef<CoinDoublerController>(this)](
                             const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
                         {
                             if (self)
                             {
                                 self->RewardAdCallback(i_result);
                             }
                             else
                             {
                                 RewardedAdvert::RestoreSounds();
                             }
                         });
}

void CoinDoublerController::RewardAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
{
    // Comes before the early returns, so a missing or unfinished result does not leave the game
    // silent.
    RewardedAdvert::RestoreSounds();
    if (!i_result)
    {
        return;
    }
    Quellmoor::Services::Analytics::KQEvents::ReportAdResult(*i_result);
    if (!i_result->IsOutcome(Brisko::Services::Ads::AdsModelLayer::EAdResultOutcome::Finished))
    {
        return;
    }
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        // Hours are added to what is left, not set: 3600 seconds left plus 4 hours gives 18000.
        profile->SetCoinDoublerTime(profile->CoinDoublerTime() + static_cast<float>(HoursPerDouble) * kSecondsPerHour);
        profile->SaveProfile();
    }
    // Redraws at once instead of at the next tick. Listeners are told last, so they read the
    // extended clock.
    UpdatePopup();
    OnFastCoin.Raise();
}
