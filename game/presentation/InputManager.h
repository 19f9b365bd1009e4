#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/object/Vector.h"

// Reads the first touch each frame while the board is not blocked (no blocker shown, no block held by code): a
// touch-down is offered to the dish
// under the finger, and the movement and release of a touch that began there are raised for the
// dragged dish. A cancelled touch, a block or a pause abandons the touch and sends any dragged dish
// back to its cell.
class InputManager : public engine::Component
{
    ENGINE_COMPONENT(InputManager, "InputManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static InputManager* Instance() { return engine::Published<InputManager>(); }
    // Screen positions, z = 0.
    static engine::Event<engine::Vector3> OnTouchMove;
    static engine::Event<engine::Vector3> OnTouchReleased;

    // One more (true) or one fewer (false) block held by code; never below 0.
    void BlockInput(bool i_block);
    // Whether the board takes no touches: a blocker is shown or code holds a block.
    bool IsBlocked() const;
    // Offers the touch-down to the dish under the screen point; true when the dish used the touch up.
    bool DoInitalRaycast(engine::Vector3 i_screen);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnDestroy() override;

private:
    void AbandonTouch();

    engine::ServiceToken m_publication;

    bool m_tapBegin = false;
    engine::Vector3 m_initialPosition;
    int m_blockRequests = 0;
    engine::Subscription m_block;
};
