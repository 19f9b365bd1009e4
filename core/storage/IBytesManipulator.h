#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Brisko::Toolbox::Serialization
{

// A reversible transform of serialised bytes (a scrambler). Both directions take the bytes by
// value, so a transform may work in place on a moved-in buffer.
class IBytesManipulator
{
public:
    virtual ~IBytesManipulator() = default;
    // The transformed bytes to store; nothing on failure.
    virtual std::optional<std::vector<std::uint8_t>> EncryptBytes(std::vector<std::uint8_t> i_bytes) = 0;
    // The untransformed bytes, or nothing when the input is rejected.
    virtual std::optional<std::vector<std::uint8_t>> DecryptBytes(std::vector<std::uint8_t> i_bytes) = 0;
};

} // namespace Brisko::Toolbox::Serialization
