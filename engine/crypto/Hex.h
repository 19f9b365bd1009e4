#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine::crypto
{

enum class EHexCase
{
    Lower,
    Upper,
};

// Two hexadecimal digits per byte, no separators.
std::string ToHex(std::span<const std::uint8_t> i_bytes, EHexCase i_eCase);

} // namespace engine::crypto
