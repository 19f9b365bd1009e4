/*
 * Keeps two pixel buffers of equal size, row by row: SetPixel and GetPixel work on one, while
 * drawing reads the other.
 */
#include "engine/gui/Texture2D.h"

#include <algorithm>
#include <cstddef>

namespace engine
{
// The buffers are sized from the clamped members, which must therefore stay declared before them.
Texture2D::Texture2D(int i_width, int i_height)
    : m_iWidth(std::max(1, i_width)), m_iHeight(std::max(1, i_height)),
      m_pixels(static_cast<std::size_t>(m_iWidth) * static_cast<std::size_t>(m_iHeight), Color::White()),
      m_applied(m_pixels)
{
}

void Texture2D::SetPixel(int i_x, int i_y, Color i_color)
{
    if (Holds(i_x, i_y))
    {
        // In a texture 4 wide, pixel (1, 2) sits at index 2 * 4 + 1 = 9.
        m_pixels[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(m_iWidth) + static_cast<std::size_t>(i_x)] =
            i_color;
    }
}

Color Texture2D::GetPixel(int i_x, int i_y) const
{
    if (!Holds(i_x, i_y))
    {
        return Color::Clear();
    }
    return m_pixels[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(m_iWidth) + static_cast<std::size_t>(i_x)];
}
} // namespace engine
