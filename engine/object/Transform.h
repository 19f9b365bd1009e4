#pragma once

#include "engine/object/Vector.h"

#include <cstddef>
#include <string_view>

namespace engine
{

class GameObject;

// Position, z rotation (degrees) and scale of a scene object relative to its parent. Every GameObject owns
// exactly one; the hierarchy itself (parent, ordered children) lives on the GameObject and is reachable here.
class Transform
{
public:
    explicit Transform(GameObject& i_owner) : m_owner(i_owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 i_position) { m_localPosition = i_position; }
    Vector3 position() const;
    void SetPosition(Vector3 i_position);

    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 i_scale) { m_localScale = i_scale; }
    // Product of the scales up the hierarchy.
    Vector3 lossyScale() const;

    float localEulerZ() const { return m_fLocalRotationZ; }
    void SetLocalEulerZ(float i_degrees) { m_fLocalRotationZ = i_degrees; }
    float eulerZ() const;
    void SetEulerZ(float i_degrees);

    // Local point of this transform to world space, and back.
    Vector3 TransformPoint(Vector3 i_local) const;
    Vector3 InverseTransformPoint(Vector3 i_world) const;

    // Hierarchy shortcuts onto the owning GameObject.
    Transform* parent() const;
    void SetParent(Transform* i_pParent, bool i_bWorldPositionStays = true);
    std::size_t childCount() const;
    Transform* GetChild(std::size_t i_index) const;
    // A child by name; "a/b" walks down a path.
    Transform* Find(std::string_view i_path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i_index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

private:
    GameObject& m_owner;
    Vector3 m_localPosition;
    Vector3 m_localScale = Vector3::One();
    float m_fLocalRotationZ = 0.0f;
};

} // namespace engine
