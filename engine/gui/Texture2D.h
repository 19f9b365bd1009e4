#pragma once

#include "engine/render/Color.h"

#include <vector>

namespace engine
{
// A texture made in code. SetPixel changes the pixels held here; Apply hands them to drawing, which only
// ever sees the applied pixels. A new texture reads white everywhere, applied.
class Texture2D
{
public:
    // Sizes below 1 become 1.
    Texture2D(int i_width, int i_height);

    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }

    // Pixels outside the texture are ignored (set) or read clear (get).
    void SetPixel(int i_x, int i_y, Color i_color);
    Color GetPixel(int i_x, int i_y) const;
    void Apply() { m_applied = m_pixels; }
    // Row by row from the top-left, as drawing sees them.
    const std::vector<Color>& appliedPixels() const { return m_applied; }

private:
    bool Holds(int i_x, int i_y) const { return i_x >= 0 && i_y >= 0 && i_x < m_iWidth && i_y < m_iHeight; }

    int m_iWidth;
    int m_iHeight;
    std::vector<Color> m_pixels;
    std::vector<Color> m_applied;
};
} // namespace engine
