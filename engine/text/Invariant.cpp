/*
 * Parses numbers from text by fixed ASCII rules that no locale setting changes, and writes values
 * back as text. The public integer and floating-point parsers are thin wrappers over two
 * templates, which trim the text, take one sign and accept the rest only if it is a number to its
 * last character. Text that does not parse gives an empty optional, and the fallback variants
 * build on that with value_or. The case and trim helpers serve both the parsers and the detail
 * functions, and no state is kept between calls.
 */
#include "engine/text/Invariant.h"

#include "engine/text/EnumTable.h"
#include "engine/text/Format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::text
{
namespace
{
bool IsSpace(char c)
{
    // Spelled out because std::isspace depends on the locale and is undefined for negative char
    // values, which UTF-8 bytes can be.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char Lower(char c)
{
    // Bytes outside 'A' to 'Z' pass through unchanged, so multi-byte UTF-8 sequences survive.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Removes a leading sign; true for '-'.
bool TakeSign(std::string_view& io_text)
{
    // Takes one sign at most: "--5" leaves "-5", which the callers reject because it starts with
    // neither a digit nor a point.
    if (!io_text.empty() && (io_text.front() == '+' || io_text.front() == '-'))
    {
        const bool bNegative = io_text.front() == '-';
        io_text.remove_prefix(1);
        return bNegative;
    }
    return false;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view i_text)
{
    std::string_view text = TrimWhiteSpace(i_text);
    const bool bNegative = TakeSign(text);
    // Catches empty text, a lone sign and a space after the sign, as in "- 5".
    if (text.empty() || text.front() < '0' || text.front() > '9')
    {
        return std::nullopt;
    }
    // Accumulate negatively so that the minimum value parses.
    T value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
        {
            return std::nullopt;
        }
        const T digit = static_cast<T>(c - '0');
        // Tests before multiplying, since signed overflow is undefined. For a 32-bit int at
        // -214748364, digit 8 gives a limit of -214748364 and passes, reaching the minimum; digit
        // 9 gives -214748363 and fails.
        if (value < (std::numeric_limits<T>::min() + digit) / 10)
        {
            return std::nullopt;
        }
        value = static_cast<T>(value * 10 - digit);
    }
    if (!bNegative)
    {
        // The minimum has no positive counterpart, so "2147483648" without a '-' must fail here
        // for a 32-bit int, before the negation overflows.
        if (value == std::numeric_limits<T>::min())
        {
            return std::nullopt;
        }
        value = static_cast<T>(-value);
    }
    return value;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view i_text)
{
    std::string_view text = TrimWhiteSpace(i_text);
    const bool bNegative = TakeSign(text);
    // The names match by exact case. The sign is already gone, so "-NaN" also gives NaN.
    if (text == "Infinity")
    {
        return bNegative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (text == "NaN")
    {
        return std::numeric_limits<T>::quiet_NaN();
    }
    // Group separators are allowed in the integer part only.
    std::string cleaned;
    cleaned.reserve(text.size());
    bool bInFraction = false;
    for (char c : text)
    {
        if (c == '.' || c == 'e' || c == 'E')
        {
            bInFraction = true;
        }
        // Commas are dropped without checking group sizes, so "1,2,34" reads as 1234. After a
        // point or exponent they reach the character test below and fail.
        if (c == ',' && !bInFraction)
        {
            continue;
        }
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
        {
            return std::nullopt;
        }
        cleaned.push_back(c);
    }
    // std::from_chars accepts a '-' of its own, so without this test "+-5" would parse.
    if (cleaned.empty() || !((cleaned.front() >= '0' && cleaned.front() <= '9') || cleaned.front() == '.'))
    {
        return std::nullopt;
    }
    T value{};
    const char* end = cleaned.data() + cleaned.size();
    const auto result = std::from_chars(cleaned.data(), end, value, std::chars_format::general);
    // The end check rejects leftovers: "1.2.3" stops after "1.2".
    if (result.ec != std::errc() || result.ptr != end)
    {
        return std::nullopt;
    }
    return bNegative ? -value : value;
}
} // namespace

std::string_view TrimWhiteSpace(std::string_view i_text)
{
    while (!i_text.empty() && IsSpace(i_text.front()))
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && IsSpace(i_text.back()))
    {
        i_text.remove_suffix(1);
    }
    return i_text;
}

std::optional<int> ParseInt(std::string_view i_text)
{
    return ParseInteger<int>(i_text);
}
std::optional<std::int64_t> ParseInt64(std::string_view i_text)
{
    return ParseInteger<std::int64_t>(i_text);
}
std::optional<float> ParseFloat(std::string_view i_text)
{
    // Read as a double and narrow, so that a tiny value becomes 0 (or a
    // subnormal) as the platform does; a finite value too large fails.
    const std::optional<double> value = ParseFloating<double>(i_text);
    if (!value)
    {
        return std::nullopt;
    }
    // Infinity and NaN skip the range test and survive the narrowing; "1e39" is finite but above
    // the float maximum and fails.
    if (std::isfinite(*value) && std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}
std::optional<double> ParseDouble(std::string_view i_text)
{
    return ParseFloating<double>(i_text);
}

int ParseIntOr(std::string_view i_text, int i_fallback)
{
    return ParseInt(i_text).value_or(i_fallback);
}

int ParseLeadingInt(std::string_view i_text, int i_fallback)
{
    // Measures an optional sign and the digits after it, then hands just that prefix to ParseInt.
    // A lone sign or an empty prefix fails there and yields the fallback, as overflow does.
    std::string_view text = TrimWhiteSpace(i_text);
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
    {
        ++end;
    }
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
    {
        ++end;
    }
    return ParseInt(text.substr(0, end)).value_or(i_fallback);
}

std::string ToString(bool i_b)
{
    return i_b ? "True" : "False";
}
std::string ToString(std::int64_t i_value)
{
    return std::to_string(i_value);
}
std::string ToString(int i_value)
{
    return std::to_string(i_value);
}
std::string ToString(float i_value)
{
    return Format("{0}", i_value);
}
std::string ToString(double i_value)
{
    return Format("{0}", i_value);
}

std::string ToLowerAscii(std::string_view i_text)
{
    std::string out(i_text);
    for (char& c : out)
    {
        c = Lower(c);
    }
    return out;
}

std::string ToUpperAscii(std::string_view i_text)
{
    std::string out(i_text);
    for (char& c : out)
    {
        if (c >= 'a' && c <= 'z')
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

namespace detail
{
std::string_view Trim(std::string_view i_text)
{
    return TrimWhiteSpace(i_text);
}

bool EqualsIgnoreCase(std::string_view i_a, std::string_view i_b)
{
    // ASCII folding never changes the byte count, so texts of different length cannot match.
    if (i_a.size() != i_b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < i_a.size(); ++i)
    {
        if (Lower(i_a[i]) != Lower(i_b[i]))
        {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> ParseEnumNumber(std::string_view i_text)
{
    return ParseInt64(i_text);
}
} // namespace detail
} // namespace engine::text
