/*
 * Finds the main camera and maps between screen pixels and world units for an orthographic view.
 * Both mappings start from the object's world position and the pixel size, and they use neither
 * its rotation nor its scale.
 */
#include "engine/render/Camera.h"

#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"

namespace engine
{

Camera* Camera::main()
{
    // The engine keeps its cameras: a walk over those, without a copy.
    for (const TypedComponent& found : detail::ComponentsOfType<Camera>())
    {
        auto* camera = static_cast<Camera*>(found.m_pTyped);
        if (ComponentTypeIndex::IsFindable(*found.m_pComponent, false) && camera->enabled() &&
            camera->gameObject().CompareTag("MainCamera"))
        {
            return camera;
        }
    }
    return nullptr;
}

int Camera::pixelWidth() const
{
    // Width and height fall back to the screen separately, so SetPixelSize(0, 0) returns both to
    // it.
    return m_iPixelWidth > 0 ? m_iPixelWidth : Screen::Width();
}

int Camera::pixelHeight() const
{
    return m_iPixelHeight > 0 ? m_iPixelHeight : Screen::Height();
}

void Camera::SetPixelSize(int i_width, int i_height)
{
    m_iPixelWidth = i_width;
    m_iPixelHeight = i_height;
}

float Camera::aspect() const
{
    const int height = pixelHeight();
    // A view without height reports a square aspect instead of dividing by zero.
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 i_screen) const
{
    const Vector3 eye = transform().position();
    const float height = static_cast<float>(pixelHeight());
    // With size 5 and height 1000, a pixel is 0.01 units, so 100 pixels right of the centre is 1
    // unit right of the eye. Zero height maps each pixel onto the eye's x and y.
    const float unitsPerPixel = height > 0.0f ? 2.0f * m_fOrthographicSize / height : 0.0f;
    const float x = eye.x + (i_screen.x - static_cast<float>(pixelWidth()) * 0.5f) * unitsPerPixel;
    const float y = eye.y + (i_screen.y - height * 0.5f) * unitsPerPixel;
    return {x, y, eye.z + i_screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 i_world) const
{
    const Vector3 eye = transform().position();
    // The reciprocal of the scale in ScreenToWorldPoint: the same view gives 100 pixels per unit.
    const float pixelsPerUnit =
        m_fOrthographicSize > 0.0f ? static_cast<float>(pixelHeight()) / (2.0f * m_fOrthographicSize) : 0.0f;
    const float x = (i_world.x - eye.x) * pixelsPerUnit + static_cast<float>(pixelWidth()) * 0.5f;
    const float y = (i_world.y - eye.y) * pixelsPerUnit + static_cast<float>(pixelHeight()) * 0.5f;
    return {x, y, i_world.z - eye.z};
}

} // namespace engine
