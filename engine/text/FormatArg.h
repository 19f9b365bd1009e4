#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine::text
{
// An enum formats by name when an EnumTable is found for it by
// argument-dependent lookup: `const EnumTable<E>& GetEnumTable(E)`.
template <typename E>
concept HasEnumTable = std::is_enum_v<E> && requires(E e)
{
    GetEnumTable(e).ToString(e);
};

// A type with a ToString() member formats as its text.
template <typename T>
concept HasToString = requires(const T& t)
{
    {
        t.ToString()
        } -> std::convertible_to<std::string>;
};

// One argument of the composite formatter: a null, a bool, a char, a
// signed or unsigned integer (with its width in bits), a float, a double
// or a text. Texts passed as const references are viewed, not copied: an
// argument is meant for the call it is built for. Rvalue strings are owned.
class FormatArg
{
public:
    struct Null
    {
    };
    struct Signed
    {
        std::int64_t m_iValue;
        int m_iBits;
    };
    struct Unsigned
    {
        std::uint64_t m_iValue;
        int m_iBits;
    };
    using Value = std::variant<Null, bool, char, Signed, Unsigned, float, double, std::string_view, std::string>;

    FormatArg() : m_value(Null{}) {}
    FormatArg(std::nullptr_t) : m_value(Null{}) {}
    FormatArg(bool i_b) : m_value(i_b) {}
    FormatArg(char i_c) : m_value(i_c) {}
    FormatArg(float i_f) : m_value(i_f) {}
    FormatArg(double i_d) : m_value(i_d) {}
    FormatArg(long double i_d) : m_value(static_cast<double>(i_d)) {}
    // A null C string formats as empty text.
    FormatArg(const char* i_s) : m_value(i_s != nullptr ? Value(std::string_view(i_s)) : Value(Null{})) {}
    FormatArg(std::string_view i_s) : m_value(i_s) {}
    FormatArg(const std::string& i_s) : m_value(std::string_view(i_s)) {}
    FormatArg(std::string&& i_s) : m_value(std::move(i_s)) {}

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T i_value)
    {
        if constexpr (std::is_signed_v<T>)
        {
            m_value = Signed{static_cast<std::int64_t>(i_value), static_cast<int>(sizeof(T) * 8)};
        }
        else
        {
            m_value = Unsigned{static_cast<std::uint64_t>(i_value), static_cast<int>(sizeof(T) * 8)};
        }
    }

    template <typename E>
    requires std::is_enum_v<E> FormatArg(E i_value)
    {
        if constexpr (HasEnumTable<E>)
        {
            m_value = std::string(GetEnumTable(i_value).ToString(i_value));
        }
        else
        {
            *this = FormatArg(static_cast<std::underlying_type_t<E>>(i_value));
        }
    }

    template <typename T>
    requires(HasToString<T> && !std::is_enum_v<T> && !std::is_convertible_v<const T&, std::string_view>)
        FormatArg(const T& i_value)
        : m_value(std::string(i_value.ToString()))
    {
    }

    const Value& Get() const { return m_value; }

private:
    Value m_value;
};
} // namespace engine::text
