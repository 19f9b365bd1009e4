/*
 * Converts between a list of assets and one flat buffer: a header with magic, version and count,
 * then a table entry per asset, then the assets' bytes end to end. Read checks counts, sizes and
 * offsets before it uses them, stops at the first problem with a reason, and returns copies that
 * do not depend on the input. Write lays out the same format and reports failure as an empty
 * vector. ContentHash works on any bytes and needs neither.
 */
#include "engine/bundle/BundleFile.h"

#include "engine/crypto/Hex.h"

#include <algorithm>
#include <openssl/sha.h>

namespace engine::bundle
{
namespace
{
constexpr std::size_t kHeaderBytes = BundleFile::kMagic.size() + 4 + 4;
// Kind, name length, offset and size: 11 bytes, with the name itself not counted.
constexpr std::size_t kEntryFixedBytes = 1 + 2 + 4 + 4;
// Read refuses kinds above this one, so an enumerator added after Scene needs this line changed as
// well.
constexpr std::uint8_t kLastKind = static_cast<std::uint8_t>(EAssetKind::Scene);

// Reads forward through the bytes without checking bounds itself: the caller must ask Has before
// each read or group of reads.
class Cursor
{
public:
    explicit Cursor(std::span<const std::uint8_t> i_bytes) : m_bytes(i_bytes) {}

    // Compares with what is left instead of adding to the position, so a huge count cannot wrap
    // round and pass.
    bool Has(std::size_t i_count) const { return m_bytes.size() - m_pos >= i_count; }
    std::uint8_t U8() { return m_bytes[m_pos++]; }
    std::uint32_t U16() { return Little(2); }
    std::uint32_t U32() { return Little(4); }
    std::span<const std::uint8_t> Take(std::size_t i_count)
    {
        const std::span<const std::uint8_t> part = m_bytes.subspan(m_pos, i_count);
        m_pos += i_count;
        return part;
    }
    std::size_t Position() const { return m_pos; }

private:
    std::uint32_t Little(int i_count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < i_count; ++i)
        {
            // Lowest byte first: 34 12 reads as 0x1234.
            value |= static_cast<std::uint32_t>(m_bytes[m_pos++]) << (8 * i);
        }
        return value;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

void PutLittle(std::vector<std::uint8_t>& io_out, std::uint32_t i_value, int i_count)
{
    for (int i = 0; i < i_count; ++i)
    {
        io_out.push_back(static_cast<std::uint8_t>(i_value >> (8 * i)));
    }
}

std::nullopt_t Fail(std::string* o_error, const char* i_reason)
{
    if (o_error != nullptr)
    {
        *o_error = i_reason;
    }
    return std::nullopt;
}
} // namespace

std::optional<std::vector<BundleAsset>> BundleFile::Read(std::span<const std::uint8_t> i_bytes, std::string* o_error)
{
    if (i_bytes.size() > kMaxFileBytes)
    {
        return Fail(o_error, "bundle larger than the limit");
    }
    Cursor cursor(i_bytes);
    // The length is tested first, since comparing the magic would read past the end of a shorter
    // input.
    if (!cursor.Has(kHeaderBytes) || !std::equal(kMagic.begin(), kMagic.end(), i_bytes.begin()))
    {
        return Fail(o_error, "not a bundle");
    }
    cursor.Take(kMagic.size());
    if (cursor.U32() != kVersion)
    {
        return Fail(o_error, "unknown bundle version");
    }
    const std::uint32_t count = cursor.U32();
    // Bounds the count before memory is reserved for it. Names are left out, so this is a minimum:
    // 3 entries need at least 33 bytes.
    if (count > kMaxAssets || !cursor.Has(static_cast<std::size_t>(count) * kEntryFixedBytes))
    {
        return Fail(o_error, "table of contents out of bounds");
    }
    struct Entry
    {
        std::uint8_t m_kind;
        std::span<const std::uint8_t> m_name;
        std::uint32_t m_offset;
        std::uint32_t m_size;
    };
    std::vector<Entry> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Needed again for each entry, because the names already read have used bytes that the
        // check above did not count.
        if (!cursor.Has(kEntryFixedBytes))
        {
            return Fail(o_error, "table of contents truncated");
        }
        Entry entry{};
        entry.m_kind = cursor.U8();
        const std::uint32_t nameBytes = cursor.U16();
        // The 8 covers the offset and size that follow the name, so the three reads below need no
        // further check.
        if (entry.m_kind > kLastKind || nameBytes == 0 || nameBytes > kMaxNameBytes || !cursor.Has(nameBytes + 8))
        {
            return Fail(o_error, "malformed table entry");
        }
        entry.m_name = cursor.Take(nameBytes);
        entry.m_offset = cursor.U32();
        entry.m_size = cursor.U32();
        entries.push_back(entry);
    }
    // Offsets count from the end of the table, which is known only once all names have been read;
    // hence the second pass.
    const std::size_t dataStart = cursor.Position();
    std::vector<BundleAsset> assets;
    assets.reserve(count);
    for (const Entry& entry : entries)
    {
        const std::size_t begin = dataStart + entry.m_offset;
        // The start is checked first so that the subtraction cannot wrap. An empty asset starting
        // exactly at the end is accepted.
        if (begin > i_bytes.size() || entry.m_size > i_bytes.size() - begin)
        {
            return Fail(o_error, "asset data out of bounds");
        }
        const std::span<const std::uint8_t> data = i_bytes.subspan(begin, entry.m_size);
        assets.push_back(BundleAsset{static_cast<EAssetKind>(entry.m_kind),
                                     std::string(entry.m_name.begin(), entry.m_name.end()),
                                     std::vector<std::uint8_t>(data.begin(), data.end())});
    }
    return assets;
}

std::vector<std::uint8_t> BundleFile::Write(const std::vector<BundleAsset>& i_assets)
{
    if (i_assets.size() > kMaxAssets)
    {
        // Empty cannot be mistaken for a bundle without assets, which still has its header.
        return {};
    }
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    PutLittle(out, kVersion, 4);
    PutLittle(out, static_cast<std::uint32_t>(i_assets.size()), 4);
    std::size_t offset = 0;
    for (const BundleAsset& asset : i_assets)
    {
        if (asset.m_sName.empty() || asset.m_sName.size() > kMaxNameBytes ||
            offset + asset.m_bytes.size() > kMaxFileBytes)
        {
            return {};
        }
        out.push_back(static_cast<std::uint8_t>(asset.m_eKind));
        PutLittle(out, static_cast<std::uint32_t>(asset.m_sName.size()), 2);
        out.insert(out.end(), asset.m_sName.begin(), asset.m_sName.end());
        // The offset is the sum of the sizes before it: after assets of 10 and 5 bytes, the third
        // gets 15.
        PutLittle(out, static_cast<std::uint32_t>(offset), 4);
        PutLittle(out, static_cast<std::uint32_t>(asset.m_bytes.size()), 4);
        offset += asset.m_bytes.size();
    }
    // Must follow the table's order, from which the offsets were computed.
    for (const BundleAsset& asset : i_assets)
    {
        out.insert(out.end(), asset.m_bytes.begin(), asset.m_bytes.end());
    }
    // The check in the loop counts asset bytes alone; this one includes the header and the table,
    // so Read's size limit holds for the result.
    if (out.size() > kMaxFileBytes)
    {
        return {};
    }
    return out;
}

std::string BundleFile::ContentHash(std::span<const std::uint8_t> i_bytes)
{
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(i_bytes.data(), i_bytes.size(), digest.data());
    // Only the first 16 of the digest's 32 bytes are kept, which gives 32 hex digits.
    return crypto::ToHex(std::span<const std::uint8_t>(digest.data(), 16), crypto::EHexCase::Lower);
}
} // namespace engine::bundle
