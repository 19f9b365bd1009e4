#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// The 32 object layers by name. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are
// built in; scenes name the others (e.g. 8 "Element", 9 "Tile").
class LayerMask
{
public:
    static constexpr int kAllLayers = ~0;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view i_name);
    static std::string LayerToName(int i_layer);
    static void SetLayerName(int i_layer, std::string i_name);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> i_names);
};

// Axis-aligned world-space box.
struct Bounds
{
    Vector2 m_min;
    Vector2 m_max;

    Vector2 center() const { return {(m_min.x + m_max.x) * 0.5f, (m_min.y + m_max.y) * 0.5f}; }
    Vector2 size() const { return {m_max.x - m_min.x, m_max.y - m_min.y}; }
    bool Contains(Vector2 i_point) const
    {
        return i_point.x >= m_min.x && i_point.x <= m_max.x && i_point.y >= m_min.y && i_point.y <= m_max.y;
    }
};

// A 2D box collider on its object's layer, sized in local units around the object's position (scale applies,
// rotation does not).
class BoxCollider2D : public Component
{
    ENGINE_COMPONENT(BoxCollider2D, "Engine.BoxCollider2D")

public:
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 i_size) { m_size = i_size; }
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 i_offset) { m_offset = i_offset; }
    Bounds bounds() const;
    bool OverlapPoint(Vector2 i_point) const { return bounds().Contains(i_point); }

private:
    Vector2 m_size{1.0f, 1.0f};
    Vector2 m_offset;
};

struct RaycastHit2D
{
    ObjectRef<BoxCollider2D> m_collider;
    Vector2 m_point;
    float m_fDistance = 0.0f;

    explicit operator bool() const { return static_cast<bool>(m_collider); }
};

// Ray casts against the enabled colliders of active objects on the masked layers.
class Physics2D
{
public:
    // Every collider the ray meets within the distance, nearest first; equal distances nearest in z first, then
    // in creation order. A zero direction casts at the origin point only.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 i_origin, Vector2 i_direction, float i_fDistance,
                                                int i_layerMask = LayerMask::kAllLayers);
    // The first of RaycastAll, or an empty hit.
    static RaycastHit2D Raycast(Vector2 i_origin, Vector2 i_direction, float i_fDistance,
                                int i_layerMask = LayerMask::kAllLayers);
};

} // namespace engine
