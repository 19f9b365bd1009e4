#include "engine/text/TextLayout.h"

#include "engine/text/CaseMapping.h"
#include "engine/text/TextMeasurer.h"

#include <gtest/gtest.h>

namespace
{
using engine::text::EHorizontalWrapMode;
using engine::text::EVerticalWrapMode;
using engine::text::TextLayout;
using engine::text::TextLayoutSettings;

// 10 px glyphs at size 20.
TextLayoutSettings Box(float i_fWidth, float i_fHeight = 1000.0f)
{
    return {i_fWidth, i_fHeight, 20, EHorizontalWrapMode::Wrap, EVerticalWrapMode::Truncate};
}

TEST(TextLayoutTest, WrapsAtSpacesWithinTheBoxAndKeepsParagraphs)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TextLayout::Lines("aa bb cc", Box(50)), (Lines{"aa bb", "cc"}));
    EXPECT_EQ(TextLayout::Lines("aa bb\ncc", Box(1000)), (Lines{"aa bb", "cc"}));
    EXPECT_EQ(TextLayout::Lines("wideword a", Box(30)), (Lines{"wideword", "a"})); // too wide alone: own line
    EXPECT_EQ(TextLayout::Lines("", Box(30)), (Lines{""}));
    TextLayoutSettings overflow = Box(30);
    overflow.m_eHorizontalOverflow = EHorizontalWrapMode::Overflow;
    EXPECT_EQ(TextLayout::Lines("aa bb cc", overflow), (Lines{"aa bb cc"}));
    // Truncation keeps the lines that fit the height (20 px each), at least one.
    EXPECT_EQ(TextLayout::Lines("a\nb\nc", Box(100, 45)), (Lines{"a", "b"}));
    EXPECT_EQ(TextLayout::Lines("a\nb", Box(100, 5)), (Lines{"a"}));
}

TEST(TextLayoutTest, PreferredWidthAndBestFit)
{
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("abc\nabcdé", 20), 50.0f); // code points, not bytes
    // "aaaa bbbb" in 100 x 20: one line of 9 glyphs fits at size 22 (99 px), not at 23.
    EXPECT_EQ(TextLayout::BestFitSize("aaaa bbbb", Box(100, 22), 10, 40), 22);
    EXPECT_EQ(TextLayout::BestFitSize("aaaa bbbb", Box(1, 1), 10, 40), 10);
}

TEST(TextLayoutTest, AnInstalledMeasurerReplacesTheMonospaceOne)
{
    class Wide final : public engine::text::ITextMeasurer
    {
    public:
        float LineWidth(std::string_view i_line, int) const override
        {
            return 100.0f * static_cast<float>(i_line.size());
        }
        float LineHeight(int) const override { return 1.0f; }
    };
    engine::text::TextMeasurer::Set(std::make_shared<Wide>());
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("ab", 10), 200.0f);
    engine::text::TextMeasurer::Set(nullptr);
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("ab", 10), 10.0f);
}

TEST(CaseMappingTest, UpperCasesLatinGreekAndCyrillic)
{
    const std::pair<const char*, const char*> cases[] = {
        {"score 7!", "SCORE 7!"},
        {"résultat", "RÉSULTAT"},
        {"straße", "STRAßE"},
        {"ÿ", "Ÿ"},
        {"łódź", "ŁÓDŹ"},
        {"σοφος", "ΣΟΦΟΣ"},
        {"привет", "ПРИВЕТ"},
        {"مرحبا", "مرحبا"},
        {"\xff"
         "a",
         "\xff"
         "A"},
    };
    for (const auto& [lower, upper] : cases)
    {
        EXPECT_EQ(engine::text::ToUpperInvariant(lower), upper) << lower;
    }
}
} // namespace
