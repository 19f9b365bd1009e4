/*
 * Turns the first touch into button presses. Update remembers the button under the finger when the
 * touch begins, drops it once the touch is dragged or cancelled, and presses it when the touch
 * ends over that same button. ButtonAt goes through the buttons found, skips those that are
 * inactive, hidden from rays, away from the point or masked there, and picks the one drawn last.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <vector>

namespace engine
{

namespace
{
// Sibling indices from the root down: a greater path is drawn later, so on top.
std::vector<int> DrawPath(const GameObject& i_object)
{
    std::vector<int> path;
    for (const GameObject* object = &i_object; object != nullptr; object = object->parent())
    {
        path.push_back(object->GetSiblingIndex());
    }
    // Root first, so that comparing two paths is settled at the highest level where they differ.
    std::reverse(path.begin(), path.end());
    return path;
}

bool HiddenFromRays(const GameObject& i_object)
{
    for (const GameObject* object = &i_object; object != nullptr; object = object->parent())
    {
        if (const CanvasGroup* group = object->GetComponent<CanvasGroup>();
            group != nullptr && !group->blocksRaycasts())
        {
            return true;
        }
    }
    return false;
}

// A masked rectangle takes touches only inside its masks.
bool MaskedAt(const GameObject& i_object, Vector2 i_screen, const Camera* i_pCamera)
{
    for (const GameObject* object = &i_object; object != nullptr; object = object->parent())
    {
        // The walk starts at the object itself, so its own mask counts too. A mask without a
        // rectangle clips nothing.
        const RectTransform* rect = object->GetComponent<RectTransform>();
        if (object->GetComponent<RectMask>() != nullptr && rect != nullptr &&
            !RectTransformUtility::RectangleContainsScreenPoint(*rect, i_screen, i_pCamera))
        {
            return true;
        }
    }
    return false;
}
} // namespace

Button* EventSystem::ButtonAt(Vector2 i_screen)
{
    Button* top = nullptr;
    std::vector<int> topPath;
    for (Button* button : FindObjectsOfType<Button>())
    {
        if (!button->isActiveAndEnabled())
        {
            continue;
        }
        const GameObject& object = button->gameObject();
        const RectTransform* rect = object.GetComponent<RectTransform>();
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        if (rect == nullptr || canvas == nullptr || !canvas->enabled() || HiddenFromRays(object) ||
            !RectTransformUtility::RectangleContainsScreenPoint(*rect, i_screen, canvas->EventCamera()) ||
            MaskedAt(object, i_screen, canvas->EventCamera()))
        {
            continue;
        }
        std::vector<int> path = DrawPath(object);
        // Vectors compare element by element: {0, 2} beats {0, 1, 5}, and a child's {0, 1, 5}
        // beats its parent's {0, 1}. Equal paths keep the button found first.
        if (top == nullptr || path > topPath)
        {
            top = button;
            topPath = std::move(path);
        }
    }
    return top;
}

bool EventSystem::Dragged(Vector2 i_screen) const
{
    const float dx = i_screen.x - m_downAt.x;
    const float dy = i_screen.y - m_downAt.y;
    // Comparing squares avoids a square root. A move of exactly the threshold is still no drag.
    return dx * dx + dy * dy > kDragThreshold * kDragThreshold;
}

void EventSystem::Update()
{
    if (Input::touchCount() == 0)
    {
        m_pressed.Reset();
        return;
    }
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        // Null when no button is there, so sliding onto one and letting go presses nothing.
        m_pressed = ButtonAt(touch.position);
        m_downAt = touch.position;
        break;
    case ETouchPhase::Ended:
        // A press needs the release over the button the touch went down on.
        if (m_pressed && !Dragged(touch.position) && ButtonAt(touch.position) == m_pressed.Get())
        {
            m_pressed->Press();
        }
        m_pressed.Reset();
        break;
    case ETouchPhase::Canceled:
        m_pressed.Reset();
        break;
    case ETouchPhase::Moved:
        // A drag (a scroll) is no press.
        if (Dragged(touch.position))
        {
            // Forgetting the button here means that moving back to the start before the release
            // still gives no press.
            m_pressed.Reset();
        }
        break;
    case ETouchPhase::Stationary:
        break;
    }
}

} // namespace engine
