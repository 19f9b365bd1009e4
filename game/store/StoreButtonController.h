#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"

// The store's opening button: a "new" sticker shows once a new dish level is reached and goes at the
// end of a prestige.
class StoreButtonController : public engine::Component
{
    ENGINE_COMPONENT(StoreButtonController, "StoreButtonController")

public:
    // Set on the scene.
    engine::ObjectRef<engine::GameObject> NewSticker;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowSticker(bool i_bShown);

    engine::Subscription m_elementLevelUp;
    engine::Subscription m_prestigeEnded;
};
