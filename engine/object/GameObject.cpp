/*
 * Keeps the hierarchy, active state and component list of scene objects, and hands the current
 * Engine the work on its own lists. Creating, re-parenting, activating and adding components go
 * through Engine::Require, which aborts without an engine; look-ups, root ordering and destruction
 * go through Engine::Current and then yield an empty result or do nothing. For activation and
 * added components the object's own fields are set first and the engine is told afterwards, so it
 * works from the new state.
 */
#include "engine/object/GameObject.h"

#include "engine/object/Engine.h"
#include "engine/object/Private/Log.h"

namespace engine
{

namespace detail
{

void ComponentAdded(Component& i_component)
{
    Engine::Require().OnComponentAdded(i_component);
}

const std::vector<std::unique_ptr<GameObject>>& AllGameObjects()
{
    // The shared empty list lets callers loop without testing for an engine. With an engine, the
    // result is a reference to its live list, not a snapshot.
    static const std::vector<std::unique_ptr<GameObject>> s_none;
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->gameObjects() : s_none;
}

const std::vector<TypedComponent>& ComponentsOfType(const void* i_key, TypeCast i_cast)
{
    static const std::vector<TypedComponent> s_none;
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->ComponentsOfType(i_key, i_cast) : s_none;
}

} // namespace detail

GameObject::GameObject(std::string i_name) : m_sName(std::move(i_name)), m_transform(*this) {}

// Frees the owned components with the object. Children are held as plain pointers, so they are not
// freed here.
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string i_name)
{
    return Engine::Require().CreateGameObject(std::move(i_name), nullptr);
}

GameObject& GameObject::Create(std::string i_name, GameObject* i_pParent)
{
    return Engine::Require().CreateGameObject(std::move(i_name), i_pParent);
}

GameObject* GameObject::Find(std::string_view i_name)
{
    for (const auto& object : detail::AllGameObjects())
    {
        if (object->m_bActiveInHierarchy && !object->m_bDestroyPending && object->m_sName == i_name)
        {
            return object.get();
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool i_bActive)
{
    if (m_bActiveSelf == i_bActive || m_bDead)
    {
        return;
    }
    m_bActiveSelf = i_bActive;
    Engine::Require().OnActiveChanged(*this);
}

// Walks the subtree parent first and appends each object whose effective state flipped; no hook
// runs during the walk. A child whose own flag is off stays inactive under an active parent and is
// not reported.
void GameObject::RefreshActiveInHierarchy(bool i_bParentActive, std::vector<GameObject*>& o_changed)
{
    const bool active = i_bParentActive && m_bActiveSelf;
    if (active != m_bActiveInHierarchy)
    {
        m_bActiveInHierarchy = active;
        for (const auto& component : m_components)
        {
            // Each component carries a copy of this flag, so it must change together with the
            // object's.
            component->m_frame.m_bObjectActive = active;
        }
        o_changed.push_back(this);
    }
    for (GameObject* child : m_children)
    {
        child->RefreshActiveInHierarchy(active, o_changed);
    }
}

Scene GameObject::scene() const
{
    return Scene(m_iScene);
}

void GameObject::SetParent(GameObject* i_pParent, bool i_bWorldPositionStays)
{
    if (i_pParent == m_pParent || m_bDead)
    {
        return;
    }
    // Walking up from the new parent finds a cycle before anything is changed; a null parent skips
    // the loop.
    for (const GameObject* ancestor = i_pParent; ancestor != nullptr; ancestor = ancestor->m_pParent)
    {
        if (ancestor == this)
        {
            detail::LogError("Cannot make " + m_sName + " a child of itself or of its own descendant.");
            return;
        }
    }
    // World values depend on the parent chain, so they must be read before Reparent changes it.
    const Vector3 worldPosition = m_transform.position();
    const float worldRotation = m_transform.eulerZ();
    const Vector3 worldScale = m_transform.lossyScale();
    Engine::Require().Reparent(*this, i_pParent);
    if (i_bWorldPositionStays)
    {
        m_transform.SetEulerZ(worldRotation);
        Vector3 parentScale = m_pParent != nullptr ? m_pParent->m_transform.lossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent scale is 0, the world value is used as it is.
        auto divide = [](float i_value, float i_by) { return i_by != 0.0f ? i_value / i_by : i_value; };
        m_transform.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                   divide(worldScale.z, parentScale.z)});
        m_transform.SetPosition(worldPosition);
    }
}

GameObject* GameObject::GetChild(std::size_t i_index) const
{
    return i_index < m_children.size() ? m_children[i_index] : nullptr;
}

// For "a/b" the first pass takes "a" and leaves "b", which the second pass seeks among the
// children of "a". The first live child with a matching name is followed without backtracking, so
// a second "a" is not tried. An empty path gives null.
GameObject* GameObject::FindChild(std::string_view i_path) const
{
    const GameObject* current = this;
    while (!i_path.empty() && current != nullptr)
    {
        const std::size_t slash = i_path.find('/');
        const std::string_view part = i_path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* child : current->m_children)
        {
            if (!child->m_bDead && child->m_sName == part)
            {
                next = child;
                break;
            }
        }
        current = next;
        i_path = slash == std::string_view::npos ? std::string_view{} : i_path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

int GameObject::GetSiblingIndex() const
{
    if (m_pParent == nullptr)
    {
        const Engine* engine = Engine::Current();
        const Engine::SceneRecord* record = engine != nullptr ? engine->FindScene(m_iScene) : nullptr;
        if (record != nullptr)
        {
            for (std::size_t i = 0; i < record->m_roots.size(); ++i)
            {
                if (record->m_roots[i] == this)
                {
                    return static_cast<int>(i);
                }
            }
        }
        // Also the answer when no engine or scene record is found, so 0 does not prove that the
        // object is first.
        return 0;
    }
    for (std::size_t i = 0; i < m_pParent->m_children.size(); ++i)
    {
        if (m_pParent->m_children[i] == this)
        {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void GameObject::SetSiblingIndex(int i_index)
{
    std::vector<GameObject*>* siblings = nullptr;
    if (m_pParent != nullptr)
    {
        siblings = &m_pParent->m_children;
    }
    else if (Engine* engine = Engine::Current())
    {
        if (const Engine::SceneRecord* record = engine->FindScene(m_iScene))
        {
            siblings = &const_cast<Engine::SceneRecord*>(record)->m_roots;
        }
    }
    if (siblings == nullptr)
    {
        return;
    }
    // Removal comes first, so the index counts the remaining siblings: moving A to 1 in A, B, C
    // leaves B, C and gives B, A, C. Negative or too large values append.
    std::erase(*siblings, this);
    const auto size = static_cast<int>(siblings->size());
    const int index = (i_index < 0 || i_index > size) ? size : i_index;
    siblings->insert(siblings->begin() + index, this);
}

// Dead components are not filtered out here, unlike in GetComponent.
Component* GameObject::GetComponentAt(std::size_t i_index) const
{
    return i_index < m_components.size() ? m_components[i_index].get() : nullptr;
}

Component& GameObject::AddClonedComponent(std::unique_ptr<Component> i_component)
{
    // The reference outlives the move, since only ownership of the heap object passes to the list.
    Component& ref = *i_component;
    Attach(std::move(i_component));
    detail::ComponentAdded(ref);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> i_component)
{
    i_component->m_pGameObject = this;
    i_component->m_frame.m_bObjectActive = m_bActiveInHierarchy;
    // A component added to an object already awaiting destruction takes on the same pending state.
    if (m_bDestroyPending)
    {
        i_component->m_frame.m_bDestroyPending = true;
    }
    m_components.push_back(std::move(i_component));
    // GetComponent also caches "none found", which would hide the new component if kept.
    ForgetLookups();
}

void Destroy(Object* i_pObject)
{
    Engine* engine = Engine::Current();
    if (i_pObject != nullptr && engine != nullptr)
    {
        engine->MarkDestroy(*i_pObject);
    }
}

void Destroy(Object* i_pObject, float i_fDelaySeconds)
{
    Engine* engine = Engine::Current();
    if (i_pObject != nullptr && engine != nullptr)
    {
        engine->MarkDestroy(*i_pObject, i_fDelaySeconds);
    }
}

void DontDestroyOnLoad(GameObject& i_object)
{
    if (Engine* engine = Engine::Current())
    {
        engine->MoveToDontDestroyOnLoad(i_object);
    }
}

} // namespace engine
