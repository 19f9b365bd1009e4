#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"
#include "game/board/ElementManager.h"
#include "game/board/ElementTypes.h"
#include "game/board/LineRow.h"
#include "game/board/TileManager.h"

class StoreAssetScript;

// The core scene's conductor. At its start it reports the core start, waits for the end of the frame,
// builds the store, the tiles and the dishes in that order and raises OnGameInitialised. It puts new
// covered dishes on the board, carries out store purchases and reports the app's suspension and end.
class GameManager : public engine::Component
{
    ENGINE_COMPONENT(GameManager, "GameManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static GameManager* Instance() { return engine::Published<GameManager>(); }
    static engine::Event<> OnGameInitialised;

    // A new covered dish on a random free cell; false when no cell is free.
    bool SpawnElement(ElementCoverType i_coverType, int i_level);
    // A new covered dish on the cell; false when it is no free tile.
    bool SpawnElementAt(LineRow i_cell, ElementCoverType i_coverType, int i_level);
    void SpawnStoreElement(StoreAssetScript* i_sas, bool i_unused);

    bool IsInitialised() const { return m_bInitialised; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine Initialise();

    engine::ServiceToken m_publication;

    engine::ObjectRef<TileManager> m_tileManager;
    engine::ObjectRef<ElementManager> m_elementManager;
    bool m_bInitialised = false;
    engine::Subscription m_storeRequested;
};
