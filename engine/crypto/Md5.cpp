/*
 * Computes MD5 digests with OpenSSL's one-shot EVP call; the text and hex forms both end in the
 * byte overload.
 */
#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

namespace engine::crypto
{

std::optional<Md5Digest> Md5(std::span<const std::uint8_t> i_bytes)
{
    Md5Digest digest{};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; the length check also makes sure all 16 bytes were written.
    if (EVP_Digest(i_bytes.data(), i_bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
    {
        return std::nullopt;
    }
    return digest;
}

std::optional<Md5Digest> Md5(std::string_view i_text)
{
    return Md5(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(i_text.data()), i_text.size()));
}

std::optional<std::string> Md5Hex(std::string_view i_text, EHexCase i_eCase)
{
    // A failed digest is passed on as nullopt, never as empty text.
    const std::optional<Md5Digest> digest = Md5(i_text);
    if (!digest)
    {
        return std::nullopt;
    }
    return ToHex(*digest, i_eCase);
}

} // namespace engine::crypto
