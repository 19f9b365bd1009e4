/*
 * Turns the first touch into taps on dishes and into move and release events for listeners. Update
 * starts a touch with a raycast; if a dish is hit and its ElementInitialTap returns true, the
 * touch raises no further events, otherwise m_tapBegin stays set and the later phases raise them.
 * Input is blocked by this class's own request count or by the blockers' claims. Update is idle
 * while blocked, so a new block also abandons the touch in progress.
 */
#include "game/presentation/InputManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "game/board/ElementScript.h"
#include "game/presentation/BlockerController.h"

engine::Event<engine::Vector3> InputManager::OnTouchMove;
engine::Event<engine::Vector3> InputManager::OnTouchReleased;

namespace
{
constexpr float kRayLength = 100.0f;
}

void InputManager::Awake()
{
    m_publication = engine::Publish<InputManager>(this);
    // The claims are the blockers' own; a new one ends the touch in progress.
    m_block = BlockerController::OnBlock.Subscribe(
        [this](bool i_block)
        {
            if (i_block)
            {
                AbandonTouch();
            }
        });
}

void InputManager::OnDestroy()
{
    m_block.Reset();
    m_publication.Reset();
}

void InputManager::Start()
{
    // Update reads only touch 0, so further fingers are turned off.
    engine::Input::SetMultiTouchEnabled(false);
}

void InputManager::BlockInput(bool i_block)
{
    // Requests are counted, so each block needs its own release: two blocks and one release leave
    // 1, and input stays blocked.
    if (i_block)
    {
        ++m_blockRequests;
        // The frame update stops until the blocker goes: the touch in progress can never end here.
        AbandonTouch();
    }
    else if (m_blockRequests > 0)
    {
        // A surplus release is ignored; a negative count would swallow the next block.
        --m_blockRequests;
    }
}

bool InputManager::IsBlocked() const
{
    return m_blockRequests > 0 || BlockerController::Claims() > 0;
}

void InputManager::AbandonTouch()
{
    // With the flag down, the rest of this touch raises nothing even if input returns while the
    // finger is still on the screen; only a new Began sets it again.
    m_tapBegin = false;
    if (ElementScript* dragged = ElementScript::Dragged())
    {
        dragged->CancelDrag();
    }
}

bool InputManager::DoInitalRaycast(engine::Vector3 i_screen)
{
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr)
    {
        return false;
    }
    const engine::Vector3 world = camera->ScreenToWorldPoint(i_screen);
    // The camera looks along z, which reduced to the board plane is no direction: the ray meets what
    // lies under the point.
    const engine::Vector3 forward = camera->forward();
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({world.x, world.y}, {forward.x, forward.y}, kRayLength,
                                                                engine::LayerMask::GetMask({"Element"}));
    ElementScript* dish = hit ? hit.m_collider->GetComponent<ElementScript>() : nullptr;
    // A miss, or a collider without an ElementScript, gives false just as a refused tap does, and
    // the touch then goes on to the events.
    return dish != nullptr && dish->ElementInitialTap();
}

void InputManager::Update()
{
    if (IsBlocked() || engine::Input::touchCount() == 0)
    {
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 position{touch.position.x, touch.position.y, 0.0f};
    switch (touch.phase)
    {
    case engine::ETouchPhase::Began:
        m_tapBegin = true;
        m_initialPosition = position;
        if (DoInitalRaycast(position))
        {
            m_tapBegin = false;
        }
        break;
    case engine::ETouchPhase::Moved:
        if (m_tapBegin)
        {
            OnTouchMove.Raise(position);
        }
        break;
    case engine::ETouchPhase::Ended:
        if (m_tapBegin)
        {
            // The flag falls before the event, so the touch is already over for a handler that
            // calls back into this class.
            m_tapBegin = false;
            OnTouchReleased.Raise(position);
        }
        break;
    case engine::ETouchPhase::Canceled:
        // No release will come for this touch.
        if (m_tapBegin)
        {
            AbandonTouch();
        }
        break;
    case engine::ETouchPhase::Stationary:
        break;
    }
}

void InputManager::OnApplicationPause(bool i_bPaused)
{
    // Only the start of a pause matters; after the return, events wait for a new Began.
    if (i_bPaused)
    {
        AbandonTouch();
    }
}
