#pragma once

#include "engine/text/EnumTable.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::xml
{

// How enumeration names are matched when read.
enum class EEnumCase
{
    Exact,
    IgnoreCase,
};

struct ValueOptions
{
    EEnumCase m_eEnumCase = EEnumCase::Exact;
};

// XML Schema value forms, culture-invariant. Parsers trim XML white space and answer nullopt
// for anything the form does not allow (including out-of-range numbers).
namespace value
{
std::string_view Trim(std::string_view i_text);

std::optional<bool> ParseBool(std::string_view i_text); // "true", "false", "1", "0"
std::optional<std::int32_t> ParseInt32(std::string_view i_text);
std::optional<std::int64_t> ParseInt64(std::string_view i_text);
std::optional<std::uint32_t> ParseUInt32(std::string_view i_text);
std::optional<float> ParseFloat(std::string_view i_text); // also "INF", "-INF", "NaN"
std::optional<double> ParseDouble(std::string_view i_text);

std::string FormatBool(bool i_value); // "true" / "false"
std::string FormatInt64(std::int64_t i_value);
std::string FormatUInt64(std::uint64_t i_value);
std::string FormatFloat(float i_value);   // shortest text that reads back to the same value
std::string FormatDouble(double i_value); // shortest text that reads back to the same value
} // namespace value

// ValueCodec<V>: how one scalar is read from and written to attribute or element text.
template <typename V>
struct ValueCodec;

template <>
struct ValueCodec<std::string>
{
    static std::optional<std::string> Parse(std::string_view i_text, const ValueOptions&)
    {
        return std::string(i_text);
    }
    static std::string Format(const std::string& i_value) { return i_value; }
};

template <>
struct ValueCodec<bool>
{
    static std::optional<bool> Parse(std::string_view i_text, const ValueOptions&) { return value::ParseBool(i_text); }
    static std::string Format(bool i_value) { return value::FormatBool(i_value); }
};

template <>
struct ValueCodec<std::int32_t>
{
    static std::optional<std::int32_t> Parse(std::string_view i_text, const ValueOptions&)
    {
        return value::ParseInt32(i_text);
    }
    static std::string Format(std::int32_t i_value) { return value::FormatInt64(i_value); }
};

template <>
struct ValueCodec<std::int64_t>
{
    static std::optional<std::int64_t> Parse(std::string_view i_text, const ValueOptions&)
    {
        return value::ParseInt64(i_text);
    }
    static std::string Format(std::int64_t i_value) { return value::FormatInt64(i_value); }
};

template <>
struct ValueCodec<std::uint32_t>
{
    static std::optional<std::uint32_t> Parse(std::string_view i_text, const ValueOptions&)
    {
        return value::ParseUInt32(i_text);
    }
    static std::string Format(std::uint32_t i_value) { return value::FormatUInt64(i_value); }
};

template <>
struct ValueCodec<float>
{
    static std::optional<float> Parse(std::string_view i_text, const ValueOptions&)
    {
        return value::ParseFloat(i_text);
    }
    static std::string Format(float i_value) { return value::FormatFloat(i_value); }
};

template <>
struct ValueCodec<double>
{
    static std::optional<double> Parse(std::string_view i_text, const ValueOptions&)
    {
        return value::ParseDouble(i_text);
    }
    static std::string Format(double i_value) { return value::FormatDouble(i_value); }
};

// Enumerations that publish an engine::text::EnumTable (GetEnumTable found by argument-
// dependent lookup): a name, exact or ignoring case as the options say, or a decimal number.
template <typename E>
requires std::is_enum_v<E> && requires(E i_value)
{
    GetEnumTable(i_value);
}
struct ValueCodec<E>
{
    static std::optional<E> Parse(std::string_view i_text, const ValueOptions& i_options)
    {
        return GetEnumTable(E{}).Parse(i_text, i_options.m_eEnumCase == EEnumCase::IgnoreCase);
    }

    static std::string Format(E i_value) { return GetEnumTable(i_value).ToString(i_value); }
};

template <typename V>
concept XmlScalar = requires(std::string_view i_text, const ValueOptions& i_options, const V& i_value)
{
    {
        ValueCodec<V>::Parse(i_text, i_options)
        } -> std::same_as<std::optional<V>>;
    {
        ValueCodec<V>::Format(i_value)
        } -> std::same_as<std::string>;
};

} // namespace engine::xml
