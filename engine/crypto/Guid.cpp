/*
 * Builds random GUIDs from FillRandomBytes and writes any GUID as text through ToHex.
 */
#include "engine/crypto/Guid.h"

#include "engine/crypto/RandomBytes.h"

#include <span>

namespace engine::crypto
{

std::optional<Guid> Guid::NewGuid()
{
    Bytes bytes{};
    if (!FillRandomBytes(bytes))
    {
        return std::nullopt;
    }
    // Only the high four bits change, so 0xFF becomes 0x4F; the other four stay random.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Guid(bytes);
}

std::string Guid::ToString(EGuidFormat i_eFormat, EHexCase i_eCase) const
{
    const std::span<const std::uint8_t> bytes(m_bytes);
    if (i_eFormat == EGuidFormat::N)
    {
        return ToHex(bytes, i_eCase);
    }
    // Slices of 4, 2, 2, 2 and 6 bytes give the 8-4-4-4-12 digit groups that D, B and P share.
    std::string text = ToHex(bytes.subspan(0, 4), i_eCase) + "-" + ToHex(bytes.subspan(4, 2), i_eCase) + "-" +
                       ToHex(bytes.subspan(6, 2), i_eCase) + "-" + ToHex(bytes.subspan(8, 2), i_eCase) + "-" +
                       ToHex(bytes.subspan(10, 6), i_eCase);
    switch (i_eFormat)
    {
    case EGuidFormat::B:
        return "{" + text + "}";
    case EGuidFormat::P:
        return "(" + text + ")";
    // D lands here, since N has already returned.
    default:
        return text;
    }
}

} // namespace engine::crypto
