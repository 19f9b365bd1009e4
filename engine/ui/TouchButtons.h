#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"
#include "engine/ui/Widgets.h"

namespace engine
{
class GameObject;

// A screen rectangle in pixels, origin at the bottom left.
struct ScreenRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vector2 i_point) const
    {
        return i_point.x >= x && i_point.x <= x + width && i_point.y >= y && i_point.y <= y + height;
    }
    Vector2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Where a UI object lies on the screen: the screen for a root object; an object with a RectTransform
// takes its anchors' span of its parent's rectangle, grown by its size delta about the span's centre;
// an object without one lies where its parent lies.
ScreenRect ScreenRectOf(const GameObject& i_object);

// Turns the touch screen's finger into button presses: a touch that begins and ends on the same
// interactable button presses it. Of overlapping buttons the one created last (drawn on top) is hit.
class TouchButtonInput : public Component
{
    ENGINE_COMPONENT(TouchButtonInput, "Engine.UI.TouchButtonInput")

public:
    // The interactable button on top at the point, or null.
    static Button* ButtonAt(Vector2 i_screen);

protected:
    void Update() override;

private:
    ObjectRef<Button> m_pressed;
};
} // namespace engine
