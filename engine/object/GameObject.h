#pragma once

#include "engine/object/Component.h"
#include "engine/object/ComponentTypeIndex.h"
#include "engine/object/Object.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

// A scene object: name, tag, layer, active flag, transform, parent, ordered children and owned components.
// Created by GameObject::Create, a scene builder or Instantiate; owned by the engine; destroyed by Destroy at
// the end of the frame. Hold ObjectRef<GameObject>, never the pointer, across frames.
class GameObject final : public Object
{
public:
    ~GameObject() override;

    // A new active object in the scene being built, else in the active scene; or as the last child of a parent.
    static GameObject& Create(std::string i_name);
    static GameObject& Create(std::string i_name, GameObject* i_pParent);
    // The first active object with this name, in creation order.
    static GameObject* Find(std::string_view i_name);

    const std::string& name() const { return m_sName; }
    void SetName(std::string i_name) { m_sName = std::move(i_name); }
    const std::string& tag() const { return m_sTag; }
    void SetTag(std::string i_tag) { m_sTag = std::move(i_tag); }
    bool CompareTag(std::string_view i_tag) const { return m_sTag == i_tag; }
    int layer() const { return m_iLayer; }
    void SetLayer(int i_layer) { m_iLayer = i_layer; }

    bool activeSelf() const { return m_bActiveSelf; }
    bool activeInHierarchy() const { return m_bActiveInHierarchy; }
    // Delivers Awake/OnEnable or OnDisable to the components whose hierarchy state changes; deactivation stops
    // their routines.
    void SetActive(bool i_bActive);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene scene() const;

    GameObject* parent() const { return m_pParent; }
    // Re-parents as the last child (null: a root of its scene). With world position kept, the local values
    // are recomputed so that the world position stays.
    void SetParent(GameObject* i_pParent, bool i_bWorldPositionStays = true);
    std::size_t childCount() const { return m_children.size(); }
    GameObject* GetChild(std::size_t i_index) const;
    // A direct child by name; "a/b" walks down a path.
    GameObject* FindChild(std::string_view i_path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i_index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Adds a component; for an active object outside a scene build its Awake and OnEnable run before this
    // returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... i_args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool i_bIncludeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool i_bIncludeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    // Attaches a component made elsewhere (a clone); runs Awake/OnEnable as AddComponent does.
    Component& AddClonedComponent(std::unique_ptr<Component> i_component);
    std::size_t componentCount() const { return m_components.size(); }
    Component* GetComponentAt(std::size_t i_index) const;

    bool IsDestroyPending() const { return m_bDestroyPending; }

private:
    friend class Engine;
    friend class ComponentTypeIndex;
    explicit GameObject(std::string i_name);

    void Attach(std::unique_ptr<Component> i_component);
    // The components changed: what GetComponent answered may no longer hold.
    void ForgetLookups() { m_lookups.clear(); }
    void RefreshActiveInHierarchy(bool i_bParentActive, std::vector<GameObject*>& o_changed);
    template <class T>
    void CollectInChildren(bool i_bIncludeInactive, std::vector<T*>& o_found, bool i_bFirstOnly) const;

    std::string m_sName;
    std::string m_sTag = "Untagged";
    int m_iLayer = 0;
    bool m_bActiveSelf = true;
    bool m_bActiveInHierarchy = true;
    bool m_bDestroyPending = false;
    bool m_bDying = false;
    bool m_bDead = false;
    int m_iScene = 0;
    Transform m_transform;
    GameObject* m_pParent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    // Rank among the engine's objects by creation (ComponentTypeIndex keeps its lists in this order).
    std::uint64_t m_iCreationOrder = 0;
    // GetComponent's answers by type key (null for none) since the components last changed.
    mutable std::vector<std::pair<const void*, void*>> m_lookups;
};

// Destroys an object or component at the end of the current frame (and a GameObject's whole hierarchy).
void Destroy(Object* i_pObject);
inline void Destroy(Object& i_object)
{
    Destroy(&i_object);
}
template <class T>
void Destroy(const ObjectRef<T>& i_ref)
{
    Destroy(static_cast<Object*>(i_ref.Get()));
}
// Destroys it once this many seconds of game time have passed.
void Destroy(Object* i_pObject, float i_fDelaySeconds);
template <class T>
void Destroy(const ObjectRef<T>& i_ref, float i_fDelaySeconds)
{
    Destroy(static_cast<Object*>(i_ref.Get()), i_fDelaySeconds);
}
// Moves a root object (the root of the given object) out of its scene so that scene loads keep it.
void DontDestroyOnLoad(GameObject& i_object);

// The first component of type T on an active object, in creation order of the objects.
template <class T>
T* FindObjectOfType(bool i_bIncludeInactive = false);
// Every component of type T, inactive ones too when asked, in creation order of the objects.
template <class T>
std::vector<T*> FindObjectsOfType(bool i_bIncludeInactive = false);

// ---- implementation ----

namespace detail
{
// Registers a just-attached component with the engine and runs Awake/OnEnable as the state allows.
void ComponentAdded(Component& i_component);
// Every live GameObject in creation order.
const std::vector<std::unique_ptr<GameObject>>& AllGameObjects();

// An address unique to the type, naming it in look-ups.
template <class T>
inline constexpr char kTypeKey = 0;
template <class T>
void* CastTo(Component& i_component)
{
    return dynamic_cast<T*>(&i_component);
}
// The current engine's components of the type (none without an engine), ComponentTypeIndex's list.
const std::vector<TypedComponent>& ComponentsOfType(const void* i_key, TypeCast i_cast);
template <class T>
const std::vector<TypedComponent>& ComponentsOfType()
{
    return ComponentsOfType(&kTypeKey<T>, &CastTo<T>);
}
} // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... i_args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs T derived from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(i_args)...);
    T& ref = *component;
    Attach(std::move(component));
    detail::ComponentAdded(ref);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const
{
    const void* key = &detail::kTypeKey<T>;
    for (const auto& [lookedUp, typed] : m_lookups)
    {
        if (lookedUp == key)
        {
            return static_cast<T*>(typed);
        }
    }
    T* found = nullptr;
    for (const auto& component : m_components)
    {
        if (component->m_bDead)
        {
            continue;
        }
        if (auto* typed = dynamic_cast<T*>(component.get()))
        {
            found = typed;
            break;
        }
    }
    m_lookups.emplace_back(key, found);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : m_components)
    {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->m_bDead)
        {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
void GameObject::CollectInChildren(bool i_bIncludeInactive, std::vector<T*>& o_found, bool i_bFirstOnly) const
{
    if (!i_bIncludeInactive && !m_bActiveInHierarchy)
    {
        return;
    }
    for (const auto& component : m_components)
    {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->m_bDead)
        {
            o_found.push_back(typed);
            if (i_bFirstOnly)
            {
                return;
            }
        }
    }
    for (const GameObject* child : m_children)
    {
        child->CollectInChildren(i_bIncludeInactive, o_found, i_bFirstOnly);
        if (i_bFirstOnly && !o_found.empty())
        {
            return;
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool i_bIncludeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(i_bIncludeInactive, found, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool i_bIncludeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(i_bIncludeInactive, found, false);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* object = this; object != nullptr; object = object->m_pParent)
    {
        if (T* found = object->GetComponent<T>())
        {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return m_pGameObject->GetComponent<T>();
}

template <class T>
T* FindObjectOfType(bool i_bIncludeInactive)
{
    for (const TypedComponent& found : detail::ComponentsOfType<T>())
    {
        if (ComponentTypeIndex::IsFindable(*found.m_pComponent, i_bIncludeInactive))
        {
            return static_cast<T*>(found.m_pTyped);
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool i_bIncludeInactive)
{
    std::vector<T*> found;
    for (const TypedComponent& component : detail::ComponentsOfType<T>())
    {
        if (ComponentTypeIndex::IsFindable(*component.m_pComponent, i_bIncludeInactive))
        {
            found.push_back(static_cast<T*>(component.m_pTyped));
        }
    }
    return found;
}

} // namespace engine
