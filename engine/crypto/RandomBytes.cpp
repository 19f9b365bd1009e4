/*
 * Fills caller buffers or new vectors with random bytes from OpenSSL, stopping at the first
 * failure.
 */
#include "engine/crypto/RandomBytes.h"

#include <algorithm>
#include <climits>
#include <openssl/rand.h>

namespace engine::crypto
{

bool FillRandomBytes(std::span<std::uint8_t> o_bytes)
{
    // RAND_bytes takes an int count; larger requests go in chunks.
    while (!o_bytes.empty())
    {
        const std::size_t chunk = std::min<std::size_t>(o_bytes.size(), INT_MAX);
        if (RAND_bytes(o_bytes.data(), static_cast<int>(chunk)) != 1)
        {
            // Chunks before the failing one have already been written, so the buffer may be partly
            // filled.
            return false;
        }
        o_bytes = o_bytes.subspan(chunk);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> RandomBytes(std::size_t i_count)
{
    // A count of 0 skips the loop and succeeds with an empty vector.
    std::vector<std::uint8_t> bytes(i_count);
    if (!FillRandomBytes(bytes))
    {
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine::crypto
