#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::text
{
namespace detail
{
std::string_view Trim(std::string_view i_text);
bool EqualsIgnoreCase(std::string_view i_a, std::string_view i_b);
std::optional<std::int64_t> ParseEnumNumber(std::string_view i_text);
} // namespace detail

// The names of one enumeration, in declaration order, with the platform's
// name rules: ToString gives the declared name (the first one for a shared
// value), a comma list of names for a flags enum, else the number;
// Parse takes a name, a comma list of names (OR-ed) or a decimal number,
// trimmed, case-sensitive or not. A number parses even when no name has
// that value (IsDefined tells).
//
// Publish a table for an enum with, in the enum's namespace:
//   const engine::text::EnumTable<EFoo>& GetEnumTable(EFoo);
// which also makes the formatter write the enum by name.
template <typename E>
requires std::is_enum_v<E>
class EnumTable
{
public:
    using Underlying = std::underlying_type_t<E>;

    enum class EKind
    {
        Plain,
        Flags,
    };

    EnumTable(std::initializer_list<std::pair<std::string_view, E>> i_entries, EKind i_eKind = EKind::Plain)
        : m_entries(i_entries), m_eKind(i_eKind)
    {
    }

    std::string ToString(E i_value) const
    {
        for (const auto& [name, value] : m_entries)
        {
            if (value == i_value)
            {
                return std::string(name);
            }
        }
        if (m_eKind == EKind::Flags)
        {
            if (std::optional<std::string> list = FlagList(i_value))
            {
                return *list;
            }
        }
        return std::to_string(static_cast<Underlying>(i_value));
    }

    std::optional<E> Parse(std::string_view i_text, bool i_bIgnoreCase = false) const
    {
        const std::string_view text = detail::Trim(i_text);
        if (text.empty())
        {
            return std::nullopt;
        }
        const char first = text.front();
        if ((first >= '0' && first <= '9') || first == '-' || first == '+')
        {
            const std::optional<std::int64_t> number = detail::ParseEnumNumber(text);
            if (!number || !FitsUnderlying(*number))
            {
                return std::nullopt;
            }
            return static_cast<E>(static_cast<Underlying>(*number));
        }
        std::uint64_t bits = 0;
        std::string_view rest = text;
        for (;;)
        {
            const std::size_t comma = rest.find(',');
            const std::string_view part = detail::Trim(rest.substr(0, comma));
            const std::optional<E> value = FindName(part, i_bIgnoreCase);
            if (!value)
            {
                return std::nullopt;
            }
            bits |= static_cast<std::uint64_t>(static_cast<Underlying>(*value));
            if (comma == std::string_view::npos)
            {
                break;
            }
            rest = rest.substr(comma + 1);
        }
        return static_cast<E>(static_cast<Underlying>(bits));
    }

    bool TryParse(std::string_view i_text, E& o_value, bool i_bIgnoreCase = false) const
    {
        const std::optional<E> value = Parse(i_text, i_bIgnoreCase);
        if (value)
        {
            o_value = *value;
        }
        return value.has_value();
    }

    bool IsDefined(E i_value) const
    {
        for (const auto& entry : m_entries)
        {
            if (entry.second == i_value)
            {
                return true;
            }
        }
        return false;
    }

    const std::vector<std::pair<std::string_view, E>>& Entries() const { return m_entries; }

private:
    static bool FitsUnderlying(std::int64_t i_number)
    {
        if constexpr (sizeof(Underlying) >= sizeof(std::int64_t))
        {
            return true;
        }
        else
        {
            return std::in_range<Underlying>(i_number);
        }
    }

    std::optional<E> FindName(std::string_view i_name, bool i_bIgnoreCase) const
    {
        for (const auto& [name, value] : m_entries)
        {
            if (name == i_name)
            {
                return value;
            }
        }
        if (i_bIgnoreCase)
        {
            for (const auto& [name, value] : m_entries)
            {
                if (detail::EqualsIgnoreCase(name, i_name))
                {
                    return value;
                }
            }
        }
        return std::nullopt;
    }

    // The names of the set flags, taken from the largest value down and
    // written from the smallest up ("A, B"); nullopt when bits stay over.
    std::optional<std::string> FlagList(E i_value) const
    {
        auto remaining = static_cast<std::uint64_t>(static_cast<Underlying>(i_value));
        if (remaining == 0)
        {
            return std::nullopt;
        }
        std::vector<std::pair<std::uint64_t, std::string_view>> byValue;
        for (const auto& [name, value] : m_entries)
        {
            byValue.emplace_back(static_cast<std::uint64_t>(static_cast<Underlying>(value)), name);
        }
        std::stable_sort(byValue.begin(), byValue.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string_view> picked;
        for (const auto& [bits, name] : byValue)
        {
            if (bits != 0 && (bits & remaining) == bits)
            {
                remaining &= ~bits;
                picked.push_back(name);
            }
        }
        if (remaining != 0)
        {
            return std::nullopt;
        }
        std::string list;
        for (auto it = picked.rbegin(); it != picked.rend(); ++it)
        {
            if (!list.empty())
            {
                list.append(", ");
            }
            list.append(*it);
        }
        return list;
    }

    std::vector<std::pair<std::string_view, E>> m_entries;
    EKind m_eKind;
};

// Free forms over the ADL-found table.
template <typename E>
std::string EnumToString(E i_value)
{
    return GetEnumTable(i_value).ToString(i_value);
}

template <typename E>
std::optional<E> EnumParse(std::string_view i_text, bool i_bIgnoreCase = false)
{
    return GetEnumTable(E{}).Parse(i_text, i_bIgnoreCase);
}

template <typename E>
bool EnumTryParse(std::string_view i_text, E& o_value, bool i_bIgnoreCase = false)
{
    return GetEnumTable(E{}).TryParse(i_text, o_value, i_bIgnoreCase);
}
} // namespace engine::text
