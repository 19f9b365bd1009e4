/*
 * Shows and hides the panel in answer to the game and prestige events. The subscriptions made in
 * Awake last until OnDestroy, not just while the object is active, so a hidden panel can still be
 * told to show itself. Hiding goes through a delayed coroutine, while showing is immediate.
 */
#include "game/presentation/FadePanel.h"

#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"

void FadePanel::Awake()
{
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { HidePanel(); });
    m_prestigeStarted = PlayerProfile::OnPrestigeStarted.Subscribe([this] { ShowPanel(); });
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { HidePanel(); });
}

void FadePanel::OnDestroy()
{
    m_gameInitialised.Reset();
    m_prestigeStarted.Reset();
    m_prestigeEnded.Reset();
}

void FadePanel::Show(bool i_bShown)
{
    gameObject().SetActive(i_bShown);
}

void FadePanel::ShowPanel()
{
    StopAllCoroutines();
    Show(true);
}

void FadePanel::HidePanel()
{
    // A hidden panel has nothing left to hide (and no routine can start on it).
    if (gameObject().activeInHierarchy())
    {
        StartCoroutine(DelayHidePanelRoutine());
    }
}

engine::Routine FadePanel::DelayHidePanelRoutine()
{
    co_await engine::WaitForSeconds(HIDE_DELAY);
    Show(false);
}
