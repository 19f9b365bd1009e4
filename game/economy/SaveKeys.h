#pragma once

#include <cstdint>

// The built-in scrambling key of the game's save files. It defines the file format, so it keeps
// its value; it is obfuscation only, not a secret, and is never logged.
namespace SaveKeys
{
    inline constexpr std::uint32_t kSaveFileKeyHigh = 0x5A3C96E1u;
    inline constexpr std::uint32_t kSaveFileKeyLow = 0xB4D2780Fu;
    inline constexpr std::uint64_t kSaveFileKey = (std::uint64_t{kSaveFileKeyHigh} << 32) | kSaveFileKeyLow;
}
