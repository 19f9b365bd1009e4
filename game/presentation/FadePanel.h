#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

// The full-screen panel on its own object: shown when the scene opens and from a prestige's start, hidden
// HIDE_DELAY seconds of game time after the game is initialised or the prestige has ended.
class FadePanel : public engine::Component
{
    ENGINE_COMPONENT(FadePanel, "FadePanel")

public:
    static constexpr float HIDE_DELAY = 0.5f;

    void Show(bool i_bShown);
    // Also ends a pending hide, which would otherwise uncover the board during the prestige.
    void ShowPanel();
    void HidePanel();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine DelayHidePanelRoutine();

    engine::Subscription m_gameInitialised;
    engine::Subscription m_prestigeStarted;
    engine::Subscription m_prestigeEnded;
};
