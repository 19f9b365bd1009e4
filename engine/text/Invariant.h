#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text
{
// Culture-invariant number texts.
//
// Parsing trims white space at both ends and takes an optional leading
// sign; integers are plain decimal digits and fail on overflow; floating
// point also takes a decimal point, an exponent, "," group separators in
// the integer part, and "Infinity", "-Infinity", "NaN". A value beyond the
// float or double range fails.
std::optional<int> ParseInt(std::string_view i_text);
std::optional<std::int64_t> ParseInt64(std::string_view i_text);
std::optional<float> ParseFloat(std::string_view i_text);
std::optional<double> ParseDouble(std::string_view i_text);

// The parsed value, or i_fallback when the text does not parse.
int ParseIntOr(std::string_view i_text, int i_fallback);

// Lenient integer read: the leading integer of the text after white
// space ("12abc" gives 12, "  -3.7" gives -3); i_fallback when the text
// does not start with digits or the number overflows.
int ParseLeadingInt(std::string_view i_text, int i_fallback);

// The platform's default text of a value: "True"/"False", decimal digits,
// the shortest round-trip text of a float or double ("0.1", "1E+20").
std::string ToString(bool i_b);
std::string ToString(std::int64_t i_value);
std::string ToString(int i_value);
std::string ToString(float i_value);
std::string ToString(double i_value);

// ASCII case helpers (no Unicode case mapping).
std::string ToLowerAscii(std::string_view i_text);
std::string ToUpperAscii(std::string_view i_text);
std::string_view TrimWhiteSpace(std::string_view i_text);
} // namespace engine::text
