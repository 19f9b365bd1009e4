/*
 * Decides whether a button may be pressed and raises its click event only then.
 */
#include "engine/ui/Widgets.h"

#include "engine/object/GameObject.h"

namespace engine
{

bool Button::IsInteractable() const
{
    if (!m_bInteractable || !isActiveAndEnabled())
    {
        return false;
    }
    // Starts at the button's own object; one non-interactable group at any level blocks it,
    // whatever groups nearer say.
    for (const GameObject* object = &gameObject(); object != nullptr; object = object->parent())
    {
        if (const CanvasGroup* group = object->GetComponent<CanvasGroup>(); group != nullptr && !group->interactable())
        {
            return false;
        }
    }
    return true;
}

bool Button::Press()
{
    if (!IsInteractable())
    {
        return false;
    }
    m_onClick.Raise();
    return true;
}

} // namespace engine
