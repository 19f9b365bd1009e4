#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto
{

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::span<const std::uint8_t> i_bytes);

// Decodes standard Base64. Blanks, tabs and line breaks anywhere are skipped; otherwise the
// text must be whole padded groups of four from the alphabet, or nullopt is returned.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view i_text);

} // namespace engine::crypto
