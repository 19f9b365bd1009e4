/*
 * Polls the profile and the element grid on a countdown and writes their figures to the HUD texts.
 * Start caches both services and shows a zero rate. Update does nothing until GameStarted has run,
 * then refreshes on its first frame because the timer begins at 0.
 */
#include "game/presentation/GoldBar.h"

#include "engine/time/Time.h"
#include "game/board/ElementManager.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"

void GoldBar::Awake()
{
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { GameStarted(); });
}

void GoldBar::Start()
{
    m_playerProfile = PlayerProfile::Instance();
    m_eltManager = ElementManager::Instance();
    if (CoinsPerSecondText)
    {
        CoinsPerSecondText->SetText("0");
    }
}

void GoldBar::GameStarted()
{
    m_gameStarted = true;
    if (DoubleMask)
    {
        DoubleMask->SetActive(true);
    }
}

void GoldBar::Update()
{
    if (!m_gameStarted)
    {
        return;
    }
    m_updateTimer -= engine::Time::deltaTime();
    if (m_updateTimer > 0.0f)
    {
        return;
    }
    // The timer is reset rather than topped up, so any overshoot is dropped: at 0.15 s a frame, a
    // refresh comes every second frame, 0.3 s apart.
    m_updateTimer = UPDATE_TIME;
    // The profile and grid of a later scene replace those taken at the start.
    if (!m_playerProfile)
    {
        m_playerProfile = PlayerProfile::Instance();
    }
    if (!m_eltManager)
    {
        m_eltManager = ElementManager::Instance();
    }
    if (m_eltManager && CoinsPerSecondText)
    {
        m_goldPerSec = m_eltManager->GetGoldPerSecond(false);
        CoinsPerSecondText->SetText(m_goldPerSec.FormatToUI());
    }
    if (m_playerProfile && TotalCoinsText)
    {
        TotalCoinsText->SetText(m_playerProfile->GetGoldForDisplay());
    }
}
