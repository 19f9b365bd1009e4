/*
 * Holds the A/B parameters in memory and gives them a form that the binary stream can write and
 * read. Callers work on the live collection through Get(), while NrbfMembers moves data between it
 * and a stored copy made of ordered entry lists. A write refreshes the copy first and then hands
 * it to the archive; a read fills the copy first and then rebuilds the live collection from it.
 */
#pragma once

#include "core/toolbox/datastructures/ParamCollection.h"
#include "engine/nrbf/NrbfCodec.h"
#include "engine/nrbf/NrbfFormat.h"

#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::ABTesting
{
// A dictionary kept in the order of its entries, as the stream writes and reads it: the stored
// form of one of ParamCollection's maps.
template <class V>
struct StoredParamMap
{
    using Entry = std::pair<std::string, V>;
    // Keys are unique when entries come through emplace; code that appends here directly must keep
    // them so itself.
    std::vector<Entry> m_entries;

    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] auto begin() const { return m_entries.begin(); }
    [[nodiscard]] auto end() const { return m_entries.end(); }
    void clear() { m_entries.clear(); }
    // Follows the contract of std::map::emplace: the first entry for a key wins. After ("a", 1),
    // adding ("a", 2) leaves 1 in place and returns its position with false. The scan is linear,
    // so filling a map this way takes quadratic time.
    std::pair<typename std::vector<Entry>::iterator, bool> emplace(std::string i_key, V i_value)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        {
            if (it->first == i_key)
            {
                return {it, false};
            }
        }
        m_entries.emplace_back(std::move(i_key), std::move(i_value));
        return {m_entries.end() - 1, true};
    }
};

// The A/B test parameters as saved: one ParamCollection, laid out as the runtime lays out its
// four dictionaries.
class ABTestManagerDataStore
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Services.ABTesting.ABTestManagerDataStore",
                                                     engine::nrbf::kGameLibrary};

    [[nodiscard]] Toolbox::DataStructures::ParamCollection& Get() { return m_abTestParameterData; }
    [[nodiscard]] const Toolbox::DataStructures::ParamCollection& Get() const { return m_abTestParameterData; }

    struct StoredParamCollection
    {
        // This name and the member strings below describe the saved layout, so renaming a C++
        // field doesn't require changing them, while changing a string alters the format.
        static constexpr engine::nrbf::TypeName NrbfType{"Brisko.Toolbox.DataStructures.ParamCollection",
                                                         engine::nrbf::kGameLibrary};
        StoredParamMap<int> m_intParameters;
        // The optional keeps a string without a value distinct from an empty one.
        StoredParamMap<std::optional<std::string>> m_stringParameters;
        StoredParamMap<bool> m_boolParameters;
        StoredParamMap<float> m_floatParameters;

        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("m_intParameters", m_intParameters);
            io_a.Member("m_stringParameters", m_stringParameters);
            io_a.Member("m_boolParameters", m_boolParameters);
            io_a.Member("m_floatParameters", m_floatParameters);
        }
    };

    template <class A>
    void NrbfMembers(A& io_a)
    {
        // The stream form lives in the store: the writer refers to it until the stream is done.
        if (!io_a.IsReading())
        {
            m_stored = ToStored(m_abTestParameterData);
        }
        io_a.Member("m_abTestParameterData", m_stored);
        if (io_a.IsReading())
        {
            // Replaces the whole live collection, so parameters set before the read don't survive
            // it.
            m_abTestParameterData = FromStored(m_stored);
        }
    }

    static StoredParamCollection ToStored(const Toolbox::DataStructures::ParamCollection& i_params);
    static Toolbox::DataStructures::ParamCollection FromStored(const StoredParamCollection& i_stored);

private:
    Toolbox::DataStructures::ParamCollection m_abTestParameterData;
    // Refreshed only by NrbfMembers, so it goes stale as soon as the live collection changes.
    StoredParamCollection m_stored;
};
} // namespace Brisko::Services::ABTesting

namespace engine::nrbf
{
template <class V>
struct Codec<Brisko::Services::ABTesting::StoredParamMap<V>>
    : DictionaryCodec<Brisko::Services::ABTesting::StoredParamMap<V>, std::string, V>
{
};
} // namespace engine::nrbf
