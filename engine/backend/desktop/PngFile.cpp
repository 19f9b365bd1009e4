/*
 * Encodes a picture as a PNG wholly in memory, then writes it to disk in one call. The rows are
 * laid out raw, deflated by zlib into one block, and wrapped together with the header fields in
 * length-prefixed, checksummed chunks. The output file is opened only once compression has
 * succeeded, so a refused picture or a zlib failure leaves a file already at the path untouched.
 */
#include "engine/backend/desktop/PngFile.h"

#include <array>
#include <fstream>
#include <string_view>
#include <zlib.h>

namespace engine::backend::desktop
{

namespace
{
void PutBigEndian(std::vector<unsigned char>& io_out, std::uint32_t i_value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        io_out.push_back(static_cast<unsigned char>((i_value >> shift) & 0xFF));
    }
}

void PutChunk(std::vector<unsigned char>& io_out, std::string_view i_type, const std::vector<unsigned char>& i_data)
{
    // The length counts the data alone, while the CRC covers type and data, so start is taken
    // after the length has been written.
    PutBigEndian(io_out, static_cast<std::uint32_t>(i_data.size()));
    const std::size_t start = io_out.size();
    io_out.insert(io_out.end(), i_type.begin(), i_type.end());
    io_out.insert(io_out.end(), i_data.begin(), i_data.end());
    const uLong crc = crc32(0L, io_out.data() + start, static_cast<uInt>(io_out.size() - start));
    PutBigEndian(io_out, static_cast<std::uint32_t>(crc));
}
} // namespace

bool WritePng(const Screenshot& i_picture, const std::filesystem::path& i_path)
{
    // At() does no bounds check, so the pixel count must match the dimensions before the loops
    // below run.
    if (i_picture.m_iWidth <= 0 || i_picture.m_iHeight <= 0 ||
        i_picture.m_pixels.size() != static_cast<std::size_t>(i_picture.m_iWidth) * i_picture.m_iHeight)
    {
        return false;
    }
    // Each row: filter type 0, then R G B A.
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(i_picture.m_iHeight) * (1 + 4 * static_cast<std::size_t>(i_picture.m_iWidth)));
    for (int y = 0; y < i_picture.m_iHeight; ++y)
    {
        raw.push_back(0);
        for (int x = 0; x < i_picture.m_iWidth; ++x)
        {
            // Most significant byte first turns 0xRRGGBBAA into R, G, B, A: 0x11223344 is stored
            // as 11 22 33 44.
            PutBigEndian(raw, i_picture.At(x, y));
        }
    }
    // This is zlib's worst case; compress2 replaces it with the real size, and without the resize
    // below the chunk would carry unused trailing bytes.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
    {
        return false;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<std::uint32_t>(i_picture.m_iWidth));
    PutBigEndian(header, static_cast<std::uint32_t>(i_picture.m_iHeight));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter choice, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    std::ofstream out(i_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A failed open also ends up here as false, since writing to a failed stream does nothing.
    return static_cast<bool>(out);
}

} // namespace engine::backend::desktop
