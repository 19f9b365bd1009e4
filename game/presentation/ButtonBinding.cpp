/*
 * Subscribes to the sibling Button's press and reads Action at press time, so it may be set after
 * Awake.
 */
#include "game/presentation/ButtonBinding.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"

void ButtonBinding::Awake()
{
    if (auto* button = GetComponent<engine::Button>())
    {
        m_click = button->onClick().Subscribe(
            [this]
            {
                if (Action)
                {
                    Action();
                }
            });
    }
}
