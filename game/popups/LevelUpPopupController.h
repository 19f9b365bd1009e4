#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"

// The level-up popup, shown on each tile level-up with the new level. Its close reports, hides the popup
// and the store, and DelayOnClose seconds of game time later plays TileAppear and raises
// OnLevelUpPopupClose once for every level-up it showed (the tile grid unlocks a tile on each). Quitting
// with the popup shown, or with a close still waiting for its delay, raises the owed events at once and
// saves the tiles.
class LevelUpPopupController : public engine::Component
{
    ENGINE_COMPONENT(LevelUpPopupController, "LevelUpPopupController")

public:
    static engine::Event<> OnLevelUpPopupClose;

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> Group;
    engine::ObjectRef<engine::Text> LevelText;
    float DelayOnClose = 0.5f;

    void LevelUp();
    void ClosePopup();
    bool IsShown() const { return Group && Group->activeSelf(); }

protected:
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine DelayClosePopup(int i_closes);
    static void RaiseClose(int i_closes);

    // Level-ups shown since the last close, and closes waiting for their delay.
    int m_iShown = 0;
    int m_iOwed = 0;
    engine::Subscription m_tileLevelUp;
};
