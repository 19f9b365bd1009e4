/*
 * Writes bytes as hexadecimal text by table lookup, in either letter case.
 */
#include "engine/crypto/Hex.h"

namespace engine::crypto
{

std::string ToHex(std::span<const std::uint8_t> i_bytes, EHexCase i_eCase)
{
    const char* digits = i_eCase == EHexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(i_bytes.size() * 2);
    for (const std::uint8_t byte : i_bytes)
    {
        // The high half goes first, so 0x2F gives "2f" in lower case.
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

} // namespace engine::crypto
