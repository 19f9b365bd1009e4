/*
 * Lays text out in a box with a fixed-width measurer, so line breaks, positions and font sizes can
 * be worked out by hand. Most tests pass the measurer to LayOutText and inspect the returned
 * block. The last one swaps the globally installed measurer and then restores the default.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

namespace
{
using engine::ETextAnchor;
using engine::LayOutText;
using engine::MonospaceMeasurer;
using engine::TextStyle;

// Monospace at size 10: 6 pixels a character, 12 a line.
const MonospaceMeasurer kMono;

// Keeps only the text of the lines, so the wrapping test can compare them without their positions.
std::vector<std::string> Lines(const engine::TextBlock& i_block)
{
    std::vector<std::string> lines;
    for (const auto& line : i_block.m_lines)
    {
        lines.push_back(line.m_sText);
    }
    return lines;
}

TEST(TextLayout, BreaksAtSpacesToFitTheWidthAndAlwaysAtNewLines)
{
    // The box is 48 px wide, which is 8 characters. "one two three" needs 78 px and breaks at its
    // second space; the space at the break belongs to neither line.
    const struct
    {
        const char* m_text;
        bool m_bWrap;
        std::vector<std::string> m_lines;
    } cases[] = {
        {"one two three", true, {"one two", "three"}}, // "one two" is 42 px of 48
        {"one two three", false, {"one two three"}},
        {"a\nb c", true, {"a", "b c"}},
        {"unbreakablewordhere x", true, {"unbreakablewordhere", "x"}}, // a long word stays whole
        {"", true, {""}},
    };
    for (const auto& c : cases)
    {
        TextStyle style;
        style.m_fontSize = 10;
        style.m_bWrap = c.m_bWrap;
        EXPECT_EQ(Lines(LayOutText(c.m_text, style, 48.0f, 100.0f, kMono)), c.m_lines) << c.m_text;
    }
}

TEST(TextLayout, PlacesTheLinesByTheAnchor)
{
    // The expected values are the line's upper left corner. The free space is 100 - 30 = 70 across
    // and 100 - 12 = 88 down: left or upper uses none of it, center half (35, 44), right or lower
    // the whole.
    const struct
    {
        ETextAnchor m_eAnchor;
        float m_fX;
        float m_fY;
    } cases[] = {
        {ETextAnchor::UpperLeft, 0.0f, 0.0f},    {ETextAnchor::MiddleCenter, 35.0f, 44.0f},
        {ETextAnchor::LowerRight, 70.0f, 88.0f}, {ETextAnchor::UpperRight, 70.0f, 0.0f},
        {ETextAnchor::LowerLeft, 0.0f, 88.0f},
    };
    for (const auto& c : cases)
    {
        TextStyle style;
        style.m_fontSize = 10;
        style.m_eAnchor = c.m_eAnchor;
        const engine::TextBlock block = LayOutText("hello", style, 100.0f, 100.0f, kMono); // 30 x 12
        ASSERT_EQ(block.m_lines.size(), 1u);
        EXPECT_FLOAT_EQ(block.m_lines[0].m_fX, c.m_fX) << static_cast<int>(c.m_eAnchor);
        EXPECT_FLOAT_EQ(block.m_lines[0].m_fY, c.m_fY) << static_cast<int>(c.m_eAnchor);
    }
}

TEST(TextLayout, BestFitShrinksUntilTheTextFitsButNotBelowItsSmallestSize)
{
    TextStyle style;
    style.m_fontSize = 40;
    style.m_bBestFit = true;
    style.m_bWrap = false;
    style.m_minFontSize = 10;
    EXPECT_EQ(LayOutText("12345", style, 60.0f, 100.0f, kMono).m_fontSize, 20); // 5 x 0.6 x 20 = 60
    // 24 characters at size 10 take 144 px, far more than 60. The size still stops at the minimum
    // and the text is left to overflow.
    EXPECT_EQ(LayOutText("a very long label indeed", style, 60.0f, 100.0f, kMono).m_fontSize, 10);
    style.m_bBestFit = false;
    EXPECT_EQ(LayOutText("12345", style, 60.0f, 100.0f, kMono).m_fontSize, 40);
}

TEST(TextLayout, TheInstalledMeasurerServesUntilRemoved)
{
    struct Wide final : engine::ITextMeasurer
    {
        float Width(std::string_view, int) const override { return 1000.0f; }
        float LineHeight(int) const override { return 1.0f; }
    } wide;
    // The measurer is installed by pointer and is a local of this test, so it must be removed
    // before the test returns. Installing null brings back the default, which gives 6 px for one
    // character at size 10.
    engine::TextMeasurer::Install(&wide);
    EXPECT_FLOAT_EQ(engine::TextMeasurer::Current().Width("x", 10), 1000.0f);
    engine::TextMeasurer::Install(nullptr);
    EXPECT_FLOAT_EQ(engine::TextMeasurer::Current().Width("x", 10), 6.0f);
}
} // namespace
