#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"

// The coin-doubler button's two icons: the active one exactly while the doubler clock runs, checked every
// frame once the game is initialised and at once when a finished advert adds doubler time.
class FastCoinsButonController : public engine::Component
{
    ENGINE_COMPONENT(FastCoinsButonController, "FastCoinsButonController")

public:
    // Set on the scene.
    engine::ObjectRef<engine::GameObject> InactiveIcon;
    engine::ObjectRef<engine::GameObject> ActiveIcon;

    void UpdateIcon();
    void GameInit() { m_gameStarted = true; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool m_gameStarted = false;
    engine::Subscription m_gameInitialised;
    engine::Subscription m_fastCoin;
};
