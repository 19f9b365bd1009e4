#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine
{

class Component;
class DeadComponents;
class GameObject;

// A component found by type: the component, and the same object as the type looked for.
struct TypedComponent
{
    Component* m_pComponent;
    void* m_pTyped;
};
// The component as the type looked for, or null.
using TypeCast = void* (*)(Component&);

// The live components of every type looked up by type, each list in object creation order and then the
// object's own order, kept as components come and go: a look-up walks its type's list instead of testing every
// component of every object. A type's list is made at its first look-up. Which lists a component belongs to is
// worked out once per class of component (the cast from a class always lands at the same offset), so adding or
// killing one tests no types. Main thread only.
class ComponentTypeIndex
{
public:
    // i_key is any address unique to the type; i_objects are the engine's objects in creation order.
    const std::vector<TypedComponent>& Of(const void* i_key, TypeCast i_cast,
                                          const std::vector<std::unique_ptr<GameObject>>& i_objects);
    // A component just attached to its object (last of its components).
    void Add(Component& i_component);
    // Drops the components that died.
    void Erase(const DeadComponents& i_dead);

    // What FindObject(s)OfType reports: not dead, on an object not being destroyed, on an active one unless
    // inactive ones are asked for.
    static bool IsFindable(const Component& i_component, bool i_bIncludeInactive);

private:
    struct TypeList
    {
        TypeCast m_cast;
        std::vector<TypedComponent> m_components;
    };
    // Per list, in the order the lists were made: where the listed type lies from the Component, or kNotOfType.
    using ClassPlan = std::vector<std::ptrdiff_t>;
    static constexpr std::ptrdiff_t kNotOfType = std::numeric_limits<std::ptrdiff_t>::min();

    // The plan of the component's class, completed for the lists made since it was last used.
    const ClassPlan& PlanOf(Component& i_component);

    std::unordered_map<const void*, TypeList> m_lists;
    std::vector<TypeList*> m_listsInOrder;
    std::unordered_map<const std::type_info*, ClassPlan> m_plans;
};

} // namespace engine
