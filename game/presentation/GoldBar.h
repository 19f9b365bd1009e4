#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/economy/BigNumber.h"
#include "game/economy/PlayerProfile.h"

// The HUD's wallet and gold-per-second texts, refreshed every UPDATE_TIME seconds of game time once the
// game is initialised (at most once a frame), and the mark that production is doubled.
class GoldBar : public engine::Component
{
    ENGINE_COMPONENT(GoldBar, "GoldBar")

public:
    static constexpr float UPDATE_TIME = 0.2f;

    // Set on the scene.
    engine::ObjectRef<engine::Text> CoinsPerSecondText;
    engine::ObjectRef<engine::Text> TotalCoinsText;
    engine::ObjectRef<engine::GameObject> DoubleMask;

    void GameStarted();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { m_gameInitialised.Reset(); }

private:
    engine::ObjectRef<PlayerProfile> m_playerProfile;
    engine::ObjectRef<ElementManager> m_eltManager;
    bool m_gameStarted = false;
    float m_updateTimer = 0.0f;
    BigNumber m_goldPerSec;
    engine::Subscription m_gameInitialised;
};
