#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

// Clips its subtree to its rectangle: what lies outside is neither drawn nor hit by a touch.
class RectMask : public Component
{
    ENGINE_COMPONENT(RectMask, "Engine.UI.RectMask")
};

// Stacks the active children with a RectTransform from its top edge down, centred across, spacing apart, and
// makes its own height theirs. It arranges when enabled and after every frame's updates, so children added
// or shown are in place before the frame is drawn.
class VerticalLayoutGroup : public Component
{
    ENGINE_COMPONENT(VerticalLayoutGroup, "Engine.UI.VerticalLayoutGroup")

public:
    float spacing() const { return m_fSpacing; }
    void SetSpacing(float i_fSpacing) { m_fSpacing = i_fSpacing; }
    float padding() const { return m_fPadding; }
    // Space above the first child and below the last.
    void SetPadding(float i_fPadding) { m_fPadding = i_fPadding; }
    void Arrange();

protected:
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

private:
    float m_fSpacing = 0.0f;
    float m_fPadding = 0.0f;
};

// A viewport (this object's rectangle) over a taller content rectangle that a finger drags up and down.
// verticalNormalizedPosition 1 shows the content's top, 0 its bottom; content no taller than the viewport stays
// at the top. A drag begins with a touch inside the viewport and moves the content with the finger while
// vertical scrolling is on.
class ScrollRect : public Component
{
    ENGINE_COMPONENT(ScrollRect, "Engine.UI.ScrollRect")

public:
    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* i_pContent)
    {
        m_content = i_pContent;
        Apply();
    }
    bool vertical() const { return m_bVertical; }
    void SetVertical(bool i_bVertical) { m_bVertical = i_bVertical; }
    float verticalNormalizedPosition() const { return m_fVertical; }
    void SetVerticalNormalizedPosition(float i_fPosition);
    // How far the content can move: its height beyond the viewport's, 0 when it fits.
    float ScrollRange() const;

protected:
    void OnEnable() override { Apply(); }
    void Update() override;
    void LateUpdate() override { Apply(); }

private:
    // Places the content for the position.
    void Apply();
    // The touch in the viewport's local space; false when its canvas cannot see it.
    bool LocalPoint(Vector2 i_screen, Vector2& o_local) const;

    ObjectRef<RectTransform> m_content;
    float m_fVertical = 1.0f;
    bool m_bVertical = true;
    bool m_bDragging = false;
    float m_fLastY = 0.0f;
};

} // namespace engine
