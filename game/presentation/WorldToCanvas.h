#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/object/Vector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// Turns a world position on the board into a position on the HUD canvas (the world position of the canvas
// point under the board point's screen point).
class WorldToCanvas : public engine::Component
{
    ENGINE_COMPONENT(WorldToCanvas, "WorldToCanvas")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static WorldToCanvas* Instance() { return engine::Published<WorldToCanvas>(); }

    // Set on the scene.
    engine::ObjectRef<engine::Canvas> TargetCanvas;
    engine::ObjectRef<engine::RectTransform> CanvasRect;
    engine::ObjectRef<engine::Camera> TargetCamera;

    engine::Vector2 WorldToCanvasPosition(engine::Vector3 i_world) const;

protected:
    void Awake() override { m_publication = engine::Publish<WorldToCanvas>(this); }
    void OnDestroy() override { m_publication.Reset(); }

private:
    engine::ServiceToken m_publication;
};
