/*
 * Positions UI children by writing their local positions, for a stacked column and for a
 * finger-scrolled viewport. The column first sums its children's heights to size itself, then
 * places them from the top down. The scroller keeps one normalised position as its state: touches
 * change it, and Apply turns it into the content's place from the current sizes. Both work from
 * pivots, since a local position places a rectangle's pivot, not its corner.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine
{

void VerticalLayoutGroup::Arrange()
{
    RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr)
    {
        return;
    }
    const GameObject& object = gameObject();
    // Both passes below use this one filter, so the summed height and the placed children agree;
    // an inactive child leaves no gap.
    const auto laidOut = [&object](std::size_t i_index) -> const RectTransform*
    {
        const GameObject& child = *object.GetChild(i_index);
        return child.activeSelf() ? child.GetComponent<RectTransform>() : nullptr;
    };
    // With padding 10, spacing 5 and children 40 and 60 high, this comes to 20 + 40 + 5 + 60 =
    // 125.
    float used = 2.0f * m_fPadding;
    int count = 0;
    for (std::size_t i = 0; i < object.childCount(); ++i)
    {
        if (const RectTransform* rect = laidOut(i))
        {
            used += RectTransformUtility::Size(*rect).y + (count++ > 0 ? m_fSpacing : 0.0f);
        }
    }
    // Only the height is the layout's; sizeDelta adds to the anchored span of the parent's.
    const float spanned = RectTransformUtility::Size(*own).y - own->sizeDelta().y;
    // If the anchors already span 300 and 125 is needed, the delta becomes -175.
    own->SetSizeDelta({own->sizeDelta().x, used - spanned});

    // Layout space: this rectangle's pivot at the origin, y up.
    const Vector2 ownSize = RectTransformUtility::Size(*own);
    // At height 125, pivot 0.5 and padding 10, top starts at 52.5; a 40-high child with a centred
    // pivot then sits at 32.5.
    float top = (1.0f - own->pivot().y) * ownSize.y - m_fPadding;
    for (std::size_t i = 0; i < object.childCount(); ++i)
    {
        const RectTransform* rect = laidOut(i);
        if (rect == nullptr)
        {
            continue;
        }
        const Vector2 size = RectTransformUtility::Size(*rect);
        const float x = (0.5f - own->pivot().x) * ownSize.x + (rect->pivot().x - 0.5f) * size.x;
        object.GetChild(i)->transform().SetLocalPosition({x, top - (1.0f - rect->pivot().y) * size.y, 0.0f});
        top -= size.y + m_fSpacing;
    }
}

void ScrollRect::SetVerticalNormalizedPosition(float i_fPosition)
{
    m_fVertical = std::clamp(i_fPosition, 0.0f, 1.0f);
    Apply();
}

float ScrollRect::ScrollRange() const
{
    const RectTransform* viewport = GetComponent<RectTransform>();
    if (viewport == nullptr || !m_content)
    {
        return 0.0f;
    }
    // Clamping at 0 makes Apply hold short content at the top whatever the position is.
    return std::max(0.0f, RectTransformUtility::Size(*m_content).y - RectTransformUtility::Size(*viewport).y);
}

void ScrollRect::Apply()
{
    const RectTransform* viewport = GetComponent<RectTransform>();
    // The position written below is in the parent's space, so it fits only content that is a
    // direct child of this viewport.
    if (viewport == nullptr || !m_content || m_content->gameObject().parent() != &gameObject())
    {
        return;
    }
    const float viewTop = (1.0f - viewport->pivot().y) * RectTransformUtility::Size(*viewport).y;
    const float contentTop = (1.0f - m_content->pivot().y) * RectTransformUtility::Size(*m_content).y;
    Transform& transform = m_content->transform();
    const Vector3 at = transform.localPosition();
    // Viewport 200, content 500, pivots 0.5: position 1 gives 100 + 0 - 250 = -150 (tops level),
    // position 0 gives 150 (bottoms level).
    transform.SetLocalPosition({at.x, viewTop + (1.0f - m_fVertical) * ScrollRange() - contentTop, at.z});
}

bool ScrollRect::LocalPoint(Vector2 i_screen, Vector2& o_local) const
{
    const RectTransform* viewport = GetComponent<RectTransform>();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    return viewport != nullptr && canvas != nullptr &&
           RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport, i_screen, canvas->EventCamera(),
                                                                    o_local);
}

void ScrollRect::Update()
{
    if (Input::touchCount() == 0)
    {
        m_bDragging = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    Vector2 local;
    const bool seen = LocalPoint(touch.position, local);
    switch (touch.phase)
    {
    case ETouchPhase::Began:
    {
        const RectTransform* viewport = GetComponent<RectTransform>();
        const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
        // seen must be tested first: it is true only when a canvas was found, which guards the
        // canvas dereference.
        m_bDragging =
            seen && viewport != nullptr &&
            RectTransformUtility::RectangleContainsScreenPoint(*viewport, touch.position, canvas->EventCamera());
        m_fLastY = local.y;
        break;
    }
    case ETouchPhase::Moved:
        if (m_bDragging && seen)
        {
            // The content follows the finger: moving up shows what lies further down.
            const float range = ScrollRange();
            if (m_bVertical && range > 0.0f)
            {
                // Dividing by the range makes content and finger move equally: 30 units up over a
                // range of 300 lowers the position by 0.1.
                SetVerticalNormalizedPosition(m_fVertical - (local.y - m_fLastY) / range);
            }
            // Updated even when nothing scrolled, so movement made at an end or with scrolling off
            // is not applied later as a jump.
            m_fLastY = local.y;
        }
        break;
    case ETouchPhase::Ended:
    case ETouchPhase::Canceled:
        m_bDragging = false;
        break;
    case ETouchPhase::Stationary:
        break;
    }
}

} // namespace engine
