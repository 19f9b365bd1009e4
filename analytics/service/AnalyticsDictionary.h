#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace Brisko::Services::Analytics
{
// One boxed parameter value of a pushed event: null, text, 32/64-bit integer, 32/64-bit float,
// character or bool. Adapters tell the kinds apart by the alternative held.
using AnalyticsValue =
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, char16_t, bool>;

// Key-to-value entries an event pushes for one provider, in insertion order. Keys are unique: a
// second Add under a present key keeps the first value and answers false.
class AnalyticsDictionary
{
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    bool Add(std::string_view i_key, const AnalyticsValue& i_value);
    bool Add(std::string_view i_key, AnalyticsValue&& i_value);
    [[nodiscard]] bool ContainsKey(std::string_view i_key) const { return Find(i_key) != nullptr; }
    [[nodiscard]] const AnalyticsValue* Find(std::string_view i_key) const;
    bool Remove(std::string_view i_key);
    // Removes every entry whose key is not in the set.
    void RetainOnly(const std::unordered_set<std::string>& i_keysToRetain);
    void Clear() { m_entries.clear(); }

    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }
    [[nodiscard]] bool Empty() const { return m_entries.empty(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return m_entries; }
    [[nodiscard]] std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    [[nodiscard]] std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    template <class V>
    bool Insert(std::string_view i_key, V&& i_value);

    // Room taken at the first key, so a typical event's keys go in without regrowth.
    static constexpr std::size_t kTypicalEntries = 8;

    // Events carry a handful of keys: a linear scan beats hashing here.
    std::vector<Entry> m_entries;
};
} // namespace Brisko::Services::Analytics
