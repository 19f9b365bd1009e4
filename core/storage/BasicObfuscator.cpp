/*
 * Holds the two shared instances and connects the byte transform to EzEncDec and the built-in key.
 */
#include "core/storage/BasicObfuscator.h"

#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"

namespace Brisko::Toolbox::Obfuscation
{

BinaryConverterHelper& BinaryConverterHelper::GetInstance()
{
    static BinaryConverterHelper ms_instance;
    return ms_instance;
}

// Changes the caller's buffer in place and returns that same buffer, not a copy.
std::vector<std::uint8_t>& XORMethod::ProcessBytes(std::vector<std::uint8_t>& io_bytes) const
{
    Serialization::EzEncDec::Apply(io_bytes, m_xorKey);
    return io_bytes;
}

BasicObfuscator& BasicObfuscator::GetInstance()
{
    static BasicObfuscator ms_instance;
    return ms_instance;
}

// Builds a new method object on each call, so no transform state is shared between calls.
XORMethod BasicObfuscator::MakeMethod()
{
    return XORMethod(Serialization::ScramblingKeys::BasicObfuscatorKey());
}

} // namespace Brisko::Toolbox::Obfuscation
