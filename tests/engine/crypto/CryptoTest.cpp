/*
 * Checks the digest, random, GUID and Base64 helpers against published vectors and against
 * properties that random output must have. Operations that can fail return an optional, so the
 * tests assert that it holds a value before they look inside. Text goes through BytesOf where a
 * function takes raw bytes.
 */
#include "engine/crypto/Base64.h"
#include "engine/crypto/Guid.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/RandomBytes.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace
{

using engine::crypto::EGuidFormat;
using engine::crypto::EHexCase;

// Copies the characters without a terminator. A plain C string passed here ends at its first zero,
// so text with zeros inside needs a string that carries its length.
std::vector<std::uint8_t> BytesOf(std::string_view i_text)
{
    return {i_text.begin(), i_text.end()};
}

TEST(Md5, KnownVectors)
{
    // The test suite of RFC 1321.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : vectors)
    {
        EXPECT_EQ(engine::crypto::Md5Hex(text, EHexCase::Lower), hex) << text;
    }
    EXPECT_EQ(engine::crypto::Md5Hex("", EHexCase::Upper), "D41D8CD98F00B204E9800998ECF8427E");

    // Bytes with zeros inside are hashed whole, and the text form hashes the same bytes.
    const std::string withZero("a\0b", 3);
    // The string above is given its length of 3, or it would end at the zero and hold only "a".
    // The temporary vector lives until the end of this statement, long enough for the span over
    // it.
    const std::optional<engine::crypto::Md5Digest> digest =
        engine::crypto::Md5(std::span<const std::uint8_t>(BytesOf(withZero)));
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest, engine::crypto::Md5(withZero));
    // Equal digests here would mean that hashing had stopped at the zero.
    EXPECT_NE(digest, engine::crypto::Md5("a"));
}

TEST(RandomBytes, FillsTheRequestedCount)
{
    // Asking for no bytes succeeds with an empty vector and is not a failure.
    EXPECT_EQ(engine::crypto::RandomBytes(0), std::vector<std::uint8_t>{});
    const std::optional<std::vector<std::uint8_t>> first = engine::crypto::RandomBytes(32);
    const std::optional<std::vector<std::uint8_t>> second = engine::crypto::RandomBytes(32);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 32u);
    // Two draws of 32 random bytes are equal with a chance of 1 in 2^256, so a match means the
    // source repeats itself.
    EXPECT_NE(*first, *second);
    EXPECT_NE(*first, std::vector<std::uint8_t>(32, 0));
}

TEST(Guid, FormatsAsDotNetDoes)
{
    engine::crypto::Guid::Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Gives each byte two equal hex digits: i = 10 makes 0xa0 + 0x0a = 0xaa, and i = 15 makes
        // 0xff, which still fits a byte.
        bytes[i] = static_cast<std::uint8_t>(0x10 * (i % 16) + i);
    }
    const engine::crypto::Guid guid(bytes);
    // The digits follow the array from first byte to last, with no swapping inside the first three
    // groups.
    EXPECT_EQ(guid.ToString(EGuidFormat::N), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(guid.ToString(EGuidFormat::N, EHexCase::Upper), "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(guid.ToString(EGuidFormat::B), "{00112233-4455-6677-8899-aabbccddeeff}");
    EXPECT_EQ(guid.ToString(EGuidFormat::P), "(00112233-4455-6677-8899-aabbccddeeff)");
    EXPECT_TRUE(engine::crypto::Guid().IsEmpty());
    EXPECT_EQ(engine::crypto::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, NewGuidsAreRandomVersion4)
{
    // The fixed 4 is the version digit. The digit that opens the fourth group carries the variant
    // bits 10 on top, which leaves 8, 9, a or b.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        const std::optional<engine::crypto::Guid> guid = engine::crypto::Guid::NewGuid();
        ASSERT_TRUE(guid);
        const std::string text = guid->ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    // The set drops duplicates, so a size of 64 proves that no GUID came twice.
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // "f" is 0x66, or 01100110: its first six bits make 25 (Z), the remaining two are filled up
    // with zeros to 32 (g), and two = signs complete the group of four.
    for (const auto& [plain, encoded] : vectors)
    {
        EXPECT_EQ(engine::crypto::Base64Encode(BytesOf(plain)), encoded);
        EXPECT_EQ(engine::crypto::Base64Decode(encoded), BytesOf(plain)) << encoded;
    }

    // Covers each byte value once. As 256 is 85 * 3 + 1, the text also ends in a padded group.
    std::vector<std::uint8_t> all(256);
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        all[i] = static_cast<std::uint8_t>(255 - i);
    }
    const std::string encoded = engine::crypto::Base64Encode(all);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(engine::crypto::Base64Decode(encoded), all);
    // Spaces, tabs and line breaks are skipped wherever they stand, even between groups.
    EXPECT_EQ(engine::crypto::Base64Decode(" Zm9v\r\nYmE=\t"), BytesOf("fooba"));
}

TEST(Base64, RefusesMalformedText)
{
    // Covers missing padding, too much of it, padding in the middle, data after padding, a byte
    // beyond ASCII, and the - and _ of the URL-safe alphabet, which this decoder does not take.
    for (const char* text : {"Zg", "Zg=", "Z===", "====", "Zg==Zm8=", "Zm9v-A==", "Zm=v", "Zm9\x80", "Zm9v_g=="})
    {
        EXPECT_FALSE(engine::crypto::Base64Decode(text)) << text;
    }
}

} // namespace
