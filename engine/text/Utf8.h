#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::text
{
// The code point whose UTF-8 form starts at io_pos, which then moves past it. Nothing, with io_pos
// unchanged, for a truncated, overlong or surrogate form or one beyond U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view i_text, std::size_t& io_pos);

// Every code point of the text is well-formed UTF-8 as DecodeUtf8 reads it.
bool IsValidUtf8(std::string_view i_text);
} // namespace engine::text
