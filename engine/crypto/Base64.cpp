/*
 * Turns bytes into padded Base64 text and back, using no state beyond a constant alphabet.
 * Encoding packs three bytes into a 24-bit group and looks up four 6-bit values. Decoding first
 * strips white space, then rebuilds each group through SextetOf and cuts it back into bytes,
 * giving up at the first character that does not fit.
 */
#include "engine/crypto/Base64.h"

namespace engine::crypto
{

namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: 'A' gives 0, 'a' 26, '0' 52. Anything outside the alphabet, "=" included,
// gives -1, so the caller must deal with padding first.
int SextetOf(char i_c)
{
    if (i_c >= 'A' && i_c <= 'Z')
    {
        return i_c - 'A';
    }
    if (i_c >= 'a' && i_c <= 'z')
    {
        return i_c - 'a' + 26;
    }
    if (i_c >= '0' && i_c <= '9')
    {
        return i_c - '0' + 52;
    }
    if (i_c == '+')
    {
        return 62;
    }
    if (i_c == '/')
    {
        return 63;
    }
    return -1;
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> i_bytes)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((i_bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < i_bytes.size(); i += 3)
    {
        const std::size_t remaining = i_bytes.size() - i;
        // Missing bytes of a short last group count as zero bits; "=" then replaces the characters
        // that hold none of the input.
        const std::uint32_t group = (std::uint32_t{i_bytes[i]} << 16) |
                                    (remaining > 1 ? std::uint32_t{i_bytes[i + 1]} << 8 : 0u) |
                                    (remaining > 2 ? std::uint32_t{i_bytes[i + 2]} : 0u);
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(remaining > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        text.push_back(remaining > 2 ? kAlphabet[group & 0x3F] : '=');
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view i_text)
{
    std::string compact;
    compact.reserve(i_text.size());
    for (const char c : i_text)
    {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        {
            compact.push_back(c);
        }
    }
    // Empty or all-blank text passes this test and decodes to an empty vector, not nullopt.
    if (compact.size() % 4 != 0)
    {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4)
    {
        const bool bLast = i + 4 == compact.size();
        int padding = 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j)
        {
            const char c = compact[i + j];
            // "=" may only close the last group, in its last one or two places.
            if (c == '=' && bLast && j >= 2 && (j == 3 || compact[i + 3] == '='))
            {
                ++padding;
                group <<= 6;
                continue;
            }
            const int sextet = SextetOf(c);
            // A misplaced "=" also ends here, because SextetOf gives -1 for it: "TQ=a" is refused.
            if (sextet < 0 || padding > 0)
            {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(sextet);
        }
        // "TQ==" has sextets 19 and 16, so the top byte is 77, 'M'; two pads mean no further
        // bytes.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
        {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1)
        {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

} // namespace engine::crypto
