/*
 * Connects the board, the store and the player's profile. Awake publishes the manager and
 * subscribes to store requests, and Start caches the board managers and launches the Initialise
 * coroutine, which builds the scene and then announces it. Purchases arrive through the static
 * store event and go through SpawnElement, so a bought dish lands on a random free cell like other
 * random spawns. OnDestroy drops the subscription and the publication.
 */
#include "game/core/GameManager.h"

#include "engine/time/Random.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreManager.h"

engine::Event<> GameManager::OnGameInitialised;

void GameManager::Awake()
{
    m_publication = engine::Publish<GameManager>(this);
    // The handler captures this, so the subscription must not outlive the component; OnDestroy
    // resets it.
    m_storeRequested = StoreAssetScript::OnStoreAssetRequested.Subscribe([this](StoreAssetScript* i_sas, bool i_unused)
                                                                         { SpawnStoreElement(i_sas, i_unused); });
}

void GameManager::OnDestroy()
{
    m_storeRequested.Reset();
    m_publication.Reset();
}

void GameManager::Start()
{
    m_tileManager = TileManager::Instance();
    m_elementManager = ElementManager::Instance();
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SendEvent("EventId_CoreStarted");
    analytics.SendEvent("EventId_HomeScreen");
    StartCoroutine(Initialise());
}

engine::Routine GameManager::Initialise()
{
    co_await engine::WaitForEndOfFrame();
    if (StoreManager* store = StoreManager::Instance())
    {
        store->LoadStore();
    }
    if (m_tileManager)
    {
        m_tileManager->LoadGrid();
    }
    if (m_elementManager)
    {
        m_elementManager->LoadGrid();
    }
    // Set before the event, so a listener that asks IsInitialised already gets true. Both happen
    // even when a manager was missing and its load was skipped.
    m_bInitialised = true;
    OnGameInitialised.Raise();
}

bool GameManager::SpawnElement(ElementCoverType i_coverType, int i_level)
{
    // Falls back to the published instance when the cached reference is empty, as it is before
    // Start has run.
    ElementManager* elements = m_elementManager ? m_elementManager.Get() : ElementManager::Instance();
    if (elements == nullptr)
    {
        return false;
    }
    const std::vector<LineRow> free = elements->GetEmptySpace();
    if (free.empty())
    {
        return false;
    }
    // The remainder turns the draw into an index: with 7 free cells a draw of 130 gives 130 % 7 =
    // 4, the fifth cell. The empty check above keeps the divisor from being zero.
    const auto pick = static_cast<std::size_t>(engine::Random::Range(0, 999)) % free.size();
    elements->CreateNewElement(i_coverType, i_level, free[pick]);
    return true;
}

bool GameManager::SpawnElementAt(LineRow i_cell, ElementCoverType i_coverType, int i_level)
{
    ElementManager* elements = m_elementManager ? m_elementManager.Get() : ElementManager::Instance();
    // Only a free tile takes a dish: a cell without a tile would hold an unreachable, producing dish.
    if (elements == nullptr || !i_cell.IsOnBoard() || elements->GetElementTypeAtTile(i_cell) != ElementManager::kFree)
    {
        return false;
    }
    elements->CreateNewElement(i_coverType, i_level, i_cell);
    return true;
}

void GameManager::SpawnStoreElement(StoreAssetScript* i_sas, bool)
{
    PlayerProfile* profile = PlayerProfile::Instance();
    if (i_sas == nullptr || profile == nullptr || profile->Wallet() < i_sas->Price)
    {
        return;
    }
    // The dish is placed before the gold is taken, so a full board costs the player nothing and
    // the purchase stays unconfirmed.
    if (!SpawnElement(ElementCoverType::Shop, i_sas->Level))
    {
        return;
    }
    profile->SpendGold(i_sas->Price);
    // Experience is added once for each level up to the bought one: a level 3 dish makes three
    // calls, with 1, 2 and 3.
    for (int level = 1; level <= i_sas->Level; ++level)
    {
        profile->AddExperience(level);
    }
    i_sas->PurchaseConfirmed();
}

void GameManager::OnApplicationPause(bool i_bPaused)
{
    if (i_bPaused)
    {
        GameAnalytics::Get().SendEvent("EventId_GameSuspended");
    }
}

void GameManager::OnApplicationQuit()
{
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SendEvent("EventId_GameEnded");
    analytics.SendEvent("EventId_CoreFinished");
}
