#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"
#include "engine/render/Camera.h"

#include <optional>

namespace engine
{

class RectTransform;

// The root of a UI tree. A screen-overlay canvas covers the screen: its object sits at the screen's
// centre with scale 1 and its rectangle is the screen's size, so its world units are screen pixels. A
// camera canvas is placed by the scene and seen through its camera (the main camera when none is set).
class Canvas : public Component
{
    ENGINE_COMPONENT(Canvas, "Engine.UI.Canvas")

public:
    enum class ERenderMode
    {
        ScreenSpaceOverlay,
        ScreenSpaceCamera,
    };

    ERenderMode renderMode() const { return m_eRenderMode; }
    void SetRenderMode(ERenderMode i_eMode) { m_eRenderMode = i_eMode; }
    Camera* worldCamera() const { return m_worldCamera.Get(); }
    void SetWorldCamera(Camera* i_pCamera) { m_worldCamera = i_pCamera; }
    // The camera that sees this canvas: none for an overlay.
    const Camera* EventCamera() const;

protected:
    void Awake() override { FitScreen(); }
    void LateUpdate() override { FitScreen(); }

private:
    void FitScreen();

    ERenderMode m_eRenderMode = ERenderMode::ScreenSpaceOverlay;
    ObjectRef<Camera> m_worldCamera;
};

// Screen and size questions about UI rectangles; screen points are pixels from the bottom-left.
class RectTransformUtility
{
public:
    // The laid-out size: the anchored span of the parent's rectangle plus sizeDelta (sizeDelta alone without
    // a parent rectangle).
    static Vector2 Size(const RectTransform& i_rect);
    // The screen point as a point in the rectangle's local space (pivot at the origin), seen through the
    // camera; a null camera means a screen-overlay canvas. False when the camera cannot see the rectangle.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& i_rect, Vector2 i_screen,
                                                   const Camera* i_pCamera, Vector2& o_local);
    static bool RectangleContainsScreenPoint(const RectTransform& i_rect, Vector2 i_screen, const Camera* i_pCamera);
    // Where a world point shows on screen through the camera; a null camera gives its x and y.
    static Vector2 WorldToScreenPoint(const Camera* i_pCamera, Vector3 i_world);
    // The screen point at the rectangle's centre, seen through its canvas; none outside a canvas.
    static std::optional<Vector2> ScreenCentre(const RectTransform& i_rect);
};

} // namespace engine
