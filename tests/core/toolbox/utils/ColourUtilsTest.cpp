/*
 * Checks that hex text of 3, 4, 6 or 8 digits becomes a colour and that anything else tried here
 * gives opaque white.
 */
#include "core/toolbox/utils/ColourUtils.h"

#include <gtest/gtest.h>

using Brisko::Toolbox::Utils::Colour;
using Brisko::Toolbox::Utils::ColourUtils;

TEST(ColourUtils, HexFormsAndFallbackToWhite)
{
    struct Case
    {
        const char* text;
        Colour expected;
    };
    const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
    // Short forms double their digits: the 8 in #F008 becomes hex 88, 136 of 255. In #33669980,
    // hex 33 is 51, and 51 / 255 = 0.2. Without alpha digits the colour is opaque.
    const Case cases[] = {
        {"FF0000", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"#00ff00", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"#00F", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"#F008", {1.0f, 0.0f, 0.0f, 136.0f / 255.0f}},
        {"#33669980", {0.2f, 0.4f, 0.6f, 128.0f / 255.0f}},
        {"nonsense", white},
        {"#12345", white},
        {"#GG0000", white},
        {"", white},
        {"#", white},
    };
    for (const Case& c : cases)
    {
        const Colour colour = ColourUtils::CreateColourFromHex(std::string_view(c.text));
        EXPECT_FLOAT_EQ(colour.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(colour.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(colour.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(colour.a, c.expected.a) << c.text;
    }
    // The cast selects the pointer overload.
    EXPECT_EQ(ColourUtils::CreateColourFromHex(static_cast<const char*>(nullptr)), white);
}
