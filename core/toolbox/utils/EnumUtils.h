#pragma once

#include "engine/text/EnumTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Brisko::Toolbox::Utils
{
namespace detail
{
// The demangled C++ name of a type, for messages.
std::string DemangledTypeName(const char* i_mangled);
void LogParseFailure(std::string_view i_text, const std::string& i_typeName);

template <typename E>
std::string EnumFullTypeName()
{
    // An enum may publish its dotted name next to its table: GetEnumFullTypeName(E).
    if constexpr (requires { GetEnumFullTypeName(E{}); })
    {
        return std::string(GetEnumFullTypeName(E{}));
    }
    else
    {
        return DemangledTypeName(typeid(E).name());
    }
}
} // namespace detail

// Enumerations read through the table each enum publishes (engine/text/EnumTable.h).
class EnumUtils
{
public:
    // A name ignoring letter case, a comma list of names, or a decimal number; else an error
    // line and the value 0.
    template <typename E>
    static E ParseEnum(std::string_view i_text)
    {
        if (const std::optional<E> value = engine::text::EnumParse<E>(i_text, true))
        {
            return *value;
        }
        detail::LogParseFailure(i_text, detail::EnumFullTypeName<E>());
        return static_cast<E>(0);
    }
};

class EnumExtensions
{
public:
    // The declared name of the value; nullopt when no name has that value.
    template <typename E>
    static std::optional<std::string> ToFriendlyString(E i_value)
    {
        for (const auto& [name, value] : GetEnumTable(i_value).Entries())
        {
            if (value == i_value)
            {
                return std::string(name);
            }
        }
        return std::nullopt;
    }
};
} // namespace Brisko::Toolbox::Utils
