/*
 * Gives every object a slot in one process-wide table when it is constructed and takes the slot
 * back when it is destroyed. A handle holds the slot's index and generation, and Resolve answers
 * the stored pointer only while both still fit. Freed slots are reused last in, first out, before
 * the table grows.
 */
#include "engine/object/Object.h"

#include <vector>

namespace engine
{

namespace
{

struct Slot
{
    Object* m_pObject = nullptr;
    std::uint32_t m_generation = 1;
};

// Slot 0 stays empty so that the zero handle is null.
struct Registry
{
    std::vector<Slot> m_slots = std::vector<Slot>(1);
    std::vector<std::uint32_t> m_free;
};

Registry& TheRegistry()
{
    static Registry s_registry;
    return s_registry;
}

} // namespace

Object::Object()
{
    Registry& registry = TheRegistry();
    std::uint32_t index = 0;
    if (!registry.m_free.empty())
    {
        index = registry.m_free.back();
        registry.m_free.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(registry.m_slots.size());
        registry.m_slots.emplace_back();
    }
    Slot& slot = registry.m_slots[index];
    slot.m_pObject = this;
    m_handle = {index, slot.m_generation};
}

Object::~Object()
{
    Registry& registry = TheRegistry();
    Slot& slot = registry.m_slots[m_handle.m_index];
    slot.m_pObject = nullptr;
    // An object in slot 5 at generation 1 has the handle {5, 1}. Its destruction moves the slot to
    // 2, so {5, 1} resolves to null even after a new object takes the slot as {5, 2}.
    ++slot.m_generation;
    if (slot.m_generation == 0)
    {
        slot.m_generation = 1; // a wrapped slot is retired rather than risk a stale match
        return;
    }
    registry.m_free.push_back(m_handle.m_index);
}

Object* Object::Resolve(ObjectHandle i_handle)
{
    if (i_handle.IsNull())
    {
        return nullptr;
    }
    const Registry& registry = TheRegistry();
    if (i_handle.m_index >= registry.m_slots.size())
    {
        return nullptr;
    }
    const Slot& slot = registry.m_slots[i_handle.m_index];
    return slot.m_generation == i_handle.m_generation ? slot.m_pObject : nullptr;
}

} // namespace engine
