/*
 * Decodes one UTF-8 character per row, from one to four bytes long, and checks that malformed
 * sequences give no value.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace
{
TEST(Utf8, DecodesEachFormAndRefusesMalformedOnes)
{
    struct Case
    {
        const char* m_bytes;
        std::optional<char32_t> m_expected;
        std::size_t m_length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\u00A0", U'\u00A0', 2},
        {"\u3000", U'\u3000', 3},
        {"\U0001F600", U'\U0001F600', 4},
        {"\xE3\x80", std::nullopt, 0},         // truncated
        {"\xC0\xA0", std::nullopt, 0},         // overlong
        {"\xED\xA0\x80", std::nullopt, 0},     // surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 0}, // beyond U+10FFFF
        {"\x80", std::nullopt, 0},             // a continuation byte first
    };
    for (const Case& c : cases)
    {
        // The decoder moves this position past the bytes it has read and leaves it at 0 on
        // failure, so a caller that loops must advance it itself after a refusal.
        std::size_t pos = 0;
        EXPECT_EQ(engine::text::DecodeUtf8(c.m_bytes, pos), c.m_expected) << c.m_bytes;
        EXPECT_EQ(pos, c.m_length) << c.m_bytes;
    }
}
} // namespace
