#pragma once

#include "engine/object/Component.h"
#include "engine/object/Vector.h"

namespace engine
{

// A UI element's layout rectangle within its parent: normalised anchors for the corners, a size added to
// the anchored span, and the pivot (normalised within the rectangle) that sits at the object's transform
// position. RectTransformUtility (engine/ui/Canvas.h) answers its size and screen questions.
class RectTransform : public Component
{
    ENGINE_COMPONENT(RectTransform, "Engine.UI.RectTransform")

public:
    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 i_anchor) { m_anchorMin = i_anchor; }
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 i_anchor) { m_anchorMax = i_anchor; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 i_size) { m_sizeDelta = i_size; }
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 i_pivot) { m_pivot = i_pivot; }

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_pivot{0.5f, 0.5f};
};

} // namespace engine
