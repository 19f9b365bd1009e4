#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::backend::desktop
{

// A picture painted by code: RGBA pixels, row by row from the top, and an optional label to print on it.
struct ArtImage
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::uint32_t> m_pixels; // 0xRRGGBBAA
    std::string m_sLabel;                // printed centred, in the label colour, at m_fLabelScale of the height
    std::uint32_t m_labelColor = 0xFFFFFFFF;
    float m_fLabelScale = 0.4f;

    std::uint32_t At(int i_x, int i_y) const
    {
        return m_pixels[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(m_iWidth) +
                        static_cast<std::size_t>(i_x)];
    }
};

// The game ships no pictures: every sprite the scenes name is painted here.
//   "dish_<level>"  a shape and colour per level (levels 0 to kDishLevels - 1), with its number
//   "cover_<type>"  the six crate covers: plain, three better ones, the mystery one ("?") and the shop one ("$")
//   "Tile", "Tile.Same", "Tile.Highlight"  a board cell and its two marks
//   "button", "panel", "icon_gold", "icon_xp", "icon_store", "icon_close"
class CodeArt
{
public:
    static constexpr int kDishLevels = 40;
    static constexpr int kCoverTypes = 6;

    // Every name that has art.
    static std::vector<std::string> Names();
    static std::optional<ArtImage> Paint(std::string_view i_name);

    // The border, in the art's pixels, of art drawn as nine slices: the corners keep their size at any drawn
    // size, the edges stretch along their length and the middle both ways. 0: the art is scaled whole.
    static int SliceBorder(std::string_view i_name);

    // The fill colour of a dish level (distinct hues around the wheel).
    static std::uint32_t DishColor(int i_level);
};

} // namespace engine::backend::desktop
