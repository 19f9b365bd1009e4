/*
 * Decides when prestige is on offer and trades a watched advert for it. UnlockPrestige rereads the
 * profile after game start, a tile level-up and the end of a prestige, and sets the entry button
 * and medal from it. Opening the popup starts a routine that keeps the advert button in step with
 * availability until StopAllCoroutines ends it. A finished advert closes the popup and goes
 * through DoPrestige, which raises OnPrestige for the listeners that carry it out.
 */
#include "game/popups/PrestigeManager.h"

#include "engine/object/Services.h"
#include "game/core/GameManager.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/offers/KQAnalyticsEvent.h"
#include "game/offers/RewardedAdvert.h"

#include <algorithm>
#include <string>

namespace
{
using Quellmoor::Services::Ads::EAdID;
using Quellmoor::Services::Analytics::KQEvents::EKQAnalyticsEventPopupType;
constexpr EAdID kAdID = EAdID::WatchAdToPrestige;

// Availability is read once, so the value reported is the same one the caller acts on.
bool SendDecision(bool i_bAdvertButton)
{
    const bool available = RewardedAdvert::MayShow(kAdID);
    Quellmoor::Services::Analytics::KQEvents::SendRewardedOfferDecision(
        EKQAnalyticsEventPopupType::WatchAdToPrestige, "watch_ad_to_prestige", available, i_bAdvertButton);
    return available;
}
} // namespace

engine::Event<> PrestigeManager::OnPrestige;

void PrestigeManager::Awake()
{
    m_publication = engine::Publish<PrestigeManager>(this);
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { UnlockPrestige(); });
    m_tileLevelUp = PlayerProfile::OnTileLevelUp.Subscribe([this] { UnlockPrestige(); });
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { UnlockPrestige(); });
}

void PrestigeManager::Start()
{
    // Stays disabled until CheckAdsAvailable finds an advert.
    if (DoPrestigeButton)
    {
        DoPrestigeButton->SetInteractable(false);
    }
}

void PrestigeManager::OnDestroy()
{
    StopAllCoroutines();
    m_gameInitialised.Reset();
    m_tileLevelUp.Reset();
    m_prestigeEnded.Reset();
    m_publication = {};
}

float PrestigeManager::PrestigeBonus() const
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    // Two prestiges at the default 1.5 give 3.0; without a profile the bonus is 0.
    return profile != nullptr ? IncreasePercent * static_cast<float>(profile->PrestigeCount()) : 0.0f;
}

void PrestigeManager::UnlockPrestige()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr)
    {
        return;
    }
    // The required level rises by one with each prestige but stops at the highest tile level, so
    // the goal stays reachable: from 20 with 3 prestiges it is 23, or 22 if that is the maximum.
    // The sum is made in long long so it cannot overflow an int.
    const long long needed = std::min<long long>(LevelToPrestige + static_cast<long long>(profile->PrestigeCount()),
                                                 profile->MaxTileLevel());
    if (PrestigeButton)
    {
        PrestigeButton->SetActive(profile->TileLevel() >= needed);
    }
    if (PrestigeMedal)
    {
        PrestigeMedal->SetActive(profile->PrestigeCount() != 0);
    }
    if (PrestigeMedalText)
    {
        PrestigeMedalText->SetText(std::to_string(profile->PrestigeCount()));
    }
}

void PrestigeManager::OpenPrestigePopup()
{
    ReportInterface("PrestigeButton", "Core");
    if (PrestigePopup)
    {
        PrestigePopup->SetActive(true);
    }
    StartCoroutine(CheckAdsAvailable());
}

engine::Routine PrestigeManager::CheckAdsAvailable()
{
    // Sits outside the loop, so a missing advert is reported once per opening and not every
    // second.
    if (!RewardedAdvert::MayShow(kAdID))
    {
        GameAnalytics::Get().SendEvent("EventId_AdsNotAvailable");
    }
    // Has no end of its own: closing the popup, a finished advert or the destruction of this
    // component must stop it.
    while (true)
    {
        if (DoPrestigeButton)
        {
            DoPrestigeButton->SetInteractable(RewardedAdvert::MayShow(kAdID));
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

void PrestigeManager::PrestigePressed()
{
    if (!DoPrestigeButton || !DoPrestigeButton->interactable())
    {
        return;
    }
    ReportInterface("DoPrestigeButton", "PrestigePopup");
    // The button is refreshed once a second and can lag behind, so availability is checked again
    // at the press.
    if (!SendDecision(true))
    {
        GameAnalytics::Get().SendEvent("EventId_AdsNotAvailable");
        return;
    }
    Quellmoor::Services::Analytics::KQEvents::ReportAdShow("Prestige");
    // The advert service pauses the engine's audio itself; the game's sounds stay as they are.
    RewardedAdvert::Show(
        kAdID,
        [self = engine::ObjectRef<PrestigeManager>(this)](
            const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
        {
            if (self)
            {
                self->VideoAdCallback(i_result);
            }
        },
        false);
}

void PrestigeManager::VideoAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
{
    if (!i_result)
    {
        return;
    }
    Quellmoor::Services::Analytics::KQEvents::ReportAdResult(*i_result);
    // A missing or unfinished result leaves the popup open and the polling running, so the player
    // can try again.
    if (!i_result->IsOutcome(Brisko::Services::Ads::AdsModelLayer::EAdResultOutcome::Finished))
    {
        return;
    }
    if (PrestigePopup)
    {
        PrestigePopup->SetActive(false);
    }
    // Must come before DoPrestige: a polling routine left alive would enable the advert button
    // again after DoPrestige disables it.
    StopAllCoroutines();
    DoPrestige();
}

void PrestigeManager::ClosePrestigePopup()
{
    ReportInterface("CloseButton", "PrestigePopup");
    SendDecision(false);
    if (PrestigePopup)
    {
        PrestigePopup->SetActive(false);
    }
    StopAllCoroutines();
}

void PrestigeManager::DoPrestige()
{
    // Raised before the buttons are switched off, so a handler that runs UnlockPrestige during the
    // event does not leave the entry button showing.
    OnPrestige.Raise();
    if (PrestigeButton)
    {
        PrestigeButton->SetActive(false);
    }
    if (DoPrestigeButton)
    {
        DoPrestigeButton->SetInteractable(false);
    }
}
