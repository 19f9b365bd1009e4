#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::bundle
{
// The kinds of asset a bundle carries; all of them are data, never code.
enum class EAssetKind : std::uint8_t
{
    Text = 0,
    Xml = 1,
    Json = 2,
    Image = 3,
    Scene = 4,
};

struct BundleAsset
{
    EAssetKind m_eKind = EAssetKind::Text;
    std::string m_sName;
    std::vector<std::uint8_t> m_bytes;
};

// A content bundle file (see README.md): a header, a table of contents and the asset bytes. Every count,
// length and offset is checked against the limits and the file size before anything is allocated.
class BundleFile
{
public:
    static constexpr std::array<std::uint8_t, 8> kMagic{'S', 'K', 'B', 'U', 'N', 'D', 'L', 'E'};
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
    static constexpr std::uint32_t kMaxAssets = 4096;
    static constexpr std::size_t kMaxNameBytes = 255;

    // nullopt with the reason in o_error when the bytes are not a well-formed bundle within the limits.
    static std::optional<std::vector<BundleAsset>> Read(std::span<const std::uint8_t> i_bytes,
                                                        std::string* o_error = nullptr);
    // Empty when an asset breaks a limit (a name too long or empty, too many assets, too large).
    static std::vector<std::uint8_t> Write(const std::vector<BundleAsset>& i_assets);

    // The bundle's content hash: the first 128 bits of its SHA-256, as 32 lower-case hex digits.
    static std::string ContentHash(std::span<const std::uint8_t> i_bytes);
};
} // namespace engine::bundle
