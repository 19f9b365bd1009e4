#pragma once

#include "core/storage/IBytesManipulator.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace Brisko::Toolbox::Serialization
{

// A scrambler with a fresh random stream value per write, a key stream stepped every 16 bytes
// and a 16-byte check trailer (stream value XOR master key, stream value XOR magic, as four
// big-endian words). Decryption rejects inputs shorter than the trailer or with a wrong check;
// the data itself is not checked. One object must not run two transforms at once.
class HashObfuscator : public IBytesManipulator
{
public:
    // Fills the span with random bytes; false when no randomness is available.
    using RandomSource = std::function<bool(std::span<std::uint8_t>)>;

    explicit HashObfuscator(std::int64_t i_master);
    // Tests pin the stream value through the random source.
    HashObfuscator(std::int64_t i_master, RandomSource i_random);

    // Nothing when no random stream value could be drawn.
    std::optional<std::vector<std::uint8_t>> EncryptBytes(std::vector<std::uint8_t> i_bytes) override;
    std::optional<std::vector<std::uint8_t>> DecryptBytes(std::vector<std::uint8_t> i_bytes) override;

    static constexpr std::int32_t m_iFooterSize = 16;

private:
    void Transform(std::span<std::uint8_t> io_bytes);
    void StepStreamValue();

    const std::uint64_t m_iMagic;
    std::int64_t m_iMaster;
    std::int64_t m_iVal = 0;
    std::int32_t m_iPrimeStep = 0;
    RandomSource m_CryptService;
    std::array<std::uint64_t, 21> m_aiBunchOPrimes;
};

} // namespace Brisko::Toolbox::Serialization
