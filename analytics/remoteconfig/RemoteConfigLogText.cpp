/*
 * Makes a remote text fit for one log line by cutting it first and then escaping it byte by byte.
 */
#include "analytics/remoteconfig/RemoteConfigLogText.h"

namespace Brisko::Services::RemoteConfig
{
std::string RemoteTextForLog(std::string_view i_text, std::size_t i_maxChars)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The limit counts input bytes, so escapes and the closing dots can make the result longer.
    const bool bCut = i_text.size() > i_maxChars;
    if (bCut)
    {
        i_text = i_text.substr(0, i_maxChars);
    }
    std::string out;
    out.reserve(i_text.size());
    for (const char c : i_text)
    {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; unsigned, they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F)
            {
                out += "\\x";
                // Byte 0x1B gives "1" and "B", so "\x1B".
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            }
            else
            {
                out += c;
            }
        }
    }
    if (bCut)
    {
        out += "...";
    }
    return out;
}
} // namespace Brisko::Services::RemoteConfig
