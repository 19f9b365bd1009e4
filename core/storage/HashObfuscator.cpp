#include "core/storage/HashObfuscator.h"

#include "core/storage/ScramblingKeys.h"
#include "engine/crypto/RandomBytes.h"

namespace Brisko::Toolbox::Serialization
{

namespace
{
void PutBigEndian(std::uint8_t* o_bytes, std::uint32_t i_word)
{
    o_bytes[0] = static_cast<std::uint8_t>(i_word >> 24);
    o_bytes[1] = static_cast<std::uint8_t>(i_word >> 16);
    o_bytes[2] = static_cast<std::uint8_t>(i_word >> 8);
    o_bytes[3] = static_cast<std::uint8_t>(i_word);
}

std::uint32_t GetBigEndian(const std::uint8_t* i_bytes)
{
    return (static_cast<std::uint32_t>(i_bytes[0]) << 24) | (static_cast<std::uint32_t>(i_bytes[1]) << 16) |
           (static_cast<std::uint32_t>(i_bytes[2]) << 8) | i_bytes[3];
}

std::uint32_t High(std::uint64_t i_value)
{
    return static_cast<std::uint32_t>(i_value >> 32);
}

std::uint32_t Low(std::uint64_t i_value)
{
    return static_cast<std::uint32_t>(i_value);
}
} // namespace

HashObfuscator::HashObfuscator(std::int64_t i_master)
    : HashObfuscator(i_master, [](std::span<std::uint8_t> o_bytes) { return engine::crypto::FillRandomBytes(o_bytes); })
{
}

HashObfuscator::HashObfuscator(std::int64_t i_master, RandomSource i_random)
    : m_iMagic(ScramblingKeys::HashObfuscatorMagic()), m_iMaster(i_master), m_CryptService(std::move(i_random)),
      m_aiBunchOPrimes(ScramblingKeys::HashObfuscatorMultipliers())
{
}

void HashObfuscator::StepStreamValue()
{
    // Arithmetic shift, then a product kept to its low 64 bits (unsigned: no overflow).
    const auto shifted = static_cast<std::uint64_t>(m_iVal >> 11);
    m_iVal = static_cast<std::int64_t>(shifted * m_aiBunchOPrimes[static_cast<std::size_t>(m_iPrimeStep)]);
    m_iPrimeStep = (m_iPrimeStep + 1) % static_cast<std::int32_t>(m_aiBunchOPrimes.size());
}

void HashObfuscator::Transform(std::span<std::uint8_t> io_bytes)
{
    m_iPrimeStep = 0;
    int k = 0;
    for (std::uint8_t& byte : io_bytes)
    {
        byte ^= static_cast<std::uint8_t>(static_cast<std::uint64_t>(m_iVal) >> (8 * (k % 8)));
        if (k == 15)
        {
            StepStreamValue();
            k = 0;
        }
        else
        {
            ++k;
        }
    }
}

std::optional<std::vector<std::uint8_t>> HashObfuscator::EncryptBytes(std::vector<std::uint8_t> i_bytes)
{
    std::array<std::uint8_t, 8> random{};
    if (!m_CryptService || !m_CryptService(random))
    {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < random.size(); ++i)
    {
        value |= static_cast<std::uint64_t>(random[i]) << (8 * i);
    }
    m_iVal = static_cast<std::int64_t>(value);
    Transform(i_bytes);

    const std::size_t at = i_bytes.size();
    i_bytes.resize(at + m_iFooterSize);
    const auto master = static_cast<std::uint64_t>(m_iMaster);
    PutBigEndian(&i_bytes[at], High(value) ^ High(master));
    PutBigEndian(&i_bytes[at + 4], Low(value) ^ Low(master));
    PutBigEndian(&i_bytes[at + 8], High(value) ^ High(m_iMagic));
    PutBigEndian(&i_bytes[at + 12], Low(value) ^ Low(m_iMagic));
    return i_bytes;
}

std::optional<std::vector<std::uint8_t>> HashObfuscator::DecryptBytes(std::vector<std::uint8_t> i_bytes)
{
    if (i_bytes.size() < static_cast<std::size_t>(m_iFooterSize))
    {
        return std::nullopt;
    }
    const std::size_t at = i_bytes.size() - m_iFooterSize;
    const auto master = static_cast<std::uint64_t>(m_iMaster);
    const std::uint32_t high = GetBigEndian(&i_bytes[at]) ^ High(master);
    const std::uint32_t low = GetBigEndian(&i_bytes[at + 4]) ^ Low(master);
    if ((GetBigEndian(&i_bytes[at + 8]) ^ high) != High(m_iMagic) ||
        (GetBigEndian(&i_bytes[at + 12]) ^ low) != Low(m_iMagic))
    {
        return std::nullopt;
    }
    m_iVal = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
    i_bytes.resize(at);
    Transform(i_bytes);
    return i_bytes;
}

} // namespace Brisko::Toolbox::Serialization
