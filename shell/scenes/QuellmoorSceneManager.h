#pragma once

#include "engine/object/Component.h"
#include "engine/object/SceneManager.h"
#include "engine/object/ServiceRegistry.h"
#include "shell/scenes/SceneNames.h"

// The scene switcher on the root object: knows the player's in-game location and moves between the
// splash scene, the terms-of-service scene and the main scenes. It does not wait for the loads.
class QuellmoorSceneManager : public engine::Component
{
    ENGINE_COMPONENT(QuellmoorSceneManager, "Quellmoor.Features.SceneManagement.QuellmoorSceneManager")

public:
    // A second switcher silently takes over.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static QuellmoorSceneManager* Get();

    EInGameLocation GetCurrentInGameLocation() const { return m_eCurrentInGameLocation; }
    bool IsWithinValidInGameLocation() const { return m_eCurrentInGameLocation != EInGameLocation::Invalid; }
    // The first loaded open scene that names a location; Invalid when none does.
    EInGameLocation CalcCurrentInGameLocation();
    // Main: CoreMaster single, then MetaMaster additive; TOS: TOSScene single; anything else is ignored.
    void GoToInGameLocation(EInGameLocation i_eToLocation);

    static void LoadEngineScene(EScene i_eScene, engine::LoadSceneMode i_eMode = engine::LoadSceneMode::Single);
    // Open, loaded or not; false for an id without a name.
    static bool IsEngineSceneLoaded(EScene i_eScene);
    static bool SetEngineSceneAsActiveScene(EScene i_eScene);

protected:
    void Awake() override;

private:
    EInGameLocation m_eCurrentInGameLocation = EInGameLocation::Invalid;
    engine::ServiceToken m_publication;
};
