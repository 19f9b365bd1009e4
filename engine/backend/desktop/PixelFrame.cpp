/*
 * Paints fills and ARGB pictures straight into memory, row by row. A surface is cut once into runs
 * of solid, opaque, translucent or mixed pixels; ForEachRun later walks those runs, clipped to the
 * frame, for Draw and DrawShaded, so that blending is paid for mainly where alpha needs it.
 * AddCover and AppendUncovered work on rectangles alone: one gathers opaque areas, the other cuts
 * a rectangle down to what they leave visible. Straight-alpha pictures are blended by a division
 * by 256, fills and tinted pictures by 255, so their results can differ by a step.
 */
#include "engine/backend/desktop/PixelFrame.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine::backend::desktop
{

namespace
{
constexpr std::uint32_t kAlphaMask = 0xFF000000u;

// i_x / 255 for any product of two bytes, without a division (so that the loops vectorise).
constexpr std::uint32_t DivideBy255(std::uint32_t i_x)
{
    // Exact at the edges: 509 gives 511 >> 8 = 1, 510 gives 512 >> 8 = 2, and the largest product,
    // 65025, gives 65280 >> 8 = 255.
    return (i_x + 1 + (i_x >> 8)) >> 8;
}

const std::uint32_t* SurfaceRow(const SDL_Surface& i_surface, int i_y)
{
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(i_surface.pixels) +
                                                  static_cast<std::ptrdiff_t>(i_y) * i_surface.pitch);
}

// The row loops below are compiled twice on x86-64, for AVX2 where the processor has it and for the baseline.
#if defined(__x86_64__) && defined(__GNUC__)
#define SKILLET_ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define SKILLET_ROW_LOOP
#endif

// Translucent pixels over others, as SDL's run-length coded blits mix them: the results are opaque.
SKILLET_ROW_LOOP void BlendTranslucentRow(const std::uint32_t* i_source, std::uint32_t* io_target, int i_count)
{
    for (int x = 0; x < i_count; ++x)
    {
        const std::uint32_t source = i_source[x];
        const std::uint32_t alpha = source >> 24;
        std::uint32_t redBlue = io_target[x] & 0xFF00FFu;
        // Where the source is darker the difference wraps below zero, which the final mask undoes.
        // The shift divides by 256: 255 over 0 at alpha 128 gives 127, and at alpha 255 it would
        // give 254, so opaque pixels need a path of their own.
        redBlue = (redBlue + (((source & 0xFF00FFu) - redBlue) * alpha >> 8)) & 0xFF00FFu;
        std::uint32_t green = io_target[x] & 0xFF00u;
        green = (green + (((source & 0xFF00u) - green) * alpha >> 8)) & 0xFF00u;
        io_target[x] = redBlue | green | kAlphaMask;
    }
}

// Opaque, translucent and clear pixels together: each as Draw paints its kind (copied, blended as above, left).
SKILLET_ROW_LOOP void MixRow(const std::uint32_t* i_source, std::uint32_t* io_target, int i_count)
{
    for (int x = 0; x < i_count; ++x)
    {
        const std::uint32_t source = i_source[x];
        const std::uint32_t target = io_target[x];
        const std::uint32_t alpha = source >> 24;
        std::uint32_t redBlue = target & 0xFF00FFu;
        redBlue = (redBlue + (((source & 0xFF00FFu) - redBlue) * alpha >> 8)) & 0xFF00FFu;
        std::uint32_t green = target & 0xFF00u;
        green = (green + (((source & 0xFF00u) - green) * alpha >> 8)) & 0xFF00u;
        const std::uint32_t blended = redBlue | green | kAlphaMask;
        // The blend is worked out for each pixel and then taken or dropped, which keeps branches
        // out of the loop. The two ends need their own cases: at alpha 255 the blend can miss the
        // source by a step, and at alpha 0 it would force the target's alpha to 0xFF.
        io_target[x] = alpha == 0xFF ? source : (alpha == 0 ? target : blended);
    }
}

SKILLET_ROW_LOOP void FillRow(std::uint32_t* o_row, int i_count, std::uint32_t i_argb)
{
    std::fill_n(o_row, i_count, i_argb);
}

// Streaming stores write whole cache lines without reading them first.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void CopyRowPastCacheWide(const std::uint32_t* i_source, std::uint32_t* o_target,
                                                          int i_count)
{
    int x = 0;
    // The streaming store demands a 32-byte aligned address, so single pixels are copied up to the
    // first one: a target 20 bytes past a boundary takes 3. The source may have another alignment,
    // hence the unaligned load below.
    for (; x < i_count && (reinterpret_cast<std::uintptr_t>(o_target + x) & 31u) != 0; ++x)
    {
        o_target[x] = i_source[x];
    }
    for (; x + 8 <= i_count; x += 8)
    {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(o_target + x),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i_source + x)));
    }
    for (; x < i_count; ++x)
    {
        o_target[x] = i_source[x];
    }
}
#endif

void CopyRowPastCacheNarrow(const std::uint32_t* i_source, std::uint32_t* o_target, int i_count)
{
#if defined(__SSE2__)
    int x = 0;
    // As in the wide copy, but up to a 16-byte boundary and then four pixels at a time.
    for (; x < i_count && (reinterpret_cast<std::uintptr_t>(o_target + x) & 15u) != 0; ++x)
    {
        o_target[x] = i_source[x];
    }
    for (; x + 4 <= i_count; x += 4)
    {
        _mm_stream_si128(reinterpret_cast<__m128i*>(o_target + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(i_source + x)));
    }
    for (; x < i_count; ++x)
    {
        o_target[x] = i_source[x];
    }
#else
    std::memcpy(o_target, i_source, static_cast<std::size_t>(i_count) * 4);
#endif
}

// The 32-byte stores where the processor has them: writing the frame is bound by the memory, which whole
// 32-byte stores keep busier than 16-byte ones.
void CopyRowPastCache(const std::uint32_t* i_source, std::uint32_t* o_target, int i_count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool s_bWide = __builtin_cpu_supports("avx2") != 0;
    if (s_bWide)
    {
        CopyRowPastCacheWide(i_source, o_target, i_count);
        return;
    }
#endif
    CopyRowPastCacheNarrow(i_source, o_target, i_count);
}

// Two channels of a pixel in 16-bit lanes (0x00AA00BB), each multiplied by a byte and divided by 255.
constexpr std::uint32_t ScaleLanes(std::uint32_t i_lanes, std::uint32_t i_factor)
{
    const std::uint32_t product = i_lanes * i_factor; // each lane below 65536
    // DivideBy255 on both lanes at once. The inner mask keeps the upper lane's low bits out of the
    // lower lane, and a lane reaches at most 65025 + 1 + 254 = 65280, so nothing carries across.
    // For instance, 200 scaled by 127 is 25400, then 25500 >> 8 = 99.
    return ((product + 0x00010001u + ((product >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Each pixel's channels scaled by i_keep / 255, plus the premultiplied colour (i_add, which no channel
// overflows: the two shares add up to at most 255).
SKILLET_ROW_LOOP void BlendRow(std::uint32_t* io_row, int i_count, std::uint32_t i_keep, std::uint32_t i_add)
{
    for (int x = 0; x < i_count; ++x)
    {
        const std::uint32_t pixel = io_row[x];
        // Alpha is scaled along with the colours, so an opaque pixel stays opaque: with i_keep 127
        // its 255 becomes 127, and the 128 in i_add brings it back to 255.
        io_row[x] =
            (ScaleLanes(pixel & 0x00FF00FFu, i_keep) | (ScaleLanes((pixel >> 8) & 0x00FF00FFu, i_keep) << 8)) + i_add;
    }
}

// A translucent colour as BlendRow lays it over pixels: what each channel keeps, and the premultiplied colour.
struct Shade
{
    // Both shares are rounded down, so a blend can lose a step: red 200 at alpha 128 adds 100, and
    // another 200 beneath it keeps 99, which makes 199.
    Shade(std::uint8_t i_r, std::uint8_t i_g, std::uint8_t i_b, std::uint8_t i_a)
        : m_keep(0xFFu - i_a),
          m_add((std::uint32_t{i_a} << 24) | (DivideBy255(std::uint32_t{i_r} * i_a) << 16) |
                (DivideBy255(std::uint32_t{i_g} * i_a) << 8) | DivideBy255(std::uint32_t{i_b} * i_a))
    {
    }
    std::uint32_t m_keep;
    std::uint32_t m_add;
};

// Premultiplied pixels over others: each target channel scaled by what the source's alpha leaves, plus the
// source's. A stride of 0 puts one source pixel over the whole row.
SKILLET_ROW_LOOP void OverRow(const std::uint32_t* i_source, int i_stride, std::uint32_t* io_target, int i_count)
{
    for (int x = 0; x < i_count; ++x)
    {
        const std::uint32_t source = i_source[x * i_stride];
        const std::uint32_t target = io_target[x];
        const std::uint32_t keep = 0xFFu - (source >> 24);
        // The plain addition relies on no source channel exceeding its alpha; otherwise it could
        // carry into the next channel. A clear source pixel has a keep of 255 and leaves the
        // target exactly as it was.
        io_target[x] =
            source + (ScaleLanes(target & 0x00FF00FFu, keep) | (ScaleLanes((target >> 8) & 0x00FF00FFu, keep) << 8));
    }
}
} // namespace

namespace
{
// The parts of i_part that none of [i_cover, i_end) overlaps: the first cover that does splits it, and each
// piece goes on past that cover.
void AppendUncoveredFrom(const IntRect& i_part, const IntRect* i_cover, const IntRect* i_end,
                         std::vector<IntRect>& o_parts)
{
    while (i_cover != i_end && !i_part.Overlaps(*i_cover))
    {
        ++i_cover;
    }
    if (i_cover == i_end)
    {
        o_parts.push_back(i_part);
        return;
    }
    // A 100 x 100 part at the origin under a 40 x 10 cover at (20, 30) leaves 100 x 30 above, 100
    // x 60 below, 20 x 10 to the left and 40 x 10 to the right. The pieces do not overlap, so a
    // translucent layer painted piece by piece blends each pixel once.
    const IntRect hidden = i_part.Intersection(*i_cover);
    // Full-width bands above and below the hidden part, and the pieces left and right of it.
    const IntRect pieces[] = {
        {i_part.m_iX, i_part.m_iY, i_part.m_iWidth, hidden.m_iY - i_part.m_iY},
        {i_part.m_iX, hidden.bottom(), i_part.m_iWidth, i_part.bottom() - hidden.bottom()},
        {i_part.m_iX, hidden.m_iY, hidden.m_iX - i_part.m_iX, hidden.m_iHeight},
        {hidden.right(), hidden.m_iY, i_part.right() - hidden.right(), hidden.m_iHeight},
    };
    for (const IntRect& piece : pieces)
    {
        if (!piece.IsEmpty())
        {
            // The pieces lie outside this cover, so the search resumes at the next one; each level
            // of recursion uses up at least one cover.
            AppendUncoveredFrom(piece, i_cover + 1, i_end, o_parts);
        }
    }
}
} // namespace

void AppendUncovered(const IntRect& i_rect, const std::vector<IntRect>& i_covers, std::vector<IntRect>& o_parts)
{
    if (!i_rect.IsEmpty())
    {
        AppendUncoveredFrom(i_rect, i_covers.data(), i_covers.data() + i_covers.size(), o_parts);
    }
}

// Keeps the list short, since each cover can split a part further: covers inside another are
// dropped, and two that share a whole side become one. Taken by value because it grows as it
// absorbs others.
void AddCover(IntRect i_cover, std::vector<IntRect>& io_covers)
{
    if (i_cover.IsEmpty())
    {
        return;
    }
    for (std::size_t i = 0; i < io_covers.size();)
    {
        const IntRect& other = io_covers[i];
        if (other.Contains(i_cover))
        {
            // Covers absorbed so far have left the list, but they lie within i_cover and so within
            // this one: no hidden area is lost.
            return;
        }
        // Neighbours join only where their union is itself a rectangle: {0, 0, 10, 5} and {0, 5,
        // 10, 5} make {0, 0, 10, 10}. A looser bounding box would claim to hide pixels that
        // neither covers.
        const bool bSameColumns = other.m_iX == i_cover.m_iX && other.m_iWidth == i_cover.m_iWidth &&
                                  (other.bottom() == i_cover.m_iY || i_cover.bottom() == other.m_iY);
        const bool bSameRows = other.m_iY == i_cover.m_iY && other.m_iHeight == i_cover.m_iHeight &&
                               (other.right() == i_cover.m_iX || i_cover.right() == other.m_iX);
        if (!i_cover.Contains(other) && !bSameColumns && !bSameRows)
        {
            ++i;
            continue;
        }
        // The two as one; it may join others in turn.
        const int left = std::min(other.m_iX, i_cover.m_iX);
        const int top = std::min(other.m_iY, i_cover.m_iY);
        i_cover = {left, top, std::max(other.right(), i_cover.right()) - left,
                   std::max(other.bottom(), i_cover.bottom()) - top};
        // Overwrites the slot that other refers to, so the union has to be computed before. The
        // order of covers is not kept. The scan restarts because the grown cover may now contain
        // or touch ones already passed; each restart follows a removal, so it ends.
        io_covers[i] = io_covers.back();
        io_covers.pop_back();
        i = 0;
    }
    io_covers.push_back(i_cover);
}

SpanPicture::SpanPicture(const SDL_Surface& i_surface) : m_iWidth(i_surface.w), m_iHeight(i_surface.h)
{
    // One entry more than there are rows: the runs of row y go from m_rowRuns[y] up to m_rowRuns[y
    // + 1], and the closing entry lets the last row be read the same way.
    m_rowRuns.reserve(static_cast<std::size_t>(m_iHeight) + 1);
    for (int y = 0; y < m_iHeight; ++y)
    {
        m_rowRuns.push_back(static_cast<std::uint32_t>(m_runs.size()));
        const std::uint32_t* row = SurfaceRow(i_surface, y);
        int x = 0;
        while (x < m_iWidth)
        {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha == 0)
            {
                ++x;
                continue;
            }
            const bool bOpaque = alpha == 0xFF;
            const int start = x;
            while (x < m_iWidth && (row[x] >> 24) != 0 && ((row[x] >> 24) == 0xFF) == bOpaque)
            {
                ++x;
            }
            if (bOpaque)
            {
                AddOpaqueRuns(row, start, x);
            }
            else
            {
                AddRun(ERun::Translucent, row, start, x);
            }
        }
    }
    m_rowRuns.push_back(static_cast<std::uint32_t>(m_runs.size()));
    // The core has to be found before the merge, which can turn opaque runs into Mixed ones that
    // the search passes over. The merge reads the surface again, so its pixels must still be
    // there.
    FindOpaqueCore();
    MergeShortRuns(i_surface);
}

void SpanPicture::MergeShortRuns(const SDL_Surface& i_surface)
{
    const std::vector<std::uint32_t> rowRuns = std::move(m_rowRuns);
    const std::vector<Run> runs = std::move(m_runs);
    m_rowRuns.clear();
    m_runs.clear();
    m_pixels.clear();
    for (int y = 0; y < m_iHeight; ++y)
    {
        m_rowRuns.push_back(static_cast<std::uint32_t>(m_runs.size()));
        const std::uint32_t* row = SurfaceRow(i_surface, y);
        for (std::uint32_t i = rowRuns[y]; i < rowRuns[y + 1]; ++i)
        {
            const Run& run = runs[i];
            std::uint32_t last = i;
            // Joining across small gaps leaves fewer runs to paint; the clear pixels of the gap
            // are stored too, and MixRow leaves their targets alone. Solid runs stay apart to keep
            // their single colour. An opaque run ending at column 12 and a translucent one
            // starting there have a gap of 0 and become one Mixed run.
            while (run.m_eKind != ERun::Solid && last + 1 < rowRuns[y + 1] && runs[last + 1].m_eKind != ERun::Solid &&
                   runs[last + 1].m_x - (runs[last].m_x + runs[last].m_length) < kMinSolidRun)
            {
                ++last;
            }
            AddRun(last == i ? run.m_eKind : ERun::Mixed, row, run.m_x, runs[last].m_x + runs[last].m_length);
            i = last;
        }
    }
    m_rowRuns.push_back(static_cast<std::uint32_t>(m_runs.size()));
}

// Expects straight alpha: tinting a tinted picture would multiply alpha in twice. The runs are
// copied unchanged, as their positions and pixel offsets still hold, but their kinds may no longer
// describe the alpha, which is why PaintRun tests m_bPremultiplied first.
SpanPicture SpanPicture::Tinted(std::uint8_t i_r, std::uint8_t i_g, std::uint8_t i_b, std::uint8_t i_a) const
{
    SpanPicture tinted = *this;
    tinted.m_bPremultiplied = true;
    // Below full alpha no pixel comes out opaque, so the picture can hide nothing.
    tinted.m_opaqueCore = i_a == 0xFF ? m_opaqueCore : IntRect{};
    const std::uint32_t tint[3] = {i_b, i_g, i_r};
    for (std::uint32_t& pixel : tinted.m_pixels)
    {
        const std::uint32_t alpha = DivideBy255((pixel >> 24) * i_a);
        std::uint32_t result = alpha << 24;
        for (int c = 0; c < 3; ++c)
        {
            const int shift = 8 * c;
            // Tinted first, then premultiplied by the new alpha: 200 in an opaque pixel, with tint
            // 255 and i_a 128, stays 200 and then becomes 100.
            result |= DivideBy255(DivideBy255(((pixel >> shift) & 0xFFu) * tint[c]) * alpha) << shift;
        }
        pixel = result;
    }
    return tinted;
}

void SpanPicture::AddOpaqueRuns(const std::uint32_t* i_row, int i_start, int i_end)
{
    int copied = i_start; // the start of the pixels not yet in a run
    int x = i_start;
    while (x < i_end)
    {
        int same = x + 1;
        while (same < i_end && i_row[same] == i_row[x])
        {
            ++same;
        }
        if (same - x >= kMinSolidRun)
        {
            // The shorter stretches passed over so far go out first, as one Opaque run, which
            // keeps the runs in order from left to right. If there are none, AddRun ignores the
            // empty range.
            AddRun(ERun::Opaque, i_row, copied, x);
            AddRun(ERun::Solid, i_row, x, same);
            copied = same;
        }
        x = same;
    }
    AddRun(ERun::Opaque, i_row, copied, i_end);
}

void SpanPicture::AddRun(ERun i_eKind, const std::uint32_t* i_row, int i_start, int i_end)
{
    if (i_start >= i_end)
    {
        return;
    }
    // Start and length are kept in 16 bits, which limits a picture to 65535 columns. The first
    // pixel is an index, so it stays valid when m_pixels grows or the picture is copied. A Solid
    // run stores one pixel whatever its length.
    m_runs.push_back({static_cast<std::uint16_t>(i_start), static_cast<std::uint16_t>(i_end - i_start), i_eKind,
                      static_cast<std::uint32_t>(m_pixels.size())});
    m_pixels.insert(m_pixels.end(), i_row + i_start, i_eKind == ERun::Solid ? i_row + i_start + 1 : i_row + i_end);
}

void SpanPicture::FindOpaqueCore()
{
    // Each row's opaque run through the middle column; the core is the tallest-times-widest stack of rows
    // around the middle row that all cover a common span.
    const int middle = m_iWidth / 2;
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(m_iHeight), {0, 0});
    for (int y = 0; y < m_iHeight; ++y)
    {
        for (std::uint32_t i = m_rowRuns[y]; i < m_rowRuns[y + 1]; ++i)
        {
            const Run& run = m_runs[i];
            if (run.m_eKind != ERun::Solid && run.m_eKind != ERun::Opaque)
            {
                continue;
            }
            // Neighbouring opaque runs make one stretch.
            auto& span = spans[static_cast<std::size_t>(y)];
            // A span that ends by the middle column gives way to the next stretch; one that
            // reaches past it is kept. At width 100, runs 0-20, 30-80 and 90-100 (ends exclusive)
            // give {0, 20}, then {30, 80}, which the last run leaves alone.
            if (span.second == run.m_x)
            {
                span.second = run.m_x + run.m_length;
            }
            else if (span.second <= middle)
            {
                span = {run.m_x, run.m_x + run.m_length};
            }
        }
    }
    const int centre = m_iHeight / 2;
    // The height is tested first, as a picture without rows has no centre row to read.
    if (m_iHeight == 0 || spans[static_cast<std::size_t>(centre)].second == 0)
    {
        return;
    }
    long long bestArea = 0;
    std::pair<int, int> common = spans[static_cast<std::size_t>(centre)];
    // Grow downwards from the centre for each upward extent, keeping the best rectangle.
    for (int top = centre; top >= 0 && spans[static_cast<std::size_t>(top)].second > 0; --top)
    {
        common = {std::max(common.first, spans[static_cast<std::size_t>(top)].first),
                  std::min(common.second, spans[static_cast<std::size_t>(top)].second)};
        std::pair<int, int> span = common;
        for (int bottom = centre; bottom < m_iHeight && spans[static_cast<std::size_t>(bottom)].second > 0; ++bottom)
        {
            span = {std::max(span.first, spans[static_cast<std::size_t>(bottom)].first),
                    std::min(span.second, spans[static_cast<std::size_t>(bottom)].second)};
            const long long area = static_cast<long long>(span.second - span.first) * (bottom - top + 1);
            // Rows may share no column, which makes the width zero or negative. Five rows with
            // spans 3-7, 1-9, 0-10, 1-9 and 3-7 give 10 for the centre alone and 20 for all five,
            // but 8 x 3 = 24 for the middle three, which win.
            if (span.second > span.first && area > bestArea)
            {
                bestArea = area;
                m_opaqueCore = {span.first, top, span.second - span.first, bottom - top + 1};
            }
        }
    }
}

PixelFrame::PixelFrame(std::uint32_t* io_pixels, int i_width, int i_height, int i_pitchPixels, int i_top)
    : m_pPixels(io_pixels), m_iWidth(i_width), m_iHeight(i_height), m_iPitch(i_pitchPixels), m_iTop(i_top)
{
}

void PixelFrame::CopyTo(PixelFrame& io_target) const
{
    const IntRect area = bounds().Intersection(io_target.bounds());
    for (int y = area.m_iY; y < area.bottom(); ++y)
    {
        CopyRowPastCache(Row(y) + area.m_iX, io_target.Row(y) + area.m_iX, area.m_iWidth);
    }
#if defined(__SSE2__)
    // Streaming stores may become visible out of order; one fence after all the rows puts them
    // before whatever is written next, such as a signal that the frame is ready.
    _mm_sfence();
#endif
}

PixelFrame::PixelFrame(SDL_Surface& io_surface)
    : PixelFrame(static_cast<std::uint32_t*>(io_surface.pixels), io_surface.w, io_surface.h, io_surface.pitch / 4)
{
}

void PixelFrame::Fill(const IntRect& i_rect, std::uint32_t i_argb, const IntRect& i_clip)
{
    const IntRect area = i_rect.Intersection(i_clip).Intersection(bounds());
    for (int y = area.m_iY; y < area.bottom(); ++y)
    {
        FillRow(Row(y) + area.m_iX, area.m_iWidth, i_argb);
    }
}

// Unlike with Fill, painting a pixel twice shows, so the clips used for one translucent layer must
// not overlap.
void PixelFrame::BlendFill(const IntRect& i_rect, std::uint8_t i_r, std::uint8_t i_g, std::uint8_t i_b,
                           std::uint8_t i_a, const IntRect& i_clip)
{
    const IntRect area = i_rect.Intersection(i_clip).Intersection(bounds());
    const Shade shade(i_r, i_g, i_b, i_a);
    for (int y = area.m_iY; y < area.bottom(); ++y)
    {
        BlendRow(Row(y) + area.m_iX, area.m_iWidth, shade.m_keep, shade.m_add);
    }
}

template <class RunPainter>
void PixelFrame::ForEachRun(const SpanPicture& i_picture, int i_x, int i_y, const IntRect& i_clip,
                            const RunPainter& i_paint)
{
    // The picture's own rectangle is part of the clip, so row stays within the picture even when
    // i_x or i_y is negative.
    const IntRect area =
        IntRect{i_x, i_y, i_picture.m_iWidth, i_picture.m_iHeight}.Intersection(i_clip).Intersection(bounds());
    for (int y = area.m_iY; y < area.bottom(); ++y)
    {
        const int row = y - i_y;
        std::uint32_t* target = Row(y);
        for (std::uint32_t i = i_picture.m_rowRuns[row]; i < i_picture.m_rowRuns[row + 1]; ++i)
        {
            const SpanPicture::Run& run = i_picture.m_runs[i];
            const int left = std::max(area.m_iX, i_x + run.m_x);
            const int rightEdge = std::min(area.right(), i_x + run.m_x + run.m_length);
            if (left < rightEdge)
            {
                // A run cut on the left starts further into its pixels, except a Solid one, which
                // has just one. With the picture at 10, a run of 20 pixels at column 5 and a clip
                // from 18, it skips 18 - 10 - 5 = 3 and paints 17.
                const int skipped = run.m_eKind == SpanPicture::ERun::Solid ? 0 : left - i_x - run.m_x;
                i_paint(run, i_picture.m_pixels.data() + run.m_firstPixel + skipped, target + left, rightEdge - left);
            }
        }
    }
}

void PixelFrame::PaintRun(const SpanPicture& i_picture, const SpanPicture::Run& i_run, const std::uint32_t* i_source,
                          std::uint32_t* io_target, int i_count)
{
    if (i_picture.m_bPremultiplied)
    {
        OverRow(i_source, i_run.m_eKind == SpanPicture::ERun::Solid ? 0 : 1, io_target, i_count);
        return;
    }
    switch (i_run.m_eKind)
    {
    case SpanPicture::ERun::Solid:
        FillRow(io_target, i_count, *i_source);
        break;
    case SpanPicture::ERun::Opaque:
        std::memcpy(io_target, i_source, static_cast<std::size_t>(i_count) * 4);
        break;
    case SpanPicture::ERun::Translucent:
        BlendTranslucentRow(i_source, io_target, i_count);
        break;
    case SpanPicture::ERun::Mixed:
        MixRow(i_source, io_target, i_count);
        break;
    }
}

void PixelFrame::Draw(const SpanPicture& i_picture, int i_x, int i_y, const IntRect& i_clip)
{
    ForEachRun(i_picture, i_x, i_y, i_clip,
               [&i_picture](const SpanPicture::Run& i_run, const std::uint32_t* i_source, std::uint32_t* io_target,
                            int i_count) { PaintRun(i_picture, i_run, i_source, io_target, i_count); });
}

// Matches Draw followed by BlendFill where the picture has runs, but in one pass, while the pixels
// are still in the cache. Clear stretches without a run are not shaded, so the clip should stay
// within the picture's opaque part.
void PixelFrame::DrawShaded(const SpanPicture& i_picture, int i_x, int i_y, std::uint8_t i_r, std::uint8_t i_g,
                            std::uint8_t i_b, std::uint8_t i_a, const IntRect& i_clip)
{
    const Shade shade(i_r, i_g, i_b, i_a);
    ForEachRun(i_picture, i_x, i_y, i_clip,
               [&i_picture, &shade](const SpanPicture::Run& i_run, const std::uint32_t* i_source,
                                    std::uint32_t* io_target, int i_count)
               {
                   // A premultiplied Solid run is left to the general path, as its result can
                   // depend on the pixels beneath it.
                   if (i_run.m_eKind == SpanPicture::ERun::Solid && !i_picture.m_bPremultiplied)
                   {
                       // One colour, shaded once.
                       std::uint32_t pixel = *i_source;
                       BlendRow(&pixel, 1, shade.m_keep, shade.m_add);
                       FillRow(io_target, i_count, pixel);
                       return;
                   }
                   PaintRun(i_picture, i_run, i_source, io_target, i_count);
                   BlendRow(io_target, i_count, shade.m_keep, shade.m_add);
               });
}

} // namespace engine::backend::desktop
