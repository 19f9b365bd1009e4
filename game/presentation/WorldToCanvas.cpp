/*
 * Projects the world point to the screen, then onto the canvas rectangle, and returns that point's
 * world position; without a canvas or rectangle the screen point is returned.
 */
#include "game/presentation/WorldToCanvas.h"

#include "engine/object/GameObject.h"

engine::Vector2 WorldToCanvas::WorldToCanvasPosition(engine::Vector3 i_world) const
{
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(TargetCamera.Get(), i_world);
    if (!CanvasRect || !TargetCanvas)
    {
        return screen;
    }
    // An overlay canvas is laid out directly in screen space, so its conversion takes no camera.
    const bool overlay = TargetCanvas->renderMode() == engine::Canvas::ERenderMode::ScreenSpaceOverlay;
    engine::Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*CanvasRect, screen,
                                                                     overlay ? nullptr : TargetCamera.Get(), local);
    return TargetCanvas->transform().TransformPoint({local.x, local.y, 0.0f}).XY();
}
