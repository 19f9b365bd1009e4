#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"

namespace engine
{
// The UI object selected last (the button pressed), or null; set by the input backend or a test.
class UiSelection
{
public:
    static GameObject* currentSelectedGameObject() { return Selected().Get(); }
    static void SetSelectedGameObject(GameObject* i_pObject) { Selected() = i_pObject; }

private:
    static ObjectRef<GameObject>& Selected()
    {
        static ObjectRef<GameObject> s_selected;
        return s_selected;
    }
};
} // namespace engine
