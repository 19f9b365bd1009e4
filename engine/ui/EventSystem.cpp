#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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
} // namespace

Button* EventSystem::ButtonAt(Vector2 i_screen)
{
    Button* top = nullptr;
    std::vector<int> topPath;
    for (Button* button : FindObjectsOfType<Button>())
    {
        const GameObject& object = button->gameObject();
        const RectTransform* rect = object.GetComponent<RectTransform>();
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        if (!button->isActiveAndEnabled() || rect == nullptr || canvas == nullptr || !canvas->enabled() ||
            HiddenFromRays(object) ||
            !RectTransformUtility::RectangleContainsScreenPoint(*rect, i_screen, canvas->EventCamera()))
        {
            continue;
        }
        std::vector<int> path = DrawPath(object);
        if (top == nullptr || path > topPath)
        {
            top = button;
            topPath = std::move(path);
        }
    }
    return top;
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
        m_pressed = ButtonAt(touch.position);
        break;
    case ETouchPhase::Ended:
        // A press needs the release over the button the touch went down on.
        if (m_pressed && ButtonAt(touch.position) == m_pressed.Get())
        {
            m_pressed->Press();
        }
        m_pressed.Reset();
        break;
    case ETouchPhase::Canceled:
        m_pressed.Reset();
        break;
    case ETouchPhase::Moved:
    case ETouchPhase::Stationary:
        break;
    }
}

} // namespace engine
