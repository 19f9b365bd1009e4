#pragma once

#include "core/storage/IBytesManipulator.h"

#include <cstdint>
#include <span>

namespace Brisko::Toolbox::Serialization
{

// A repeating 8-byte XOR under a 64-bit key (byte i with key byte i mod 8, least significant
// first). Its own inverse; never rejects input. Obfuscation only.
class EzEncDec : public IBytesManipulator
{
public:
    explicit EzEncDec(std::int64_t i_key) : m_key(i_key) {}

    std::optional<std::vector<std::uint8_t>> EncryptBytes(std::vector<std::uint8_t> i_bytes) override;
    std::optional<std::vector<std::uint8_t>> DecryptBytes(std::vector<std::uint8_t> i_bytes) override;

    // The transform itself, in place.
    static void Apply(std::span<std::uint8_t> io_bytes, std::int64_t i_key);

private:
    std::int64_t m_key;
};

} // namespace Brisko::Toolbox::Serialization
