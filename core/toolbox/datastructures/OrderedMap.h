#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Brisko::Toolbox::DataStructures
{
// Map that enumerates in the order keys were first added. Replacing the value under a known
// key keeps its place; erasing closes the gap. Iteration is read-only (values change through
// Find or Set) and is invalidated by any change: walk a copy of Entries() to mutate meanwhile.
template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedMap
{
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Adds the entry, or replaces the value under an existing key in place.
    void Set(const K& i_key, V i_value)
    {
        auto found = m_index.find(i_key);
        if (found != m_index.end())
        {
            m_entries[found->second].second = std::move(i_value);
            return;
        }
        m_index.emplace(i_key, m_entries.size());
        m_entries.emplace_back(i_key, std::move(i_value));
    }

    bool Erase(const K& i_key)
    {
        auto found = m_index.find(i_key);
        if (found == m_index.end())
        {
            return false;
        }
        const std::size_t position = found->second;
        m_index.erase(found);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [key, index] : m_index)
        {
            if (index > position)
            {
                --index;
            }
        }
        return true;
    }

    [[nodiscard]] bool Contains(const K& i_key) const { return m_index.count(i_key) != 0; }

    [[nodiscard]] const V* Find(const K& i_key) const
    {
        auto found = m_index.find(i_key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }

    [[nodiscard]] V* Find(const K& i_key)
    {
        auto found = m_index.find(i_key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }

    void Clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }
    [[nodiscard]] bool Empty() const { return m_entries.empty(); }

    [[nodiscard]] const_iterator begin() const { return m_entries.begin(); }
    [[nodiscard]] const_iterator end() const { return m_entries.end(); }

    // The entries in order, as a vector of pairs (for snapshots and serialisers).
    [[nodiscard]] const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<K, std::size_t, Hash> m_index;
};
} // namespace Brisko::Toolbox::DataStructures
