/*
 * Decodes UTF-8 one code point at a time and validates whole texts with the same decoder. The
 * position moves only on success, so a caller can decide how to skip a bad byte.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine::text
{
std::optional<char32_t> DecodeUtf8(std::string_view i_text, std::size_t& io_pos)
{
    if (io_pos >= i_text.size())
    {
        return std::nullopt;
    }
    const auto lead = static_cast<std::uint8_t>(i_text[io_pos]);
    if (lead < 0x80)
    {
        ++io_pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
    }
    else
    {
        // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above.
        return std::nullopt;
    }
    if (i_text.size() - io_pos < length)
    {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<std::uint8_t>(i_text[io_pos + i]);
        if ((next & 0xC0) != 0x80)
        {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length; a smaller value had a shorter form, so C0 80 (value 0) is refused as
    // overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        return std::nullopt;
    }
    io_pos += length;
    return value;
}
bool IsValidUtf8(std::string_view i_text)
{
    std::size_t pos = 0;
    while (pos < i_text.size())
    {
        // Tests whether there is a result, not its value, so a zero byte is valid.
        if (!DecodeUtf8(i_text, pos))
        {
            return false;
        }
    }
    return true;
}

} // namespace engine::text
