/*
 * Pays the gold earned while the player was away, plain or doubled by an advert. GameStarted works
 * out the amount at game start and at each counted return from the background, and either opens
 * the popup or settles at once with nothing. Closing, pausing, quitting and the advert's result
 * lead to RewardAdCallback, which pays, reports, saves and hides the popup. The pending amounts
 * live in m_earnings and m_doubleEarnings, and m_adsShowing marks the time when an advert's result
 * is awaited.
 */
#include "game/popups/WelcomePopupController.h"

#include "engine/time/DateTime.h"
#include "engine/time/DeviceClock.h"
#include "game/board/ElementManager.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/GameManager.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/offers/KQAnalyticsEvent.h"
#include "game/offers/RewardedAdvert.h"
#include "game/presentation/SoundFactory.h"

#include <algorithm>

namespace
{
using Quellmoor::Services::Ads::EAdID;
using Quellmoor::Services::Analytics::KQEvents::EKQAnalyticsEventPopupType;
constexpr EAdID kAdID = EAdID::WatchAdToDoubleOfflineEarnings;

void SendDecision(bool i_bAdvertButton)
{
    Quellmoor::Services::Analytics::KQEvents::SendRewardedOfferDecision(
        EKQAnalyticsEventPopupType::WatchAdToDoubleOfflineEarnings, "watch_ad_to_double_offline_earnings",
        RewardedAdvert::MayShow(kAdID), i_bAdvertButton);
}
} // namespace

void WelcomePopupController::Awake()
{
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { GameStarted(); });
}

void WelcomePopupController::OnDestroy()
{
    m_gameInitialised.Reset();
}

void WelcomePopupController::SetEnabled(engine::Text* i_pText, bool i_bEnabled)
{
    if (i_pText != nullptr)
    {
        i_pText->SetEnabled(i_bEnabled);
    }
}

void WelcomePopupController::GameStarted()
{
    m_gameStarted = true;
    const PlayerProfile* profile = PlayerProfile::Instance();
    const ElementManager* elements = ElementManager::Instance();
    // The profile keeps its exit time in UTC, so the time away is measured on the same clock.
    double away =
        profile != nullptr
            ? (engine::DeviceClock::UtcNow().WithKind(engine::DateTimeKind::Utc) - profile->ExitTime()).TotalSeconds()
            : 0.0;
    // Caps the paid time: with MaxMinutes at 120, an absence of 10000 seconds counts as 7200, and
    // 5 gold per second then gives 36000. The minimum below is tested against this capped time, so
    // MaxMinutes must not be less than MinMinutes or the popup cannot open.
    away = std::min(away, static_cast<double>(MaxMinutes) * 60.0);
    m_earnings = elements != nullptr ? elements->GetGoldPerSecond(false) : BigNumber();
    m_earnings.Multiply(static_cast<float>(away));

    const bool tutorialDone = profile != nullptr && profile->FTUEFirstCompleted() && profile->FTUEStoreCompleted();
    if (tutorialDone && away / 60.0 >= static_cast<double>(MinMinutes) && Group)
    {
        Group->SetActive(true);
        if (EarningText)
        {
            EarningText->SetText(m_earnings.FormatToUI());
        }
        // The doubling part stays hidden and the button disabled until CheckAdsAvailable has an
        // advert.
        SetEnabled(DoubleDescriptionText.Get(), false);
        SetEnabled(DoubleAmountText.Get(), false);
        if (DoubleButton)
        {
            DoubleButton->SetInteractable(false);
        }
        StopAllCoroutines();
        StartCoroutine(CheckAdsAvailable());
        return;
    }
    // A short absence or an unfinished tutorial pays nothing, but still passes through the
    // settlement so that the start event is sent and the profile saved.
    m_earnings.Multiply(0.0f);
    m_doubleEarnings.Multiply(0.0f);
    RewardAdCallback(nullptr);
}

engine::Routine WelcomePopupController::CheckAdsAvailable()
{
    co_await RewardedAdvert::WaitUntilAvailable(kAdID);
    SetEnabled(DoubleDescriptionText.Get(), true);
    SetEnabled(DoubleAmountText.Get(), true);
    if (DoubleButton)
    {
        DoubleButton->SetInteractable(true);
    }
    // The doubled amount is made here, in the same step that enables the button, so it is ready
    // before a press can lead to an advert. Earnings of 36000 become 72000.
    m_doubleEarnings.CreateFromNumber(m_earnings);
    m_doubleEarnings.Multiply(2.0f);
    if (DoubleAmountText)
    {
        DoubleAmountText->SetText(m_doubleEarnings.FormatToUI());
    }
}

void WelcomePopupController::DoublePressed()
{
    if (!DoubleButton || !DoubleButton->interactable())
    {
        return;
    }
    // Set before Show because an advert can pause the application; OnApplicationPause would
    // otherwise pay the plain amount and close the popup under it.
    m_adsShowing = true;
    ReportInterface("DoubleButton", "WelcomePopup");
    Quellmoor::Services::Analytics::KQEvents::ReportAdShow("WelcomePopup");
    SendDecision(true);
    const bool shown = RewardedAdvert::Show(kAdID,
                                            [self = engine::ObjectRef<WelcomePopupController>(this)](
                                                const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
                                            {
                                                // A settlement already made (the quit) is not paid twice.
                                                if (self && self->m_adsShowing)
                                                {
                                                    self->RewardAdCallback(i_result);
                                                }
                                                else
                                                {
                                                    RewardedAdvert::RestoreSounds();
                                                }
                                            });
    if (!shown)
    {
        // No result follows: pauses and resumes count again and the plain amount stays collectable.
        m_adsShowing = false;
    }
}

void WelcomePopupController::ClosePopup()
{
    ReportInterface("ClosePopup", "WelcomePopup");
    SendDecision(false);
    CoreNeighbours::Get().UploadAnalytics();
    RewardAdCallback(nullptr);
}

void WelcomePopupController::RewardAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
{
    // A wait still running could later enable the button and compute a double from amounts already
    // settled.
    StopAllCoroutines();
    // Cleared so that an advert result arriving after this settlement finds nothing to pay.
    m_adsShowing = false;
    RewardedAdvert::RestoreSounds();

    IGameAnalytics& analytics = GameAnalytics::Get();
    const bool doubled =
        i_result && i_result->IsOutcome(Brisko::Services::Ads::AdsModelLayer::EAdResultOutcome::Finished);
    // Refers to the member itself and is no copy, so both amounts must keep their values until the
    // report and AddGold are done. An advert broken off pays the plain amount.
    const BigNumber& paid = doubled ? m_doubleEarnings : m_earnings;
    analytics.SetStringParameter("MeasureId_GOLD_EARNED", paid.FormatToUI());
    analytics.SetBooleanParameter("MeasureId_DOUBLE_IT", doubled);
    if (doubled)
    {
        analytics.SendEvent("EventId_AdViewed");
    }
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile != nullptr)
    {
        profile->AddGold(paid);
    }
    // Sent at the settlement, not when the popup opens, so the gold and doubling parameters are
    // set first.
    analytics.SendEvent(m_fromBackground ? "EventId_GameRestarted" : "EventId_GameStarted");
    if (i_result)
    {
        Quellmoor::Services::Analytics::KQEvents::SetAdResultParameters(*i_result);
        analytics.SendEvent("EventId_AdClosed");
    }
    if (profile != nullptr)
    {
        // Saved after AddGold so that the payment is part of what is stored.
        profile->SaveProfile();
    }
    m_earnings.ResetNumber();
    m_doubleEarnings.ResetNumber();
    if (Group)
    {
        Group->SetActive(false);
    }
    // The coin sound goes with any advert result, finished or not; a plain close, a pause or a
    // quit passes null and stays silent.
    if (i_result)
    {
        if (SoundFactory* sounds = SoundFactory::Instance())
        {
            sounds->PlayMiscSound(SoundFactory::MiscType::EarnMoney);
        }
    }
}

void WelcomePopupController::OnApplicationPause(bool i_bPaused)
{
    // Pauses before the game has started have nothing to settle, and those during an advert belong
    // to the advert.
    if (!m_gameStarted || m_adsShowing)
    {
        return;
    }
    if (!i_bPaused)
    {
        // Makes the settlement that follows report a restart instead of a first start.
        m_fromBackground = true;
        GameStarted();
    }
    else if (IsShown())
    {
        // Leaving with the popup open collects the plain amount now, so the return can begin a new
        // count.
        RewardAdCallback(nullptr);
    }
}

void WelcomePopupController::OnApplicationQuit()
{
    // Pays the plain amount still pending, even while an advert is showing.
    RewardAdCallback(nullptr);
}
