/*
 * Stores event parameters in a vector that is searched from the front, which keeps insertion
 * order. Both Add overloads go through Insert, which uses the same Find as outside lookups to keep
 * keys unique.
 */
#include "analytics/service/AnalyticsDictionary.h"

#include <algorithm>
#include <tuple>

namespace Brisko::Services::Analytics
{
template <class V>
bool AnalyticsDictionary::Insert(std::string_view i_key, V&& i_value)
{
    // The check comes before the value is forwarded, so a rejected Add leaves even an rvalue
    // argument unmoved.
    if (ContainsKey(i_key))
    {
        return false;
    }
    if (m_entries.empty())
    {
        m_entries.reserve(kTypicalEntries);
    }
    m_entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(i_key),
                           std::forward_as_tuple(std::forward<V>(i_value)));
    return true;
}

bool AnalyticsDictionary::Add(std::string_view i_key, const AnalyticsValue& i_value)
{
    return Insert(i_key, i_value);
}

bool AnalyticsDictionary::Add(std::string_view i_key, AnalyticsValue&& i_value)
{
    return Insert(i_key, std::move(i_value));
}

// The pointer refers into the vector; a later Add or removal can make it dangle.
const AnalyticsValue* AnalyticsDictionary::Find(std::string_view i_key) const
{
    for (const Entry& entry : m_entries)
    {
        if (entry.first == i_key)
        {
            return &entry.second;
        }
    }
    return nullptr;
}

bool AnalyticsDictionary::Remove(std::string_view i_key)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& i_entry) { return i_entry.first == i_key; });
    if (found == m_entries.end())
    {
        return false;
    }
    m_entries.erase(found);
    return true;
}

// Survivors keep their relative order, and an empty set removes everything.
void AnalyticsDictionary::RetainOnly(const std::unordered_set<std::string>& i_keysToRetain)
{
    std::erase_if(m_entries, [&](const Entry& i_entry) { return i_keysToRetain.count(i_entry.first) == 0; });
}
} // namespace Brisko::Services::Analytics
