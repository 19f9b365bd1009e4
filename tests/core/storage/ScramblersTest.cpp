/*
 * Tests two byte scramblers: one XORs the data with a repeating eight-byte key, the other XORs it
 * with a changing key stream and appends a sixteen-byte trailer. The second draws its start value
 * from a random source, which tests can replace by a fixed one to get repeatable output. Stored
 * fixture files then pin the built-in keys, while the other tests check round trips, rejected
 * trailers and the stepping of the stream.
 */
#include "core/storage/EzEncDec.h"
#include "core/storage/HashObfuscator.h"
#include "core/storage/ScramblingKeys.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>

namespace
{

using Brisko::Toolbox::Serialization::EzEncDec;
using Brisko::Toolbox::Serialization::HashObfuscator;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using Bytes = std::vector<std::uint8_t>;

// Neighbouring bytes differ, so a shifted or swapped position shows up. The values wrap to 0 after
// 255.
Bytes Counting(std::size_t i_count)
{
    Bytes bytes(i_count);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// A file that cannot be opened gives an empty vector, which equals none of the expected outputs.
Bytes ReadFixture(const std::string& i_name)
{
    std::ifstream in(std::string(SKILLET_TEST_FIXTURES) + "/storage/" + i_name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A random source that hands out a fixed stream value.
HashObfuscator::RandomSource Fixed(std::uint64_t i_value)
{
    return [i_value](std::span<std::uint8_t> o_bytes)
    {
        for (std::size_t i = 0; i < o_bytes.size(); ++i)
        {
            // Lowest byte first, starting over after eight: 0x0123456789ABCDEF gives EF, CD, AB
            // and so on up to 01.
            o_bytes[i] = static_cast<std::uint8_t>(i_value >> (8 * (i % 8)));
        }
        return true;
    };
}

TEST(ScramblingKeys, GoldenFilesPinEveryBuiltInValue)
{
    // Each built-in XOR key over the bytes 0..63, and the app save scrambler over the same bytes
    // with a pinned stream value (which pins the master key, the magic and the multipliers).
    const struct
    {
        const char* m_sFile;
        std::int64_t m_key;
    } xorKeys[] = {
        {"xor-advert-save.bin", ScramblingKeys::AdvertSaveKey()},
        {"xor-text-saver.bin", ScramblingKeys::TextSaverKey()},
        {"xor-game-save.bin", ScramblingKeys::GameSaveKey()},
        {"xor-obfuscated-value.bin", ScramblingKeys::BasicObfuscatorKey()},
    };
    for (const auto& key : xorKeys)
    {
        EXPECT_EQ(*EzEncDec(key.m_key).EncryptBytes(Counting(64)), ReadFixture(key.m_sFile)) << key.m_sFile;
    }
    HashObfuscator slots(ScramblingKeys::AppSaveMasterKey(), Fixed(0x0123456789ABCDEFull));
    EXPECT_EQ(*slots.EncryptBytes(Counting(64)), ReadFixture("hash-app-save.bin"));
    // Needs no fixed source, because the start value travels inside the sealed bytes.
    EXPECT_EQ(*HashObfuscator(ScramblingKeys::AppSaveMasterKey()).DecryptBytes(ReadFixture("hash-app-save.bin")),
              Counting(64));
}

TEST(EzEncDec, RepeatingXorIsItsOwnInverse)
{
    EzEncDec scrambler(0x0102030405060708);
    const Bytes plain = Counting(20);
    const Bytes scrambled = *scrambler.EncryptBytes(plain);
    EXPECT_NE(scrambled, plain);
    // The key is applied from its lowest byte: 08 meets byte 0, 01 meets byte 7, and byte 8 starts
    // the key again. The results are 8, 6 and 0.
    EXPECT_EQ(scrambled[0], plain[0] ^ 0x08);
    EXPECT_EQ(scrambled[7], plain[7] ^ 0x01);
    EXPECT_EQ(scrambled[8], plain[8] ^ 0x08);
    EXPECT_EQ(*scrambler.DecryptBytes(scrambled), plain);
    EXPECT_TRUE(scrambler.EncryptBytes({})->empty());

    // Only the low key byte set: only bytes 0, 8, 16 change.
    const Bytes lowOnly = *EzEncDec(0x5A).EncryptBytes(Bytes(20, 0));
    for (std::size_t i = 0; i < lowOnly.size(); ++i)
    {
        EXPECT_EQ(lowOnly[i], i % 8 == 0 ? 0x5A : 0x00) << i;
    }
}

TEST(HashObfuscator, RoundTripsWithAFreshStreamValueEachTime)
{
    HashObfuscator scrambler(ScramblingKeys::AppSaveMasterKey());
    // Includes empty input and the sizes on both sides of sixteen, where the stream value steps.
    for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 100u})
    {
        const Bytes plain = Counting(size);
        const Bytes first = *scrambler.EncryptBytes(plain);
        ASSERT_EQ(first.size(), size + 16);
        EXPECT_EQ(*scrambler.DecryptBytes(first), plain) << size;
        if (size >= 8)
        {
            EXPECT_NE(*scrambler.EncryptBytes(plain), first) << "two writes of the same bytes differ";
        }
    }
}

TEST(HashObfuscator, RejectsShortForeignOrDamagedTrailers)
{
    HashObfuscator scrambler(ScramblingKeys::AppSaveMasterKey());
    const Bytes sealed = *scrambler.EncryptBytes(Counting(40));

    // One byte short of a trailer.
    EXPECT_FALSE(scrambler.DecryptBytes(Bytes(15, 0)).has_value());
    // A single differing key bit is enough for the trailer to be refused.
    EXPECT_FALSE(HashObfuscator(ScramblingKeys::AppSaveMasterKey() ^ 1).DecryptBytes(sealed).has_value());
    // Flips one bit in each of the last eight bytes in turn; damage to any one of them must be
    // noticed.
    for (std::size_t at = sealed.size() - 8; at < sealed.size(); ++at)
    {
        Bytes damaged = sealed;
        damaged[at] ^= 0x04;
        EXPECT_FALSE(scrambler.DecryptBytes(damaged).has_value()) << at;
    }
    // The data is not checked: a flipped data bit flips only that bit of the output.
    Bytes flipped = sealed;
    // Byte 21 lies in the data, since the trailer of these 40 bytes starts at index 40.
    flipped[21] ^= 0x10;
    Bytes expected = Counting(40);
    expected[21] ^= 0x10;
    EXPECT_EQ(*scrambler.DecryptBytes(flipped), expected);
}

TEST(HashObfuscator, StepsTheStreamValueAfterEachSixteenBytes)
{
    // With a zero input the output is the key stream itself.
    const std::uint64_t value = 0x8877665544332211ull;
    HashObfuscator scrambler(0, Fixed(value));
    // Thirty-three bytes cover two full runs of sixteen and the first byte of a third.
    const Bytes stream = *scrambler.EncryptBytes(Bytes(33, 0));
    for (std::size_t i = 0; i < 16; ++i)
    {
        // The eight bytes of the value are used twice per run: positions 0 and 8 both give 0x11,
        // and position 7 gives 0x88.
        EXPECT_EQ(stream[i], static_cast<std::uint8_t>(value >> (8 * (i % 8)))) << i;
    }
    // Arithmetic shift (the value is negative), times the first multiplier, modulo 2^64.
    const auto stepped = static_cast<std::uint64_t>(static_cast<std::int64_t>(value) >> 11) *
                         ScramblingKeys::HashObfuscatorMultipliers()[0];
    for (std::size_t i = 16; i < 32; ++i)
    {
        EXPECT_EQ(stream[i], static_cast<std::uint8_t>(stepped >> (8 * (i % 8)))) << i;
    }
    // Without a second step this byte would repeat the lowest byte of the stepped value.
    EXPECT_NE(stream[32], static_cast<std::uint8_t>(stepped));
}

} // namespace
