#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"

#include <functional>
#include <string>
#include <utility>

namespace engine
{

// A prefab made by a builder: Instantiate creates a root object named "<name>(Clone)" and hands it to the
// builder, which adds children and components and sets their values; Awake and OnEnable run after it returns.
class Prefab
{
public:
    using Builder = std::function<void(GameObject& io_root)>;

    Prefab() = default;
    Prefab(std::string i_name, Builder i_builder) : m_sName(std::move(i_name)), m_builder(std::move(i_builder)) {}

    const std::string& name() const { return m_sName; }
    bool IsValid() const { return static_cast<bool>(m_builder); }
    const Builder& builder() const { return m_builder; }

private:
    std::string m_sName;
    Builder m_builder;
};

// A new instance of the prefab under the parent (null: a root of the active scene). Null for an empty prefab.
ObjectRef<GameObject> InstantiateObject(const Prefab& i_prefab, GameObject* i_pParent = nullptr);
// A deep copy of a template object: name + "(Clone)", tag, layer, active flag, transform, children, and every
// component that can clone itself (references held by the copies still name the template's objects).
ObjectRef<GameObject> InstantiateObject(const GameObject& i_template, GameObject* i_pParent = nullptr);

namespace detail
{
template <class T>
ObjectRef<T> FirstOn(const ObjectRef<GameObject>& i_root)
{
    if constexpr (std::is_same_v<T, GameObject>)
    {
        return i_root;
    }
    else
    {
        return ObjectRef<T>(i_root ? i_root->template GetComponent<T>() : nullptr);
    }
}
} // namespace detail

// Typed forms: the first T on the new root (null when it has none).
template <class T = GameObject>
ObjectRef<T> Instantiate(const Prefab& i_prefab, GameObject* i_pParent = nullptr)
{
    return detail::FirstOn<T>(InstantiateObject(i_prefab, i_pParent));
}

template <class T = GameObject>
ObjectRef<T> Instantiate(const GameObject& i_template, GameObject* i_pParent = nullptr)
{
    return detail::FirstOn<T>(InstantiateObject(i_template, i_pParent));
}

// Clones the component's object and answers the matching component of the clone.
template <class T>
requires std::is_base_of_v<Component, T> ObjectRef<T> Instantiate(const T& i_template, GameObject* i_pParent = nullptr)
{
    const GameObject& source = i_template.gameObject();
    std::size_t index = 0;
    while (index < source.componentCount() && source.GetComponentAt(index) != &i_template)
    {
        ++index;
    }
    ObjectRef<GameObject> root = InstantiateObject(source, i_pParent);
    if (!root)
    {
        return {};
    }
    // Components that cannot clone themselves are skipped, so look the type up rather than trust the index.
    Component* same = root->GetComponentAt(index);
    if (auto* typed = dynamic_cast<T*>(same))
    {
        return ObjectRef<T>(typed);
    }
    return ObjectRef<T>(root->template GetComponent<T>());
}

} // namespace engine
