#include "core/toolbox/utils/TextUtils.h"

#include <gtest/gtest.h>

using Brisko::Toolbox::Utils::IsNullOrWhiteSpace;

TEST(TextUtils, WhiteSpaceIsUnicodeWhiteSpace)
{
    for (const char* blank :
         {"", " \t\n\v\f\r", "\u0085", "\u00A0", "\u1680", "\u2000\u200A", "\u2028\u2029", "\u202F\u205F\u3000"})
    {
        EXPECT_TRUE(IsNullOrWhiteSpace(blank)) << blank;
    }
    EXPECT_TRUE(IsNullOrWhiteSpace(static_cast<const char*>(nullptr)));
    // Zero-width space and the byte-order mark are not white space; malformed or overlong bytes are text.
    for (const char* text : {" a ", "\u200B", "\uFEFF", "\xC2", "\xC0\xA0", "\xA0", "\xE3\x80"})
    {
        EXPECT_FALSE(IsNullOrWhiteSpace(text)) << text;
    }
}
