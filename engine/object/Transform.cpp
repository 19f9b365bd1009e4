/*
 * Converts positions, scale and z rotation between a transform's parent space and world space.
 * Only local values are stored; each world value is worked out on demand by recursing through the
 * owners' parents until one has none, so moving a parent needs no update of its children. The
 * world setters go the other way and store what is left after the parent's share is removed. The
 * hierarchy calls at the end forward to the owning GameObject and turn its objects back into
 * transforms, with null passed through.
 */
#include "engine/object/Transform.h"

#include "engine/object/GameObject.h"

#include <cmath>
#include <numbers>

namespace engine
{

namespace
{

Vector3 Rotate(Vector3 i_v, float i_degrees)
{
    if (i_degrees == 0.0f)
    {
        return i_v;
    }
    // Positive angles turn counter-clockwise in the xy plane and z is kept: (2, 0) at 90 degrees
    // becomes (0, 2).
    const double radians = static_cast<double>(i_degrees) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    return {i_v.x * c - i_v.y * s, i_v.x * s + i_v.y * c, i_v.z};
}

const Transform* ParentOf(const Transform& i_transform)
{
    const GameObject* parent = i_transform.gameObject().parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

} // namespace

Vector3 Transform::position() const
{
    const Transform* parent = ParentOf(*this);
    return parent != nullptr ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 i_position)
{
    const Transform* parent = ParentOf(*this);
    // The parent's inverse is used, not this transform's own, because the local position is
    // measured in the parent's space.
    m_localPosition = parent != nullptr ? parent->InverseTransformPoint(i_position) : i_position;
}

Vector3 Transform::lossyScale() const
{
    const Transform* parent = ParentOf(*this);
    if (parent == nullptr)
    {
        return m_localScale;
    }
    const Vector3 p = parent->lossyScale();
    // Multiplied per axis without regard to rotation: a parent at (2, 1, 1) and a local (3, 3, 1)
    // give (6, 3, 1).
    return {p.x * m_localScale.x, p.y * m_localScale.y, p.z * m_localScale.z};
}

float Transform::eulerZ() const
{
    const Transform* parent = ParentOf(*this);
    // The sum is not wrapped to 360: 270 under a parent at 180 reads 450.
    return parent != nullptr ? parent->eulerZ() + m_fLocalRotationZ : m_fLocalRotationZ;
}

void Transform::SetEulerZ(float i_degrees)
{
    const Transform* parent = ParentOf(*this);
    m_fLocalRotationZ = parent != nullptr ? i_degrees - parent->eulerZ() : i_degrees;
}

Vector3 Transform::TransformPoint(Vector3 i_local) const
{
    // The order is scale, rotate, translate. With scale 2, rotation 90 and position (5, 0), the
    // local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    const Vector3 scaled{i_local.x * m_localScale.x, i_local.y * m_localScale.y, i_local.z * m_localScale.z};
    const Vector3 inParent = Rotate(scaled, m_fLocalRotationZ) + m_localPosition;
    const Transform* parent = ParentOf(*this);
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 i_world) const
{
    const Transform* parent = ParentOf(*this);
    // Undoes TransformPoint in reverse, so the outermost ancestor is removed first and this
    // transform's own scale last.
    const Vector3 inParent = parent != nullptr ? parent->InverseTransformPoint(i_world) : i_world;
    const Vector3 unrotated = Rotate(inParent - m_localPosition, -m_fLocalRotationZ);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN.
    auto divide = [](float i_value, float i_by) { return i_by != 0.0f ? i_value / i_by : 0.0f; };
    return {divide(unrotated.x, m_localScale.x), divide(unrotated.y, m_localScale.y),
            divide(unrotated.z, m_localScale.z)};
}

Transform* Transform::parent() const
{
    GameObject* parent = m_owner.parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

void Transform::SetParent(Transform* i_pParent, bool i_bWorldPositionStays)
{
    m_owner.SetParent(i_pParent != nullptr ? &i_pParent->gameObject() : nullptr, i_bWorldPositionStays);
}

std::size_t Transform::childCount() const
{
    return m_owner.childCount();
}

Transform* Transform::GetChild(std::size_t i_index) const
{
    GameObject* child = m_owner.GetChild(i_index);
    return child != nullptr ? &child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view i_path) const
{
    GameObject* found = m_owner.FindChild(i_path);
    return found != nullptr ? &found->transform() : nullptr;
}

int Transform::GetSiblingIndex() const
{
    return m_owner.GetSiblingIndex();
}
void Transform::SetSiblingIndex(int i_index)
{
    m_owner.SetSiblingIndex(i_index);
}
void Transform::SetAsFirstSibling()
{
    m_owner.SetAsFirstSibling();
}
void Transform::SetAsLastSibling()
{
    m_owner.SetAsLastSibling();
}

} // namespace engine
