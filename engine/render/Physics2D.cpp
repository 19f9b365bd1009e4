/*
 * Answers ray casts against box colliders and keeps the table of layer names. RaycastAll
 * normalises the direction, filters colliders by enabled state and layer mask, tests each one's
 * world box and sorts the hits; Raycast takes the first. Boxes are computed from the transform at
 * the time of the cast, so moved objects need no separate update. The layer names are one table
 * shared by the whole program, and GetMask turns them into the bits that the casts test.
 */
#include "engine/render/Physics2D.h"

#include "engine/object/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{

std::array<std::string, 32>& LayerNames()
{
    // Built on the first call and handed out by reference, so SetLayerName changes what later
    // lookups see. Slots not named here start empty.
    static std::array<std::string, 32> s_names = []
    {
        std::array<std::string, 32> names;
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        return names;
    }();
    return s_names;
}

// Distance along the ray to the box (slab test), or nothing.
bool RayHitsBox(Vector2 i_origin, Vector2 i_direction, float i_fLength, const Bounds& i_box, float& o_distance)
{
    // The ray is inside the box between enter and leave. Starting at 0 rejects boxes behind the
    // origin and gives distance 0 when the origin is inside; starting leave at the ray's length
    // rejects boxes beyond its reach.
    float enter = 0.0f;
    float leave = i_fLength;
    const float origin[2] = {i_origin.x, i_origin.y};
    const float direction[2] = {i_direction.x, i_direction.y};
    const float low[2] = {i_box.m_min.x, i_box.m_min.y};
    const float high[2] = {i_box.m_max.x, i_box.m_max.y};
    for (int axis = 0; axis < 2; ++axis)
    {
        // A ray parallel to this axis never crosses its two faces, so it only has to start between
        // them; dividing by the tiny component would be meaningless.
        if (std::fabs(direction[axis]) < std::numeric_limits<float>::epsilon())
        {
            if (origin[axis] < low[axis] || origin[axis] > high[axis])
            {
                return false;
            }
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        // A negative direction meets the high face first, so the two distances swap.
        if (t0 > t1)
        {
            std::swap(t0, t1);
        }
        // From (0, 0) along (1, 0), a box spanning x 2 to 4 and y -1 to 1 gives enter 2 and leave
        // 4. With a length of 1, leave stays 1 and the box is missed.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
        {
            return false;
        }
    }
    o_distance = enter;
    return true;
}

} // namespace

int LayerMask::NameToLayer(std::string_view i_name)
{
    const auto& names = LayerNames();
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Unnamed slots are skipped, so an empty name finds nothing. If two layers share a name,
        // the lower index wins.
        if (!names[i].empty() && names[i] == i_name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int i_layer)
{
    return i_layer >= 0 && i_layer < 32 ? LayerNames()[static_cast<std::size_t>(i_layer)] : std::string();
}

void LayerMask::SetLayerName(int i_layer, std::string i_name)
{
    if (i_layer >= 0 && i_layer < 32)
    {
        LayerNames()[static_cast<std::size_t>(i_layer)] = std::move(i_name);
    }
}

int LayerMask::GetMask(std::initializer_list<std::string_view> i_names)
{
    int mask = 0;
    for (std::string_view name : i_names)
    {
        const int layer = NameToLayer(name);
        if (layer >= 0)
        {
            // One bit per layer: with the built-in names, "Default" and "UI" give 1 | 32 = 33.
            mask |= 1 << layer;
        }
    }
    return mask;
}

Bounds BoxCollider2D::bounds() const
{
    const Vector3 position = transform().position();
    const Vector3 scale = transform().lossyScale();
    const Vector2 center{position.x + m_offset.x * scale.x, position.y + m_offset.y * scale.y};
    // A mirrored object has a negative scale; the absolute value keeps min below max, while the
    // offset keeps its sign. At x 10 with offset 1, width 1 and scale -2, the box spans 7 to 9.
    const Vector2 half{std::fabs(m_size.x * scale.x) * 0.5f, std::fabs(m_size.y * scale.y) * 0.5f};
    return {{center.x - half.x, center.y - half.y}, {center.x + half.x, center.y + half.y}};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 i_origin, Vector2 i_direction, float i_fDistance,
                                                int i_layerMask)
{
    const float length = i_direction.Magnitude();
    // A unit direction makes hit distances world units: (3, 4) becomes (0.6, 0.8). A zero
    // direction stays zero, which leaves RayHitsBox with a plain containment test.
    const Vector2 unit = length > 0.0f ? i_direction * (1.0f / length) : Vector2{};
    struct Candidate
    {
        RaycastHit2D m_hit;
        float m_fZ;
    };
    std::vector<Candidate> candidates;
    for (BoxCollider2D* collider : FindObjectsOfType<BoxCollider2D>())
    {
        const int layer = collider->gameObject().layer();
        // The range check comes before the shift, which is undefined for negative or too large
        // counts.
        if (!collider->enabled() || layer < 0 || layer > 31 || (i_layerMask & (1 << layer)) == 0)
        {
            continue;
        }
        float distance = 0.0f;
        if (!RayHitsBox(i_origin, unit, length > 0.0f ? i_fDistance : 0.0f, collider->bounds(), distance))
        {
            continue;
        }
        RaycastHit2D hit{ObjectRef<BoxCollider2D>(collider), i_origin + unit * distance, distance};
        candidates.push_back({hit, collider->transform().position().z});
    }
    // The sort must be stable: hits equal in both distance and z keep the order in which the
    // colliders were listed.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& i_a, const Candidate& i_b)
                     {
                         return i_a.m_hit.m_fDistance != i_b.m_hit.m_fDistance
                                    ? i_a.m_hit.m_fDistance < i_b.m_hit.m_fDistance
                                    : i_a.m_fZ < i_b.m_fZ;
                     });
    std::vector<RaycastHit2D> hits;
    hits.reserve(candidates.size());
    for (const Candidate& candidate : candidates)
    {
        hits.push_back(candidate.m_hit);
    }
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 i_origin, Vector2 i_direction, float i_fDistance, int i_layerMask)
{
    // Collects and sorts all hits even though only one is returned, because the nearest is known
    // only after the sort.
    std::vector<RaycastHit2D> hits = RaycastAll(i_origin, i_direction, i_fDistance, i_layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

} // namespace engine
