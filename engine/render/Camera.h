#pragma once

#include "engine/object/Component.h"
#include "engine/object/Vector.h"

#include <array>

namespace engine
{

// An orthographic camera looking along +z at its object's position. The view is 2 x orthographicSize world
// units high and as wide as the screen's aspect allows; screen points are pixels from the bottom-left.
class Camera : public Component
{
    ENGINE_COMPONENT(Camera, "Engine.Camera")

public:
    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    float orthographicSize() const { return m_fOrthographicSize; }
    void SetOrthographicSize(float i_fSize) { m_fOrthographicSize = i_fSize; }
    bool orthographic() const { return true; }
    // Pixel size of the view: the screen's unless set.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetPixelSize(int i_width, int i_height);
    float aspect() const;

    // The screen point's z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 i_screen) const;
    Vector3 WorldToScreenPoint(Vector3 i_world) const;
    Vector3 forward() const { return {0.0f, 0.0f, 1.0f}; }

    // Per-layer far distances, recorded for a renderer (0 = the far plane); all 0 until set.
    static constexpr int kLayerCount = 32;
    using LayerDistances = std::array<float, kLayerCount>;
    const LayerDistances& layerCullDistances() const { return m_layerCullDistances; }
    void SetLayerCullDistances(const LayerDistances& i_distances) { m_layerCullDistances = i_distances; }

private:
    float m_fOrthographicSize = 5.0f;
    int m_iPixelWidth = 0;
    int m_iPixelHeight = 0;
    LayerDistances m_layerCullDistances{};
};

} // namespace engine
