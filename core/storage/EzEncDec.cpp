#include "core/storage/EzEncDec.h"

namespace Brisko::Toolbox::Serialization
{

void EzEncDec::Apply(std::span<std::uint8_t> io_bytes, std::int64_t i_key)
{
    const auto key = static_cast<std::uint64_t>(i_key);
    for (std::size_t i = 0; i < io_bytes.size(); ++i)
    {
        io_bytes[i] ^= static_cast<std::uint8_t>(key >> (8 * (i % 8)));
    }
}

std::optional<std::vector<std::uint8_t>> EzEncDec::EncryptBytes(std::vector<std::uint8_t> i_bytes)
{
    Apply(i_bytes, m_key);
    return i_bytes;
}

std::optional<std::vector<std::uint8_t>> EzEncDec::DecryptBytes(std::vector<std::uint8_t> i_bytes)
{
    Apply(i_bytes, m_key);
    return i_bytes;
}

} // namespace Brisko::Toolbox::Serialization
