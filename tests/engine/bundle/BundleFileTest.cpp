/*
 * Checks the bundle format from both sides: what Write produces, Read must give back in the same
 * order, and damaged or out-of-range input must be refused. TwoAssets builds the valid file that
 * the round trip reads and that the refusal cases cut short or patch.
 */
#include "engine/bundle/BundleFile.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::bundle::BundleAsset;
using engine::bundle::BundleFile;
using engine::bundle::EAssetKind;

std::vector<std::uint8_t> Bytes(const std::string& i_text)
{
    return {i_text.begin(), i_text.end()};
}

std::vector<std::uint8_t> TwoAssets()
{
    return BundleFile::Write({BundleAsset{EAssetKind::Text, "GlossanStructure", Bytes("hello")},
                              BundleAsset{EAssetKind::Json, "config", Bytes("{}")}});
}

TEST(BundleFile, WrittenBundlesReadBackInOrder)
{
    const std::vector<std::uint8_t> file = TwoAssets();
    std::string error;
    const auto assets = BundleFile::Read(file, &error);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(assets) << error;
    ASSERT_EQ(assets->size(), 2u);
    EXPECT_EQ((*assets)[0].m_sName, "GlossanStructure");
    EXPECT_EQ((*assets)[0].m_bytes, Bytes("hello"));
    EXPECT_EQ((*assets)[1].m_eKind, EAssetKind::Json);
    // A bundle without assets is valid, unlike a file without bytes, which is refused below.
    EXPECT_TRUE(BundleFile::Read(BundleFile::Write({})));
}

TEST(BundleFile, RefusesTruncatedOversizedAndMalformedFiles)
{
    const std::vector<std::uint8_t> good = TwoAssets();
    // Changes one byte in a fresh copy, so each patched case has a single defect and the good file
    // stays intact for the next.
    const auto patched = [&good](std::size_t i_at, std::uint8_t i_value)
    {
        std::vector<std::uint8_t> bytes = good;
        bytes[i_at] = i_value;
        return bytes;
    };
    // Header: magic 0-7, version 8-11, count 12-15; the first entry: kind 16, name length 17-18.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"truncated header", std::vector<std::uint8_t>(good.begin(), good.begin() + 10)},
        {"truncated table", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"truncated data", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"bad magic", patched(0, 'X')},
        {"bad version", patched(8, 2)},
        {"huge count", patched(15, 0x7f)},
        {"unknown kind", patched(16, 9)},
        {"empty name", patched(17, 0)},
        {"oversized", std::vector<std::uint8_t>(BundleFile::kMaxFileBytes + 1, 0)},
    };
    // The cuts at 10 and 20 bytes end inside the version and inside the first entry. The first
    // name has 16 characters and its length is stored low byte first, so clearing byte 17 turns 16
    // into 0.
    for (const auto& [name, bytes] : cases)
    {
        std::string error;
        EXPECT_FALSE(BundleFile::Read(bytes, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(BundleFile, ContentHashIsTheFirstHalfOfSha256)
{
    // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223 b00361a396177a9cb410ff61f20015ad
    EXPECT_EQ(BundleFile::ContentHash(Bytes("abc")), "ba7816bf8f01cfea414140de5dae2223");
}

TEST(BundleFile, WriteRefusesAssetsOutsideTheLimits)
{
    // Write reports a refusal as an empty result. That can't be mistaken for a bundle without
    // assets, which still has bytes that Read accepts.
    EXPECT_TRUE(BundleFile::Write({BundleAsset{EAssetKind::Text, "", {}}}).empty());
    // A length of 256 would fit the two-byte length field, so this limit is a rule of its own.
    EXPECT_TRUE(BundleFile::Write({BundleAsset{EAssetKind::Text, std::string(256, 'a'), {}}}).empty());
}
} // namespace
