/*
 * Converts between XML scalar text and C++ values for the ValueCodec specialisations. One template
 * reads floating-point text and another writes it, so float and double follow the same rules,
 * while integers are read by engine::text. A failed read gives nullopt rather than zero, so
 * callers can tell it from a real 0.
 */
#include "engine/xml/XmlValue.h"

#include "engine/text/Invariant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::xml::value
{

namespace
{

bool IsXmlSpace(char i_c)
{
    return i_c == ' ' || i_c == '\t' || i_c == '\n' || i_c == '\r';
}

// XML Schema allows an explicit plus sign; from_chars does not. False when no number can follow.
bool StripPlusSign(std::string_view& io_text)
{
    if (!io_text.empty() && io_text.front() == '+')
    {
        io_text.remove_prefix(1);
        // from_chars would accept the minus left over from "+-5" and read -5, so the pair is
        // refused here.
        if (!io_text.empty() && io_text.front() == '-')
        {
            return false;
        }
    }
    return !io_text.empty();
}

// Takes the three special names first, then filters the characters and leaves the number's grammar
// to from_chars. The names are case-sensitive: "inf" falls through to the filter and is refused.
template <typename F>
std::optional<F> ParseFloating(std::string_view i_text)
{
    std::string_view text = Trim(i_text);
    if (text == "INF")
    {
        return std::numeric_limits<F>::infinity();
    }
    if (text == "-INF")
    {
        return -std::numeric_limits<F>::infinity();
    }
    if (text == "NaN")
    {
        return std::numeric_limits<F>::quiet_NaN();
    }
    // Only the decimal form: from_chars would also take "inf", "nan" and other spellings.
    for (const char c : text)
    {
        // The cast matters: isdigit is undefined for negative char values other than EOF.
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
        {
            return std::nullopt;
        }
    }
    if (!StripPlusSign(text))
    {
        return std::nullopt;
    }
    F value{};
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Both tests are needed: "1e999" fails as out of range, while "1.5.2" reads 1.5 without an
    // error and only the unread ".2" gives it away.
    if (error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

// Writes the special values in the spellings that ParseFloating reads.
template <typename F>
std::string FormatFloating(F i_value)
{
    if (std::isnan(i_value))
    {
        return "NaN";
    }
    if (std::isinf(i_value))
    {
        return i_value > 0 ? "INF" : "-INF";
    }
    if (i_value == 0 && std::signbit(i_value))
    {
        return "-0"; // keeps the sign through a write and read
    }
    return text::ToString(i_value);
}

} // namespace

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view i_text)
{
    while (!i_text.empty() && IsXmlSpace(i_text.front()))
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && IsXmlSpace(i_text.back()))
    {
        i_text.remove_suffix(1);
    }
    return i_text;
}

std::optional<bool> ParseBool(std::string_view i_text)
{
    const std::string_view text = Trim(i_text);
    if (text == "true" || text == "1")
    {
        return true;
    }
    if (text == "false" || text == "0")
    {
        return false;
    }
    return std::nullopt;
}

std::optional<std::int32_t> ParseInt32(std::string_view i_text)
{
    return text::ParseInt(i_text);
}
std::optional<std::int64_t> ParseInt64(std::string_view i_text)
{
    return text::ParseInt64(i_text);
}

// Reads through 64 bits so that -1 and 4294967296 are refused instead of wrapping to 4294967295
// and 0.
std::optional<std::uint32_t> ParseUInt32(std::string_view i_text)
{
    const std::optional<std::int64_t> value = text::ParseInt64(i_text);
    if (!value || !std::in_range<std::uint32_t>(*value))
    {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}
std::optional<float> ParseFloat(std::string_view i_text)
{
    return ParseFloating<float>(i_text);
}
std::optional<double> ParseDouble(std::string_view i_text)
{
    return ParseFloating<double>(i_text);
}

std::string FormatBool(bool i_value)
{
    return i_value ? "true" : "false";
}
std::string FormatInt64(std::int64_t i_value)
{
    return std::to_string(i_value);
}
std::string FormatUInt64(std::uint64_t i_value)
{
    return std::to_string(i_value);
}
std::string FormatFloat(float i_value)
{
    return FormatFloating(i_value);
}
std::string FormatDouble(double i_value)
{
    return FormatFloating(i_value);
}

} // namespace engine::xml::value
