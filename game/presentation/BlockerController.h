#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"

// Placed on a popup: announces that the popup blocks board input while it is shown (enabled on an
// active object) and releases the block when it is hidden.
class BlockerController : public engine::Component
{
    ENGINE_COMPONENT(BlockerController, "BlockerController")

public:
    static engine::Event<bool> OnBlock;

protected:
    void OnEnable() override { OnBlock.Raise(true); }
    void OnDisable() override { OnBlock.Raise(false); }
};
