/*
 * Tests for blank text by decoding one code point at a time and stopping at the first that is not
 * white space.
 */
#include "core/toolbox/utils/TextUtils.h"

#include "engine/text/Utf8.h"

namespace Brisko::Toolbox::Utils
{
namespace
{
bool IsWhiteSpaceCodePoint(char32_t i_c)
{
    return (i_c >= 0x09 && i_c <= 0x0D) || i_c == 0x20 || i_c == 0x85 || i_c == 0xA0 || i_c == 0x1680 ||
           (i_c >= 0x2000 && i_c <= 0x200A) || i_c == 0x2028 || i_c == 0x2029 || i_c == 0x202F || i_c == 0x205F ||
           i_c == 0x3000;
}
} // namespace

bool IsNullOrWhiteSpace(std::string_view i_text)
{
    std::size_t pos = 0;
    while (pos < i_text.size())
    {
        // Decoding moves pos past the code point; nothing else in the loop advances it.
        const std::optional<char32_t> c = engine::text::DecodeUtf8(i_text, pos);
        if (!c || !IsWhiteSpaceCodePoint(*c))
        {
            return false;
        }
    }
    return true;
}
} // namespace Brisko::Toolbox::Utils
