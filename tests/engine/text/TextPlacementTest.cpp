/*
 * Lays text out with LayOutText's built-in measurer, since no measurer is passed, and checks
 * wrapping, anchoring and best-fit sizes. Characters are half the font size wide and lines as high
 * as the font size, so expected values follow from simple products.
 */
#include "engine/text/TextPlacement.h"

#include <gtest/gtest.h>

namespace
{
using engine::LayOutText;
using engine::TextAnchor;
using engine::TextStyle;

// The monospace measurer at size 10: 5 pixels a character, 10 a line.
std::vector<std::string> Lines(const engine::TextBlock& i_block)
{
    std::vector<std::string> lines;
    for (const auto& line : i_block.m_lines)
    {
        lines.push_back(line.m_sText);
    }
    return lines;
}

TEST(TextPlacement, BreaksAtSpacesToFitTheWidthAndAlwaysAtNewLines)
{
    // 40 px hold 8 characters. "one two three" would take 65 px, so it breaks, while the 19-letter
    // word has no space to break at and overflows.
    const struct
    {
        const char* m_text;
        bool m_bWrap;
        std::vector<std::string> m_lines;
    } cases[] = {
        {"one two three", true, {"one two", "three"}}, // "one two" is 35 px of 40
        {"one two three", false, {"one two three"}},
        {"a\nb c", true, {"a", "b c"}},
        {"unbreakablewordhere x", true, {"unbreakablewordhere", "x"}}, // a long word stays whole
    };
    for (const auto& c : cases)
    {
        TextStyle style;
        style.m_fontSize = 10;
        style.m_bWrap = c.m_bWrap;
        EXPECT_EQ(Lines(LayOutText(c.m_text, style, 40.0f, 100.0f)), c.m_lines) << c.m_text;
    }
}

TEST(TextPlacement, PlacesTheLinesByTheAnchor)
{
    // Anchors share out the free space, 100 - 25 = 75 across and 100 - 10 = 90 down; the center
    // takes half of each, 37.5 and 45.
    const struct
    {
        TextAnchor m_eAnchor;
        float m_fX;
        float m_fY;
    } cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 0.0f},    {TextAnchor::MiddleCenter, 37.5f, 45.0f},
        {TextAnchor::LowerRight, 75.0f, 90.0f}, {TextAnchor::UpperRight, 75.0f, 0.0f},
        {TextAnchor::LowerLeft, 0.0f, 90.0f},
    };
    for (const auto& c : cases)
    {
        TextStyle style;
        style.m_fontSize = 10;
        style.m_eAnchor = c.m_eAnchor;
        const engine::TextBlock block = LayOutText("hello", style, 100.0f, 100.0f); // 25 x 10
        ASSERT_EQ(block.m_lines.size(), 1u);
        EXPECT_FLOAT_EQ(block.m_lines[0].m_fX, c.m_fX) << static_cast<int>(c.m_eAnchor);
        EXPECT_FLOAT_EQ(block.m_lines[0].m_fY, c.m_fY) << static_cast<int>(c.m_eAnchor);
    }
}

TEST(TextPlacement, BestFitTakesTheLargestSizeThatFitsButNotBelowTheSmallest)
{
    TextStyle style;
    // With best fit on, this size does not cap the result: the search runs between the minimum and
    // maximum below and settles on 24. Size 25 would need 62.5 px.
    style.m_fontSize = 14;
    style.m_bBestFit = true;
    style.m_bWrap = false;
    style.m_minFontSize = 10;
    style.m_maxFontSize = 40;
    EXPECT_EQ(LayOutText("12345", style, 60.0f, 100.0f).m_fontSize, 24); // 5 x 0.5 x 24 = 60
    // At size 10 the 24 characters still need 120 px, so the minimum wins over fitting.
    EXPECT_EQ(LayOutText("a very long label indeed", style, 60.0f, 100.0f).m_fontSize, 10);
    style.m_bBestFit = false;
    EXPECT_EQ(LayOutText("12345", style, 60.0f, 100.0f).m_fontSize, 14);
}
} // namespace
