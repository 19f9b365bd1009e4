#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::crypto
{

// Cryptographically strong random bytes (OpenSSL RAND_bytes). Failure is reported: false /
// nullopt, and the output must then not be used.
bool FillRandomBytes(std::span<std::uint8_t> o_bytes);
std::optional<std::vector<std::uint8_t>> RandomBytes(std::size_t i_count);

} // namespace engine::crypto
