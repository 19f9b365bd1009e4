/*
 * Makes new objects either by running a prefab's builder on a fresh root or by copying a template
 * object and its children recursively. Both ways create the root and fill it between
 * BeginLoadScope and EndLoadScope, then answer a handle-based reference to it.
 */
#include "engine/object/Prefab.h"

#include "engine/log/GuardedCall.h"
#include "engine/object/Engine.h"
#include "engine/object/Private/Log.h"

namespace engine
{

namespace
{

constexpr const char* kCloneSuffix = "(Clone)";

void CopyInto(const GameObject& i_source, GameObject& io_copy)
{
    io_copy.SetTag(i_source.tag());
    io_copy.SetLayer(i_source.layer());
    const Transform& from = i_source.transform();
    Transform& to = io_copy.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalScale(from.localScale());
    to.SetLocalEulerZ(from.localEulerZ());
    // Each component skipped below moves the later ones down a place in the copy, so an index in
    // the template need not name the same component in the clone.
    for (std::size_t i = 0; i < i_source.componentCount(); ++i)
    {
        const Component* component = i_source.GetComponentAt(i);
        if (component == nullptr || component->IsDestroyPendingOrDead())
        {
            continue;
        }
        std::unique_ptr<Component> clone = component->CloneComponent();
        if (!clone)
        {
            detail::LogWarning("Component " + std::string(component->FullTypeName()) + " on " + i_source.name() +
                               " cannot be cloned; the copy goes without it.");
            continue;
        }
        io_copy.AddClonedComponent(std::move(clone));
    }
    for (std::size_t i = 0; i < i_source.childCount(); ++i)
    {
        const GameObject& child = *i_source.GetChild(i);
        // Children keep their plain names and only the root gets the suffix: a template "Gun" with
        // a child "Barrel" becomes "Gun(Clone)" with a child "Barrel".
        GameObject& childCopy = GameObject::Create(child.name(), &io_copy);
        CopyInto(child, childCopy);
        // The active flag is set once the child's own components and children are in place, as is
        // done for the root.
        childCopy.SetActive(child.activeSelf());
    }
}

} // namespace

ObjectRef<GameObject> InstantiateObject(const Prefab& i_prefab, GameObject* i_pParent)
{
    Engine* engine = Engine::Current();
    if (engine == nullptr || !i_prefab.IsValid())
    {
        detail::LogError("The prefab you want to instantiate is null.");
        return {};
    }
    engine->BeginLoadScope();
    GameObject& root = GameObject::Create(i_prefab.name() + kCloneSuffix, i_pParent);
    // Taken before the builder runs, so the result reads null if the builder destroys the root.
    const ObjectRef<GameObject> ref(root);
    GuardedCall([&] { return "prefab builder " + i_prefab.name(); }, [&] { i_prefab.builder()(root); });
    engine->EndLoadScope();
    return ref;
}

ObjectRef<GameObject> InstantiateObject(const GameObject& i_template, GameObject* i_pParent)
{
    Engine* engine = Engine::Current();
    if (engine == nullptr)
    {
        return {};
    }
    engine->BeginLoadScope();
    GameObject& root = GameObject::Create(i_template.name() + kCloneSuffix, i_pParent);
    const ObjectRef<GameObject> ref(root);
    CopyInto(i_template, root);
    root.SetActive(i_template.activeSelf());
    engine->EndLoadScope();
    return ref;
}

} // namespace engine
