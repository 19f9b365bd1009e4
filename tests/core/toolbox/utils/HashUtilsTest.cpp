/*
 * Compares HashString_MD5 with known digests, which fixes the upper-case hex output, the answer
 * for empty text and the hashing of raw UTF-8 bytes.
 */
#include "core/toolbox/utils/HashUtils.h"

#include <gtest/gtest.h>

using Brisko::Toolbox::Utils::HashUtils;

TEST(HashUtils, Md5KnownVectorsInUpperCaseHex)
{
    EXPECT_EQ(HashUtils::HashString_MD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(HashUtils::HashString_MD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(HashUtils::HashString_MD5("message digest"), "F96B697D7CB7938D525A2F31AAF161D0");
    // UTF-8 bytes of "é" (C3 A9).
    EXPECT_EQ(HashUtils::HashString_MD5("\xC3\xA9"), "66DDCD97CFDEABB2F6FB8A999B4BC76F");
}
