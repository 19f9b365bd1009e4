/*
 * Carries one finger's touch through its phases and lets component code read it through the
 * current engine. Begin, Move, End and Cancel change the stored touch, and EndFrame then ages or
 * removes it. Without an engine, the static reads answer with defaults.
 */
#include "engine/input/Input.h"

#include "engine/object/Engine.h"

namespace engine
{

void TouchScreen::Begin(Vector2 i_position)
{
    m_touch = Touch{0, i_position, {}, ETouchPhase::Began, 1};
}

void TouchScreen::Move(Vector2 i_position)
{
    if (!m_touch)
    {
        // A move with no touch starts one, so it reads Began with no delta.
        Begin(i_position);
        return;
    }
    // Taken before the position is overwritten: from x 10 to 15 gives 5.
    m_touch->deltaPosition = i_position - m_touch->position;
    m_touch->position = i_position;
    // A finger that moves in its first frame still reads Began, so code waiting for the start does
    // not miss it.
    if (m_touch->phase != ETouchPhase::Began)
    {
        m_touch->phase = ETouchPhase::Moved;
    }
}

void TouchScreen::End()
{
    if (m_touch)
    {
        m_touch->deltaPosition = {};
        m_touch->phase = ETouchPhase::Ended;
    }
}

void TouchScreen::Cancel()
{
    if (m_touch)
    {
        m_touch->deltaPosition = {};
        m_touch->phase = ETouchPhase::Canceled;
    }
}

void TouchScreen::EndFrame()
{
    if (!m_touch)
    {
        return;
    }
    // A finished touch is kept until here, so that the frame can still read its last phase.
    if (m_touch->phase == ETouchPhase::Ended || m_touch->phase == ETouchPhase::Canceled)
    {
        m_touch.reset();
        return;
    }
    m_touch->phase = ETouchPhase::Stationary;
    m_touch->deltaPosition = {};
}

int Input::touchCount()
{
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->touchScreen().touchCount() : 0;
}

Touch Input::GetTouch(int i_index)
{
    Engine* engine = Engine::Current();
    if (engine == nullptr || i_index != 0 || !engine->touchScreen().touch())
    {
        return {};
    }
    return *engine->touchScreen().touch();
}

bool Input::multiTouchEnabled()
{
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->multiTouchEnabled();
}

void Input::SetMultiTouchEnabled(bool i_bEnabled)
{
    if (Engine* engine = Engine::Current())
    {
        engine->SetMultiTouchEnabled(i_bEnabled);
    }
}

} // namespace engine
