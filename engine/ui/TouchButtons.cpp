/*
 * Finds the button under a finger and presses it when the touch ends there. Update remembers the
 * button hit at touch-down, and at the end of the touch runs the same hit test again before
 * pressing. The test compares the point with rectangles that are worked out from the screen down
 * through the parents on each call.
 */
#include "engine/ui/TouchButtons.h"

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine
{
ScreenRect ScreenRectOf(const GameObject& i_object)
{
    ScreenRect parent{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (const GameObject* above = i_object.parent())
    {
        parent = ScreenRectOf(*above);
    }
    const RectTransform* rect = i_object.GetComponent<RectTransform>();
    if (rect == nullptr)
    {
        return parent;
    }
    const float left = parent.x + parent.width * rect->anchorMin().x;
    const float right = parent.x + parent.width * rect->anchorMax().x;
    const float bottom = parent.y + parent.height * rect->anchorMin().y;
    const float top = parent.y + parent.height * rect->anchorMax().y;
    const float width = right - left + rect->sizeDelta().x;
    const float height = top - bottom + rect->sizeDelta().y;
    // On a 1000 x 600 screen, centred anchors and a 100 x 100 delta give x 450, y 250.
    return {(left + right - width) * 0.5f, (bottom + top - height) * 0.5f, width, height};
}

Button* TouchButtonInput::ButtonAt(Vector2 i_screen)
{
    Button* hit = nullptr;
    for (Button* button : FindObjectsOfType<Button>())
    {
        if (button->IsInteractable() && ScreenRectOf(button->gameObject()).Contains(i_screen))
        {
            // No early exit: a later match replaces an earlier one, so the order of
            // FindObjectsOfType decides overlaps.
            hit = button;
        }
    }
    return hit;
}

void TouchButtonInput::Update()
{
    if (Input::touchCount() == 0)
    {
        m_pressed = nullptr;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        m_pressed = ButtonAt(touch.position);
        break;
    case ETouchPhase::Ended:
        if (Button* pressed = m_pressed.Get(); pressed != nullptr && ButtonAt(touch.position) == pressed)
        {
            // Cleared before Press runs the onClick listeners, so they never run with this press
            // still pending.
            m_pressed = nullptr;
            pressed->Press();
        }
        m_pressed = nullptr;
        break;
    case ETouchPhase::Canceled:
        m_pressed = nullptr;
        break;
    // Moves keep the remembered button, so a finger may slide off and come back.
    default:
        break;
    }
}
} // namespace engine
