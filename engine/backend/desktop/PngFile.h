#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::backend::desktop
{

// An RGBA picture read back from the renderer: row by row from the top, 0xRRGGBBAA.
struct Screenshot
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::uint32_t> m_pixels;

    std::uint32_t At(int i_x, int i_y) const
    {
        return m_pixels[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(m_iWidth) +
                        static_cast<std::size_t>(i_x)];
    }
};

// Writes it as an 8-bit RGBA PNG; false when the file could not be written.
bool WritePng(const Screenshot& i_picture, const std::filesystem::path& i_path);

} // namespace engine::backend::desktop
