#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine::backend::desktop
{

// A rectangle of whole pixels, from the top-left corner.
struct IntRect
{
    int m_iX = 0;
    int m_iY = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;

    bool IsEmpty() const { return m_iWidth <= 0 || m_iHeight <= 0; }
    int right() const { return m_iX + m_iWidth; }
    int bottom() const { return m_iY + m_iHeight; }
    IntRect Intersection(const IntRect& i_other) const
    {
        const int left = std::max(m_iX, i_other.m_iX);
        const int top = std::max(m_iY, i_other.m_iY);
        return {left, top, std::max(0, std::min(right(), i_other.right()) - left),
                std::max(0, std::min(bottom(), i_other.bottom()) - top)};
    }
    bool Overlaps(const IntRect& i_other) const
    {
        return m_iX < i_other.right() && i_other.m_iX < right() && m_iY < i_other.bottom() && i_other.m_iY < bottom() &&
               !IsEmpty() && !i_other.IsEmpty();
    }
    bool Contains(const IntRect& i_other) const
    {
        return i_other.m_iX >= m_iX && i_other.m_iY >= m_iY && i_other.right() <= right() &&
               i_other.bottom() <= bottom();
    }
    bool operator==(const IntRect&) const = default;
};

// The parts of i_rect that none of the covers overlap, as disjoint rectangles (appended to o_parts).
void AppendUncovered(const IntRect& i_rect, const std::vector<IntRect>& i_covers, std::vector<IntRect>& o_parts);

// Adds a rectangle to covers, the list of what hides the layers beneath: joined with those it extends into one
// rectangle (side by side with the same rows, or stacked with the same columns), left out where one holds it.
// Fewer covers make AppendUncovered cheaper; the area they hide is the same.
void AddCover(IntRect i_cover, std::vector<IntRect>& io_covers);

// A picture coded by rows of runs for painting: clear pixels are left out, opaque runs are copied (long runs
// of one colour filled), the translucent ones blended; short runs close together are painted as one. Made from an
// ARGB8888 surface; knows the largest opaque rectangle found around its middle, which hides whatever lies beneath it.
class SpanPicture
{
public:
    SpanPicture() = default;
    explicit SpanPicture(const SDL_Surface& i_surface);

    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }
    // In the picture's own pixels; empty when it has no opaque middle.
    const IntRect& opaqueCore() const { return m_opaqueCore; }

    // The picture tinted by a colour, as SDL's modulating blit tints and blends: every channel scaled by the
    // tint, the colour premultiplied by the alpha. Painted blended over in every run.
    SpanPicture Tinted(std::uint8_t i_r, std::uint8_t i_g, std::uint8_t i_b, std::uint8_t i_a) const;

    friend class PixelFrame;

private:
    enum class ERun : std::uint8_t
    {
        Solid, // one opaque colour, its only pixel stored
        Opaque,
        Translucent,
        Mixed, // short runs of the other two with the clear pixels between them: one loop paints them
    };
    struct Run
    {
        std::uint16_t m_x;
        std::uint16_t m_length;
        ERun m_eKind;
        std::uint32_t m_firstPixel; // into m_pixels
    };
    // Shorter stretches of one colour are copied with their neighbours.
    static constexpr int kMinSolidRun = 16;

    void AddOpaqueRuns(const std::uint32_t* i_row, int i_start, int i_end);
    void AddRun(ERun i_eKind, const std::uint32_t* i_row, int i_start, int i_end);
    void FindOpaqueCore();
    // Recodes the rows with neighbouring opaque and translucent runs less than kMinSolidRun apart as one Mixed
    // run each (a painted run costs more than a few clear pixels).
    void MergeShortRuns(const SDL_Surface& i_surface);

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::uint32_t> m_rowRuns; // row y's runs are [m_rowRuns[y], m_rowRuns[y + 1])
    std::vector<Run> m_runs;
    std::vector<std::uint32_t> m_pixels;
    IntRect m_opaqueCore;
    bool m_bPremultiplied = false;
};

// The frame's pixels (ARGB8888, rows from the top, in memory it does not own) and the loops that paint them,
// each within a clip rectangle. The arithmetic is that of SDL's software blits for the same operation, so a
// frame painted here looks as one painted through SDL's software renderer.
class PixelFrame
{
public:
    // i_top: the row of the whole frame that its first row holds (a band of a frame starts lower).
    PixelFrame(std::uint32_t* io_pixels, int i_width, int i_height, int i_pitchPixels, int i_top = 0);
    explicit PixelFrame(SDL_Surface& io_surface);

    IntRect bounds() const { return {0, m_iTop, m_iWidth, m_iHeight}; }

    // Its rows into the same rows of the target, past the caches (nothing reads them again this frame).
    void CopyTo(PixelFrame& io_target) const;

    // Sets the pixels to one colour.
    void Fill(const IntRect& i_rect, std::uint32_t i_argb, const IntRect& i_clip);
    // A translucent colour over the pixels (SDL's blended fill: the colour premultiplied, the pixel scaled by
    // the rest of the alpha).
    void BlendFill(const IntRect& i_rect, std::uint8_t i_r, std::uint8_t i_g, std::uint8_t i_b, std::uint8_t i_a,
                   const IntRect& i_clip);
    // The picture with its top-left corner at that point.
    void Draw(const SpanPicture& i_picture, int i_x, int i_y, const IntRect& i_clip);
    // The picture with a translucent colour over it, in one pass: where the picture is opaque (its opaque
    // core), the pixels of Draw followed by BlendFill over the same clip.
    void DrawShaded(const SpanPicture& i_picture, int i_x, int i_y, std::uint8_t i_r, std::uint8_t i_g,
                    std::uint8_t i_b, std::uint8_t i_a, const IntRect& i_clip);

private:
    // i_paint(run, source pixels, target pixels, count) for each run's part inside the clip and the frame.
    template <class RunPainter>
    void ForEachRun(const SpanPicture& i_picture, int i_x, int i_y, const IntRect& i_clip, const RunPainter& i_paint);
    // One run's pixels (i_source, from the run's first one inside the clip) onto the target's.
    static void PaintRun(const SpanPicture& i_picture, const SpanPicture::Run& i_run, const std::uint32_t* i_source,
                         std::uint32_t* io_target, int i_count);

    std::uint32_t* Row(int i_y) const { return m_pPixels + static_cast<std::ptrdiff_t>(i_y - m_iTop) * m_iPitch; }

    std::uint32_t* m_pPixels;
    int m_iWidth;
    int m_iHeight;
    int m_iPitch; // in pixels
    int m_iTop;
};

} // namespace engine::backend::desktop
