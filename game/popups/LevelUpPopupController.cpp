/*
 * Shows the level-up popup and, after it closes, raises OnLevelUpPopupClose once per level gained.
 * m_iShown counts level-ups since the last close, and m_iOwed counts closes still waiting for
 * their delay. ClosePopup moves the first count into the second and starts the delay; quitting
 * raises what is still owed at once.
 */
#include "game/popups/LevelUpPopupController.h"

#include "game/board/TileManager.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/presentation/SoundFactory.h"
#include "game/store/StoreManager.h"

#include <string>

engine::Event<> LevelUpPopupController::OnLevelUpPopupClose;

void LevelUpPopupController::Awake()
{
    // The handler captures this, so the subscription must be dropped in OnDestroy before the
    // object goes away.
    m_tileLevelUp = PlayerProfile::OnTileLevelUp.Subscribe([this] { LevelUp(); });
}

void LevelUpPopupController::OnDestroy()
{
    m_tileLevelUp.Reset();
}

void LevelUpPopupController::LevelUp()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (LevelText && profile != nullptr)
    {
        LevelText->SetText(std::to_string(profile->TileLevel()));
    }
    // Each level-up owes its own tile, even when the popup is already shown.
    ++m_iShown;
    if (Group)
    {
        Group->SetActive(true);
    }
}

void LevelUpPopupController::ClosePopup()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    const int level = profile != nullptr ? profile->TileLevel() : 1;
    ReportInterface("ClosePopup", "LevelUpPopup");
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetStringParameter("MeasureId_PROGRESS_CHANNEL", "LEVEL");
    analytics.SetStringParameter("MeasureId_PROGRESS_STEP_NAME", std::to_string(level));
    analytics.SetIntegerParameter("MeasureId_PROGRESS_STEP_ORDER", level);
    analytics.SendEvent("EventId_PlayerProgression");
    CoreNeighbours::Get().UploadAnalytics();

    if (Group)
    {
        Group->SetActive(false);
    }
    if (StoreManager* store = StoreManager::Instance())
    {
        store->ForceClose();
    }
    // Two level-ups under one popup give closes = 2: m_iShown returns to 0, m_iOwed grows by 2 and
    // the routine later raises two events.
    const int closes = m_iShown;
    m_iShown = 0;
    m_iOwed += closes;
    StartCoroutine(DelayClosePopup(closes));
}

// Takes its own share as a parameter, so a second popup closed during the delay starts a separate
// routine and neither raises the other's events.
engine::Routine LevelUpPopupController::DelayClosePopup(int i_closes)
{
    co_await engine::WaitForSeconds(DelayOnClose);
    if (SoundFactory* sounds = SoundFactory::Instance())
    {
        sounds->PlayMiscSound(SoundFactory::MiscType::TileAppear);
    }
    // Taken off before raising, so m_iOwed no longer includes closes that are already being
    // delivered.
    m_iOwed -= i_closes;
    RaiseClose(i_closes);
}

void LevelUpPopupController::RaiseClose(int i_closes)
{
    for (int i = 0; i < i_closes; ++i)
    {
        OnLevelUpPopupClose.Raise();
    }
}

void LevelUpPopupController::OnApplicationQuit()
{
    // Closing first moves the shown level-ups into m_iOwed. With one shown and two waiting, three
    // closes are raised below.
    if (IsShown())
    {
        ClosePopup();
    }
    // The delays cannot pass while quitting: stop them first so that no close is raised twice.
    StopAllCoroutines();
    const int owed = m_iOwed;
    m_iOwed = 0;
    if (owed == 0)
    {
        return;
    }
    RaiseClose(owed);
    // The tiles unlocked now are stored whatever order the quit handlers run in.
    if (TileManager* tiles = TileManager::Instance())
    {
        tiles->SaveGrid();
    }
}
