/*
 * Escapes text byte by byte for URL form data. A literal '+' becomes "%2B", so it stays distinct
 * from an escaped space.
 */
#include "engine/text/UrlEscape.h"

namespace engine::text
{
std::string EscapeUrlForm(std::string_view i_text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte is the worst case, so the pushes never reallocate.
    out.reserve(i_text.size() * 3);
    for (char ch : i_text)
    {
        // Unsigned, so that bytes from 0x80 up give valid table indexes: 0xC3 splits into 12 and
        // 3, giving "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool bKeep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '*';
        if (bKeep)
        {
            out.push_back(ch);
        }
        else if (c == ' ')
        {
            out.push_back('+');
        }
        else
        {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}
} // namespace engine::text
