#pragma once

#include "engine/crypto/Hex.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::crypto
{

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 through OpenSSL; nullopt only when the library refuses the digest (e.g. a FIPS-only
// configuration).
std::optional<Md5Digest> Md5(std::span<const std::uint8_t> i_bytes);
// The digest of the text's bytes (UTF-8 as stored).
std::optional<Md5Digest> Md5(std::string_view i_text);
// 32 hexadecimal digits of the text's digest.
std::optional<std::string> Md5Hex(std::string_view i_text, EHexCase i_eCase);

} // namespace engine::crypto
