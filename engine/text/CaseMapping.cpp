/*
 * Capitalises UTF-8 text by decoding one code point at a time, shifting it by its alphabet's fixed
 * distance or pairing, and encoding it again. Each code point maps to exactly one other,
 * regardless of locale or neighbouring letters.
 */
#include "engine/text/CaseMapping.h"

#include "engine/text/Utf8.h"

namespace engine::text
{
namespace
{
char32_t Upper(char32_t i_c)
{
    // 0xF7 is the division sign amid the letters; sharp s (0xDF) lies below the range and stays.
    if ((i_c >= U'a' && i_c <= U'z') || (i_c >= 0xE0 && i_c <= 0xFE && i_c != 0xF7))
    {
        return i_c - 0x20;
    }
    // The capital of this letter lies outside Latin-1; subtracting 0x20 would give sharp s.
    if (i_c == 0xFF)
    {
        return 0x178;
    }
    // Unexcluded, 0x131 would turn into 0x130 and 0x138 into 0x137, which are not their capitals.
    if (i_c >= 0x100 && i_c <= 0x17F && i_c != 0x131 && i_c != 0x138 && i_c != 0x149 && i_c != 0x17F)
    {
        // Latin Extended-A pairs: the lower-case letter follows its capital, odd in 0x100-0x137 and
        // 0x14A-0x177, even in 0x139-0x148 and 0x179-0x17E.
        const bool oddPairs = (i_c <= 0x137) || (i_c >= 0x14A && i_c <= 0x177);
        const bool isLower = oddPairs ? (i_c % 2 == 1) : (i_c % 2 == 0);
        return isLower ? i_c - 1 : i_c;
    }
    // Must precede the Greek range, where subtracting 0x20 would give the unassigned 0x3A2.
    if (i_c == 0x3C2)
    {
        return 0x3A3; // final sigma
    }
    if (i_c >= 0x3B1 && i_c <= 0x3C9)
    {
        return i_c - 0x20;
    }
    if (i_c >= 0x430 && i_c <= 0x44F)
    {
        return i_c - 0x20;
    }
    if (i_c >= 0x450 && i_c <= 0x45F)
    {
        // These letters sit 0x50 above their capitals: 0x451 gives 0x401.
        return i_c - 0x50;
    }
    return i_c;
}

void AppendUtf8(char32_t i_c, std::string& o_text)
{
    if (i_c < 0x80)
    {
        o_text.push_back(static_cast<char>(i_c));
    }
    else if (i_c < 0x800)
    {
        // For 0x416 the top bits give 0xD0 and the low six give 0x96.
        o_text.push_back(static_cast<char>(0xC0 | (i_c >> 6)));
        o_text.push_back(static_cast<char>(0x80 | (i_c & 0x3F)));
    }
    else if (i_c < 0x10000)
    {
        o_text.push_back(static_cast<char>(0xE0 | (i_c >> 12)));
        o_text.push_back(static_cast<char>(0x80 | ((i_c >> 6) & 0x3F)));
        o_text.push_back(static_cast<char>(0x80 | (i_c & 0x3F)));
    }
    else
    {
        o_text.push_back(static_cast<char>(0xF0 | (i_c >> 18)));
        o_text.push_back(static_cast<char>(0x80 | ((i_c >> 12) & 0x3F)));
        o_text.push_back(static_cast<char>(0x80 | ((i_c >> 6) & 0x3F)));
        o_text.push_back(static_cast<char>(0x80 | (i_c & 0x3F)));
    }
}
} // namespace

std::string ToUpperInvariant(std::string_view i_text)
{
    std::string upper;
    upper.reserve(i_text.size());
    std::size_t pos = 0;
    while (pos < i_text.size())
    {
        const std::size_t start = pos;
        if (std::optional<char32_t> c = DecodeUtf8(i_text, pos))
        {
            AppendUtf8(Upper(*c), upper);
        }
        else
        {
            // Only one byte is copied before decoding restarts, so a valid letter right after a
            // malformed byte is still converted.
            upper.push_back(i_text[start]);
            pos = start + 1;
        }
    }
    return upper;
}
} // namespace engine::text
