#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"
#include "engine/ui/Widgets.h"

namespace engine
{

// Turns the finger into button presses, as a player's tap on the screen: the topmost button under a
// touch-down (drawn last: later in the hierarchy) is pressed when the touch ends over it, unless the finger moved
// further than kDragThreshold pixels from where it went down (a drag, such as a scroll). Only buttons
// with a RectTransform under an enabled Canvas can be hit; a CanvasGroup that does not block raycasts hides its
// subtree, and a RectMask takes touches only inside itself. Place one per scene.
class EventSystem : public Component
{
    ENGINE_COMPONENT(EventSystem, "Engine.EventSystem")

public:
    static constexpr float kDragThreshold = 10.0f;

    // The topmost active, enabled button whose rectangle holds the screen point; null when none does.
    static Button* ButtonAt(Vector2 i_screen);

protected:
    void Update() override;

private:
    bool Dragged(Vector2 i_screen) const;

    ObjectRef<Button> m_pressed;
    Vector2 m_downAt;
};

} // namespace engine
