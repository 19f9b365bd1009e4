#pragma once

#include "engine/crypto/Hex.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine::crypto
{

// Text forms of a GUID, as .NET names them:
// N  32 digits                                   00000000000000000000000000000000
// D  hyphenated                                  00000000-0000-0000-0000-000000000000
// B  hyphenated in braces                        {00000000-0000-0000-0000-000000000000}
// P  hyphenated in parentheses                   (00000000-0000-0000-0000-000000000000)
enum class EGuidFormat
{
    N,
    D,
    B,
    P,
};

// A 128-bit identifier. Bytes are kept in the order they are written in the text forms.
class Guid
{
public:
    using Bytes = std::array<std::uint8_t, 16>;

    Guid() = default; // the empty GUID, all zero
    explicit Guid(const Bytes& i_bytes) : m_bytes(i_bytes) {}

    // A random version-4 GUID (RFC 4122 variant); nullopt when no random bytes could be had.
    static std::optional<Guid> NewGuid();

    std::string ToString(EGuidFormat i_eFormat = EGuidFormat::D, EHexCase i_eCase = EHexCase::Lower) const;
    const Bytes& GetBytes() const { return m_bytes; }
    bool IsEmpty() const { return m_bytes == Bytes{}; }

    bool operator==(const Guid&) const = default;

private:
    Bytes m_bytes{};
};

} // namespace engine::crypto
