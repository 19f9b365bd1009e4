#pragma once

#include "engine/object/Component.h"
#include "engine/object/Vector.h"

namespace engine
{

// A UI element's layout rectangle within its parent: normalised anchors for the corners and a size
// added to the anchored span (data only; the desktop backend lays it out).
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

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

} // namespace engine
