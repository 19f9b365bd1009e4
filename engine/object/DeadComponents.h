#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{

class Component;

// The components one destruction kills, for sweeping them out of the engine's lists by address: a filter of
// about sixteen bits per dead component, then a sorted search for the few that pass it. The sweep reads only the
// lists, not each listed component (a cache miss each, hundreds of them per destruction).
class DeadComponents
{
public:
    void Add(Component& i_component) { m_components.push_back(&i_component); }
    // After the last Add, before the first Contains.
    void Seal()
    {
        std::sort(m_components.begin(), m_components.end());
        const std::size_t words = std::bit_ceil(std::max<std::size_t>(m_components.size() / 4, 1));
        m_iShift = 64 - std::countr_zero(words * 64);
        m_filter.assign(words, 0);
        for (const Component* component : m_components)
        {
            const std::size_t slot = Slot(component);
            m_filter[slot / 64] |= std::uint64_t{1} << (slot % 64);
        }
    }
    // In address order once sealed.
    const std::vector<Component*>& Components() const { return m_components; }
    bool Contains(const Component* i_pComponent) const
    {
        const std::size_t slot = Slot(i_pComponent);
        return ((m_filter[slot / 64] >> (slot % 64)) & 1u) != 0 &&
               std::binary_search(m_components.begin(), m_components.end(), i_pComponent);
    }

private:
    // The address spread over the filter's bits (Fibonacci hashing), so that neighbours take different ones.
    std::size_t Slot(const Component* i_pComponent) const
    {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(i_pComponent);
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> m_iShift);
    }

    std::vector<Component*> m_components;
    std::vector<std::uint64_t> m_filter;
    int m_iShift = 58;
};

} // namespace engine
