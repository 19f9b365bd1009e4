/*
 * Keeps overlay canvases matched to the screen and maps between screen points and UI rectangles.
 * The camera decides the path: null, as EventCamera gives for an overlay, means world x and y are
 * already screen pixels; otherwise points are projected through the camera. The hit test first
 * brings the point into the rectangle's local space, where the pivot is the origin, and then
 * compares it with the size that Size works out up the parent chain.
 */
#include "engine/ui/Canvas.h"

#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

const Camera* Canvas::EventCamera() const
{
    if (m_eRenderMode == ERenderMode::ScreenSpaceOverlay)
    {
        return nullptr;
    }
    return m_worldCamera ? m_worldCamera.Get() : Camera::main();
}

void Canvas::FitScreen()
{
    // Awake and LateUpdate both come here, so a new screen size is picked up at the next
    // LateUpdate. A camera canvas keeps its scene placement.
    if (m_eRenderMode != ERenderMode::ScreenSpaceOverlay)
    {
        return;
    }
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    transform().SetPosition({width * 0.5f, height * 0.5f, 0.0f});
    transform().SetLocalScale(Vector3::One());
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr)
    {
        rect = &gameObject().AddComponent<RectTransform>();
    }
    // With both anchors equal, Size adds no parent span, so sizeDelta alone sets the size.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width, height});
}

Vector2 RectTransformUtility::Size(const RectTransform& i_rect)
{
    Vector2 size = i_rect.sizeDelta();
    const GameObject* parent = i_rect.gameObject().parent();
    const RectTransform* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    if (parentRect != nullptr)
    {
        const Vector2 span = Size(*parentRect);
        // Anchors are fractions of the parent's size: a parent 200 wide, anchors 0.25 to 0.75 and
        // a sizeDelta of 10 give 10 + 200 * 0.5 = 110.
        size.x += span.x * (i_rect.anchorMax().x - i_rect.anchorMin().x);
        size.y += span.y * (i_rect.anchorMax().y - i_rect.anchorMin().y);
    }
    return size;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& i_rect, Vector2 i_screen,
                                                              const Camera* i_pCamera, Vector2& o_local)
{
    const Transform& transform = i_rect.transform();
    Vector3 world{i_screen.x, i_screen.y, transform.position().z};
    if (i_pCamera != nullptr)
    {
        // The camera looks along +z: the rectangle's plane lies this far in front of it.
        const float distance = transform.position().z - i_pCamera->transform().position().z;
        if (distance < 0.0f)
        {
            // o_local is not written here, so callers must check the result before reading it.
            return false;
        }
        world = i_pCamera->ScreenToWorldPoint({i_screen.x, i_screen.y, distance});
    }
    const Vector3 local = transform.InverseTransformPoint(world);
    o_local = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& i_rect, Vector2 i_screen,
                                                        const Camera* i_pCamera)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(i_rect, i_screen, i_pCamera, local))
    {
        return false;
    }
    const Vector2 size = Size(i_rect);
    // With a pivot of 0.25 and a width of 100 the rectangle runs from -25 to 75 in local x. Points
    // on an edge count as inside.
    const float left = -i_rect.pivot().x * size.x;
    const float bottom = -i_rect.pivot().y * size.y;
    return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* i_pCamera, Vector3 i_world)
{
    if (i_pCamera == nullptr)
    {
        return {i_world.x, i_world.y};
    }
    const Vector3 screen = i_pCamera->WorldToScreenPoint(i_world);
    return {screen.x, screen.y};
}

std::optional<Vector2> RectTransformUtility::ScreenCentre(const RectTransform& i_rect)
{
    const Canvas* canvas = i_rect.gameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr)
    {
        return std::nullopt;
    }
    const Vector2 size = Size(i_rect);
    // The offset from pivot to centre: a pivot of 0 and a width of 100 give 50, and a centred
    // pivot gives 0.
    const Vector3 centre{(0.5f - i_rect.pivot().x) * size.x, (0.5f - i_rect.pivot().y) * size.y, 0.0f};
    return WorldToScreenPoint(canvas->EventCamera(), i_rect.transform().TransformPoint(centre));
}

} // namespace engine
