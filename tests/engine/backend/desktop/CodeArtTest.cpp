/*
 * Checks the pictures that CodeArt paints from a name, such as "dish_3" or "cover_4". Paint
 * answers with an image, or with nothing for a name it does not know. The tests look at size,
 * opacity, labels and colours, so that dishes and covers can be told apart on screen.
 */
#include "engine/backend/desktop/CodeArt.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace
{
using engine::backend::desktop::ArtImage;
using engine::backend::desktop::CodeArt;

TEST(CodeArt, EveryNamedPictureIsPaintedAndUnknownNamesAreNot)
{
    for (const std::string& name : CodeArt::Names())
    {
        const std::optional<ArtImage> image = CodeArt::Paint(name);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_GT(image->m_iWidth, 0) << name;
        EXPECT_EQ(image->m_pixels.size(), static_cast<std::size_t>(image->m_iWidth * image->m_iHeight)) << name;
        // The lowest byte of a pixel is its alpha; at least one pixel must be fully opaque.
        EXPECT_TRUE(std::any_of(image->m_pixels.begin(), image->m_pixels.end(),
                                [](std::uint32_t i_pixel) { return (i_pixel & 0xFF) == 0xFF; }))
            << name << " has nothing opaque";
    }
    // Covers numbers out of range, a negative one, a letter after the number and an unknown word.
    for (const char* unknown : {"dish_40", "dish_-1", "cover_6", "dish_1x", "nothing"})
    {
        EXPECT_FALSE(CodeArt::Paint(unknown).has_value()) << unknown;
    }
}

TEST(CodeArt, EveryDishLevelHasItsOwnColourAndShowsItsNumber)
{
    std::set<std::uint32_t> colours;
    for (int level = 0; level < CodeArt::kDishLevels; ++level)
    {
        colours.insert(CodeArt::DishColor(level));
        EXPECT_EQ(CodeArt::Paint("dish_" + std::to_string(level))->m_sLabel, std::to_string(level));
    }
    // The set drops duplicates, so two levels sharing a colour would make it too small.
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(CodeArt::kDishLevels));
}

TEST(CodeArt, TheMysteryAndShopCoversStandApart)
{
    std::set<std::string> labels;
    std::set<std::uint32_t> middles;
    for (int cover = 0; cover < CodeArt::kCoverTypes; ++cover)
    {
        const ArtImage image = *CodeArt::Paint("cover_" + std::to_string(cover));
        labels.insert(image.m_sLabel);
        // One off-centre pixel, a quarter across and a third down, stands for the cover's colour.
        middles.insert(image.At(image.m_iWidth / 4, image.m_iHeight / 3));
    }
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(CodeArt::kCoverTypes));
    EXPECT_EQ(middles.size(), static_cast<std::size_t>(CodeArt::kCoverTypes));
    EXPECT_EQ(CodeArt::Paint("cover_4")->m_sLabel, "?");
    EXPECT_EQ(CodeArt::Paint("cover_5")->m_sLabel, "$");
}
} // namespace
