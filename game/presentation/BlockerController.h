#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"

// Placed on a popup: holds its own claim on board input while it is shown (enabled on an active object) and
// gives it back when it is hidden or goes. The board takes touches only while no blocker holds a claim, so one
// popup closing over another (or over the store) leaves the board blocked by the one still open.
class BlockerController : public engine::Component
{
    ENGINE_COMPONENT(BlockerController, "BlockerController")

public:
    // Raised as a claim is taken (true) or given back (false).
    static engine::Event<bool> OnBlock;
    // The claims held now.
    static int Claims() { return s_iClaims; }

protected:
    void OnEnable() override { Hold(true); }
    void OnDisable() override { Hold(false); }
    void OnDestroy() override { Hold(false); }

private:
    void Hold(bool i_bHeld);

    static int s_iClaims;
    bool m_bHolding = false;
};
