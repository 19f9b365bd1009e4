/*
 * Keeps, for each type asked for, a list of the components that cast to it, in creation order of
 * their objects. Of builds a list on first request; from then on Add and Erase keep it current.
 * Both use a per-class plan that records, for each list, whether the class belongs and at what
 * pointer offset, so a cast runs once per class and list.
 */
#include "engine/object/ComponentTypeIndex.h"

#include "engine/object/DeadComponents.h"
#include "engine/object/GameObject.h"

#include <algorithm>

namespace engine
{

const std::vector<TypedComponent>& ComponentTypeIndex::Of(const void* i_key, TypeCast i_cast,
                                                          const std::vector<std::unique_ptr<GameObject>>& i_objects)
{
    // Once a list exists the cast and objects are ignored, so a key must always come with the same
    // cast.
    if (const auto found = m_lists.find(i_key); found != m_lists.end())
    {
        return found->second.m_components;
    }
    TypeList& list = m_lists[i_key];
    list.m_cast = i_cast;
    // The position here is the list's index in every plan, so lists may only be appended. The
    // stored pointer also needs m_lists to keep its elements in place.
    m_listsInOrder.push_back(&list);
    // The objects must come in creation order, since Add later searches the list by it.
    for (const auto& object : i_objects)
    {
        for (const auto& component : object->m_components)
        {
            if (void* typed = component->m_bDead ? nullptr : i_cast(*component))
            {
                list.m_components.push_back({component.get(), typed});
            }
        }
    }
    return list.m_components;
}

const ComponentTypeIndex::ClassPlan& ComponentTypeIndex::PlanOf(Component& i_component)
{
    ClassPlan& plan = m_plans[&typeid(i_component)];
    // A plan may predate newer lists; only the missing entries are worked out. With three entries
    // and five lists, casts 3 and 4 run.
    while (plan.size() < m_listsInOrder.size())
    {
        const void* typed = m_listsInOrder[plan.size()]->m_cast(i_component);
        // The offset is the same for every object of one dynamic class, so Add can reach the typed
        // pointer without casting again.
        plan.push_back(typed == nullptr
                           ? kNotOfType
                           : static_cast<const char*>(typed) - reinterpret_cast<const char*>(&i_component));
    }
    return plan;
}

void ComponentTypeIndex::Add(Component& i_component)
{
    const ClassPlan& plan = PlanOf(i_component);
    // The component must already have its owner, whose creation order decides the place.
    const std::uint64_t order = i_component.m_pGameObject->m_iCreationOrder;
    const auto after = [](std::uint64_t i_order, const TypedComponent& i_entry)
    { return i_order < i_entry.m_pComponent->m_pGameObject->m_iCreationOrder; };
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        if (plan[i] == kNotOfType)
        {
            continue;
        }
        void* typed = reinterpret_cast<char*>(&i_component) + plan[i];
        // With orders 3, 5, 5, 8, a new 5 goes just before the 8, behind its siblings.
        std::vector<TypedComponent>& components = m_listsInOrder[i]->m_components;
        // Mostly a component of the newest object; else after the other components of its object.
        const auto place = components.empty() || !after(order, components.back())
                               ? components.end()
                               : std::upper_bound(components.begin(), components.end(), order, after);
        components.insert(place, {&i_component, typed});
    }
}

void ComponentTypeIndex::Erase(const DeadComponents& i_dead)
{
    // Only the lists that hold a dead component are swept.
    std::vector<bool> holdsDead(m_listsInOrder.size(), false);
    // The dead components must still exist here, as PlanOf reads their dynamic type and may cast
    // them.
    for (Component* component : i_dead.Components())
    {
        const ClassPlan& plan = PlanOf(*component);
        for (std::size_t i = 0; i < plan.size(); ++i)
        {
            holdsDead[i] = holdsDead[i] || plan[i] != kNotOfType;
        }
    }
    for (std::size_t i = 0; i < m_listsInOrder.size(); ++i)
    {
        if (holdsDead[i])
        {
            std::erase_if(m_listsInOrder[i]->m_components,
                          [&](const TypedComponent& i_entry) { return i_dead.Contains(i_entry.m_pComponent); });
        }
    }
}

// Lists also hold components of inactive objects, so activity is tested at lookup and toggling an
// object leaves them untouched.
bool ComponentTypeIndex::IsFindable(const Component& i_component, bool i_bIncludeInactive)
{
    const GameObject& object = *i_component.m_pGameObject;
    return !i_component.m_bDead && !object.IsDestroyPending() && (i_bIncludeInactive || object.activeInHierarchy());
}

} // namespace engine
