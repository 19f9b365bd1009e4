#pragma once

#include <array>
#include <cstdint>

namespace Brisko::Toolbox::Serialization
{

// The one home of every built-in scrambling value. They obfuscate files against a casual look
// only and protect nothing: anyone with the binary has them. They define the formats of files
// already on devices, so their values never change. Never log or show them.
class ScramblingKeys
{
public:
    // HashObfuscator: the trailer's check value and the key-stream multipliers.
    static std::uint64_t HashObfuscatorMagic();
    static const std::array<std::uint64_t, 21>& HashObfuscatorMultipliers();

    // The key ObfuscatedObject values are XOR-ed with.
    static std::int64_t BasicObfuscatorKey();

    // Keys of the stored files: the advert save file (EzEncDec), the app save slots
    // (HashObfuscator master key), the text saver (EzEncDec before Base64) and the game's save
    // files (8-byte XOR).
    static std::int64_t AdvertSaveKey();
    static std::int64_t AppSaveMasterKey();
    static std::int64_t TextSaverKey();
    static std::int64_t GameSaveKey();
};

} // namespace Brisko::Toolbox::Serialization
