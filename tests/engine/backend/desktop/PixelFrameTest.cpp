/*
 * Checks the rectangle arithmetic that tracks hidden areas, and the painting of pictures, fills
 * and bands into a pixel frame. The rectangle tests compare areas, counts and single pixels with
 * what the input rectangles imply. Most painting tests share one pattern: clear the frame, paint
 * the reference with SDL or in two plain steps, copy the pixels out, clear again, paint with
 * PixelFrame and expect equal pixels. The fixture supplies the source pictures and the frame
 * surface, which PixelFrame paints in place, so the copy has to be taken before the second clear.
 */
#include "engine/backend/desktop/PixelFrame.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using engine::backend::desktop::AppendUncovered;
using engine::backend::desktop::IntRect;
using engine::backend::desktop::PixelFrame;
using engine::backend::desktop::SpanPicture;

// Overlapping rectangles count twice, so the sum is the area of their union only when they are
// disjoint; the test below checks that separately.
long long Area(const std::vector<IntRect>& i_rects)
{
    long long area = 0;
    for (const IntRect& rect : i_rects)
    {
        area += static_cast<long long>(rect.m_iWidth) * rect.m_iHeight;
    }
    return area;
}

TEST(AppendUncovered, LeavesTheDisjointPartsNoCoverTouches)
{
    struct Case
    {
        const char* m_name;
        std::vector<IntRect> m_covers;
        long long m_area; // of what is left of a 100 x 50 rectangle at (10, 20)
    };
    // The rectangle spans columns 10 to 109 and rows 20 to 69. The cover across the right edge
    // meets it in columns 90 to 109 and rows 20 to 29, so 20 * 10 pixels go. The two overlapping
    // covers together take columns 10 to 69 over the full height, 60 * 50, with their shared
    // columns counted once.
    const Case cases[] = {
        {"no cover", {}, 5000},
        {"a cover elsewhere", {{200, 200, 10, 10}}, 5000},
        {"a cover over all of it", {{0, 0, 200, 200}}, 0},
        {"a hole in the middle", {{30, 30, 20, 10}}, 5000 - 200},
        {"a cover across the right edge", {{90, 0, 100, 30}}, 5000 - 20 * 10},
        {"two overlapping covers", {{10, 20, 50, 50}, {40, 20, 30, 50}}, 5000 - 60 * 50},
    };
    const IntRect rect{10, 20, 100, 50};
    for (const Case& c : cases)
    {
        std::vector<IntRect> parts{{-5, -5, 1, 1}}; // appended after what is there
        AppendUncovered(rect, c.m_covers, parts);
        // front() and erase() below need an element, so an emptied list has to end the test here.
        ASSERT_FALSE(parts.empty()) << c.m_name;
        EXPECT_EQ(parts.front(), (IntRect{-5, -5, 1, 1})) << c.m_name;
        parts.erase(parts.begin());
        EXPECT_EQ(Area(parts), c.m_area) << c.m_name;
        // Inside the rectangle, clear of the covers and disjoint from one another: together with
        // the right area, this means the parts make up exactly the uncovered pixels, however the
        // rectangle was cut.
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_TRUE(rect.Contains(parts[i])) << c.m_name;
            for (const IntRect& cover : c.m_covers)
            {
                EXPECT_TRUE(parts[i].Intersection(cover).IsEmpty()) << c.m_name;
            }
            for (std::size_t j = i + 1; j < parts.size(); ++j)
            {
                EXPECT_TRUE(parts[i].Intersection(parts[j]).IsEmpty()) << c.m_name;
            }
        }
    }
}

// Covers that make one rectangle together are kept as one; the pixels they hide are the same.
TEST(AddCover, JoinsCoversThatMakeOneRectangle)
{
    using engine::backend::desktop::AddCover;
    struct Case
    {
        const char* m_name;
        std::vector<IntRect> m_added;
        std::size_t m_count;
    };
    // In "a join that makes another", the last quarter first joins one neighbour, and the half
    // that results must then join the other half to reach a count of 1; a single pass over the
    // covers could stop at 2. "apart" leaves row 5 free between its covers. The "overlapping" pair
    // stays two, because one rectangle around both would also hide corners that neither covers.
    const Case cases[] = {
        {"stacked, the same columns", {{0, 0, 10, 5}, {0, 5, 10, 7}}, 1},
        {"side by side, the same rows", {{4, 2, 3, 6}, {0, 2, 4, 6}}, 1},
        {"one inside another", {{0, 0, 20, 20}, {3, 3, 5, 5}}, 1},
        {"one around another", {{3, 3, 5, 5}, {0, 0, 20, 20}}, 1},
        {"a join that makes another", {{0, 0, 10, 5}, {10, 5, 10, 5}, {0, 5, 10, 5}, {10, 0, 10, 5}}, 1},
        {"apart", {{0, 0, 10, 5}, {0, 6, 10, 5}}, 2},
        {"stacked, other columns", {{0, 0, 10, 5}, {1, 5, 10, 5}}, 2},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 2},
        {"empty", {{0, 0, 0, 5}}, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<IntRect> covers;
        for (const IntRect& rect : c.m_added)
        {
            AddCover(rect, covers);
        }
        EXPECT_EQ(covers.size(), c.m_count) << c.m_name;
        // The count alone would not notice a join that hides too much or too little, so each pixel
        // is asked whether some kept cover hides it and whether some added one does. The covers
        // reach column and row 19 at most, so the range -1 to 24 includes a margin on every side.
        for (int y = -1; y < 25; ++y)
        {
            for (int x = -1; x < 25; ++x)
            {
                const IntRect pixel{x, y, 1, 1};
                const auto hides = [&pixel](const IntRect& i_cover) { return i_cover.Contains(pixel); };
                EXPECT_EQ(std::any_of(covers.begin(), covers.end(), hides),
                          std::any_of(c.m_added.begin(), c.m_added.end(), hides))
                    << c.m_name << " at " << x << ", " << y;
            }
        }
    }
}

// A picture of every kind of run, one of short runs with clear gaps of every length (as a line of text), and a
// frame to paint them on.
class PixelFrameTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 40;
    static constexpr std::uint32_t kBackground = 0xFF204060u;

    PixelFrameTest()
        : m_pPicture(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface),
          m_pSpeckled(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface),
          m_pFrame(SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface)
    {
        // Per row, stretches of 1 to 6 pixels, opaque or translucent, 1 to 20 clear pixels apart.
        for (int y = 0; y < kSize; ++y)
        {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(m_pSpeckled->pixels) +
                                                         y * m_pSpeckled->pitch);
            // The start shifts by row, so the stretches do not line up in columns.
            int x = y % 5;
            for (int stretch = 0; x < kSize; ++stretch)
            {
                const int length = 1 + (stretch + y) % 6;
                // Every third stretch is opaque; the others take alpha 40, 90, 140 or 190. Row 0
                // gives an opaque pixel at 0, alpha 90 at 2 and 3, alpha 140 at 12 to 14, opaque
                // at 30 to 33, then alpha 40 from 36, cut off by the picture's edge.
                const std::uint32_t alpha = (stretch + y) % 3 == 0 ? 0xFFu : 40u + 50u * ((stretch + y) % 4);
                for (int i = 0; i < length && x < kSize; ++i, ++x)
                {
                    // The position goes into the blue bits, so neighbours within a stretch differ
                    // and a run shifted by one pixel shows.
                    row[x] = (alpha << 24) | 0x00D08040u | static_cast<std::uint32_t>(x + y);
                }
                // The gap grows by 7 per stretch, modulo 20: in row 0 the gaps are 1, 8, 15 and 2
                // pixels.
                x += 1 + (stretch * 7 + y) % 20;
            }
        }
        // A ring of clear pixels, then translucent ones, around an opaque square: half of it one colour (a
        // solid run), half a ramp.
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                // Distance to the nearest border, 0 on the outermost pixels. Distances 0 and 1
                // stay clear, 2 and 3 get alpha 120 and 180, and from 4 inwards the picture is
                // opaque: columns and rows 4 to 35.
                const int edge = std::min({x, y, kSize - 1 - x, kSize - 1 - y});
                std::uint32_t pixel = 0;
                if (edge >= 4)
                {
                    // The ramp's largest value is 35 * 6 + 35 = 245, so it stays within the blue
                    // byte and leaves red, green and alpha alone.
                    pixel = x < kSize / 2 ? 0xFFC08020u : 0xFF000000u | static_cast<std::uint32_t>(x * 6 + y);
                }
                else if (edge >= 2)
                {
                    pixel = (static_cast<std::uint32_t>(60 * edge) << 24) | 0x00F0E0D0u;
                }
                PictureRow(y)[x] = pixel;
            }
        }
        Clear();
    }

    // The pitch is in bytes and may include padding, so the row is found on a byte pointer before
    // the cast to pixels.
    std::uint32_t* PictureRow(int i_y) const
    {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(m_pPicture->pixels) +
                                                i_y * m_pPicture->pitch);
    }
    std::uint32_t Pixel(int i_x, int i_y) const
    {
        return static_cast<const std::uint32_t*>(m_pFrame->pixels)[i_y * (m_pFrame->pitch / 4) + i_x];
    }
    void Clear() const { SDL_FillRect(m_pFrame.get(), nullptr, kBackground); }
    // Returns a copy packed without row padding, so that pixel (x, y) is at y * w + x and the
    // values outlast the next Clear().
    std::vector<std::uint32_t> Pixels() const
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < m_pFrame->h; ++y)
        {
            for (int x = 0; x < m_pFrame->w; ++x)
            {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    }

    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> m_pPicture;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> m_pSpeckled;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> m_pFrame;
};

// Painted runs look as SDL's own blit of the picture, wherever the picture and the clip cut it.
TEST_F(PixelFrameTest, DrawsPicturesAsSdlBlitsThem)
{
    for (SDL_Surface* surface : {m_pPicture.get(), m_pSpeckled.get()})
    {
        // Built before RLE is switched on: the pixels of an RLE surface may be accessed directly
        // only while it is locked.
        const SpanPicture picture(*surface);
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(surface, 1);
        struct Case
        {
            int m_x;
            int m_y;
            IntRect m_clip;
        };
        // The first case lies wholly inside the frame. The second loses 7 columns on the left and
        // 15 rows at the bottom, the third 10 columns on the right and 3 rows at the top. In the
        // last the clip cuts all four sides.
        for (const Case& c : {Case{10, 10, {0, 0, 100, 60}}, Case{-7, 35, {0, 0, 100, 60}},
                              Case{70, -3, {0, 0, 100, 60}}, Case{20, 5, {30, 10, 25, 20}}})
        {
            Clear();
            SDL_Rect clip{c.m_clip.m_iX, c.m_clip.m_iY, c.m_clip.m_iWidth, c.m_clip.m_iHeight};
            SDL_SetClipRect(m_pFrame.get(), &clip);
            // SDL_BlitSurface writes the clipped rectangle back into this one, so it is made anew
            // for each case, and Draw() below gets the position from the case itself.
            SDL_Rect where{c.m_x, c.m_y, kSize, kSize};
            SDL_BlitSurface(surface, nullptr, m_pFrame.get(), &where);
            // SDL_FillRect keeps to the surface's clip, so it is lifted before Clear() has to
            // cover the whole frame.
            SDL_SetClipRect(m_pFrame.get(), nullptr);
            const std::vector<std::uint32_t> blitted = Pixels();
            Clear();
            PixelFrame frame(*m_pFrame);
            frame.Draw(picture, c.m_x, c.m_y, c.m_clip);
            EXPECT_EQ(Pixels(), blitted) << "at " << c.m_x << ", " << c.m_y
                                         << (surface == m_pSpeckled.get() ? " speckled" : "");
        }
    }
}

// Tinted, as SDL's modulating blit tints and blends; fills, as its fills and blended fills.
TEST_F(PixelFrameTest, TintsAndFillsAsSdlDoes)
{
    for (const std::uint8_t alpha : {std::uint8_t{170}, std::uint8_t{255}})
    {
        Clear();
        // Colour and alpha mods are applied when SDL blits and do not alter the stored pixels, so
        // the second pass starts from the same picture although the surface still carries the mods
        // of the first.
        const SpanPicture tinted = SpanPicture(*m_pSpeckled).Tinted(90, 200, 30, alpha);
        SDL_SetSurfaceBlendMode(m_pSpeckled.get(), SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(m_pSpeckled.get(), 90, 200, 30);
        SDL_SetSurfaceAlphaMod(m_pSpeckled.get(), alpha);
        SDL_Rect where{45, 3, kSize, kSize};
        SDL_BlitSurface(m_pSpeckled.get(), nullptr, m_pFrame.get(), &where);
        const std::vector<std::uint32_t> bySdl = Pixels();
        Clear();
        PixelFrame frame(*m_pFrame);
        frame.Draw(tinted, 45, 3, frame.bounds());
        EXPECT_EQ(Pixels(), bySdl) << "speckled, alpha " << int{alpha};
    }
    Clear();
    const SpanPicture tinted = SpanPicture(*m_pPicture).Tinted(90, 200, 30, 170);
    SDL_SetSurfaceBlendMode(m_pPicture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(m_pPicture.get(), 90, 200, 30);
    SDL_SetSurfaceAlphaMod(m_pPicture.get(), 170);
    SDL_Rect where{30, 12, kSize, kSize};
    SDL_BlitSurface(m_pPicture.get(), nullptr, m_pFrame.get(), &where);
    // The opaque fill hides the picture except in columns 65 to 69 and rows 45 to 51, and the
    // blended fill then overlaps both. The order therefore shows in the result, and the PixelFrame
    // calls below must keep it.
    const SDL_Rect shade{5, 5, 60, 40};
    SDL_FillRect(m_pFrame.get(), &shade, 0xFF336699u);
    // SDL_FillRect overwrites without blending, so the translucent fill needs a renderer on the
    // same surface.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(m_pFrame.get());
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 250, 10, 120, 77);
    const SDL_Rect blended{20, 0, 70, 50};
    SDL_RenderFillRect(renderer, &blended);
    // The renderer may hold its commands back in a batch; they must have reached the surface
    // before Pixels() reads it.
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
    const std::vector<std::uint32_t> bySdl = Pixels();

    Clear();
    PixelFrame frame(*m_pFrame);
    frame.Draw(tinted, 30, 12, frame.bounds());
    frame.Fill({5, 5, 60, 40}, 0xFF336699u, frame.bounds());
    frame.BlendFill({20, 0, 70, 50}, 250, 10, 120, 77, frame.bounds());
    EXPECT_EQ(Pixels(), bySdl);
}

// A picture under a translucent colour in one pass, within its opaque middle: the pixels of the picture drawn,
// then the colour blended over them, plain and tinted, wherever the clip cuts it.
TEST_F(PixelFrameTest, DrawsAShadedPictureAsADrawThenABlendedFill)
{
    const SpanPicture plain(*m_pPicture);
    // Alpha 255 keeps the middle opaque under the tint, which DrawShaded is used for here; a lower
    // alpha would leave no opaque core.
    const SpanPicture tinted = plain.Tinted(200, 90, 30, 255);
    const IntRect core{5 + 4, 8 + 4, kSize - 8, kSize - 8}; // in the frame
    for (const SpanPicture* picture : {&plain, &tinted})
    {
        for (const IntRect& clip : {core, IntRect{20, 15, 17, 30}, IntRect{0, 0, 12, 13}})
        {
            // Keeps what is painted within the opaque middle, columns 9 to 40 and rows 12 to 43.
            // The second clip loses its last row this way, and the third shrinks to 3 x 1 pixels
            // at (9, 12).
            const IntRect inside = clip.Intersection(core);
            Clear();
            PixelFrame frame(*m_pFrame);
            frame.Draw(*picture, 5, 8, inside);
            frame.BlendFill(inside, 250, 240, 200, 115, inside);
            const std::vector<std::uint32_t> inTwo = Pixels();
            Clear();
            frame.DrawShaded(*picture, 5, 8, 250, 240, 200, 115, inside);
            EXPECT_EQ(Pixels(), inTwo) << "clip " << clip.m_iX << ", " << clip.m_iY;
        }
    }
}

TEST_F(PixelFrameTest, FindsTheOpaqueMiddleOfAPicture)
{
    const SpanPicture picture(*m_pPicture);
    const IntRect core = picture.opaqueCore();
    EXPECT_EQ(core, (IntRect{4, 4, kSize - 8, kSize - 8}));
    EXPECT_TRUE(picture.Tinted(255, 255, 255, 200).opaqueCore().IsEmpty()); // translucent all over
    // A clear picture has none.
    SDL_FillRect(m_pPicture.get(), nullptr, 0);
    EXPECT_TRUE(SpanPicture(*m_pPicture).opaqueCore().IsEmpty());
}

// A band lands on its own rows of the frame, whatever the alignment of its rows there, and nothing else moves.
TEST_F(PixelFrameTest, CopiesABandOntoItsRowsOfTheFrame)
{
    PixelFrame frame(*m_pFrame);
    for (const int width : {1, 7, 8, 9, 37, 100})
    {
        Clear();
        const std::vector<std::uint32_t> before = Pixels();
        std::vector<std::uint32_t> bandPixels(static_cast<std::size_t>(width) * 3);
        for (std::size_t i = 0; i < bandPixels.size(); ++i)
        {
            // Each band pixel has its own value, 300 at most, so a swapped or shifted pixel shows
            // and none equals the background.
            bandPixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i + 1);
        }
        // Rows 20 to 22 of the frame, 400 bytes apart: they start at different alignments.
        const int top = 20;
        PixelFrame band(bandPixels.data(), width, 3, width, top);
        band.CopyTo(frame);
        for (int y = 0; y < m_pFrame->h; ++y)
        {
            for (int x = 0; x < m_pFrame->w; ++x)
            {
                const bool bInBand = y >= top && y < top + 3 && x < width;
                // Meaningful only inside the band, and negative above it; the conditional below
                // reads bandPixels just for pixels in the band. For width 7, pixel (3, 21) has
                // index 1 * 7 + 3 = 10 and expects 0xFF00000B.
                const int bandIndex = (y - top) * width + x;
                const int frameIndex = y * m_pFrame->w + x;
                const std::uint32_t expected = bInBand ? bandPixels[static_cast<std::size_t>(bandIndex)]
                                                       : before[static_cast<std::size_t>(frameIndex)];
                ASSERT_EQ(Pixel(x, y), expected) << "width " << width << " at " << x << ", " << y;
            }
        }
    }
}

} // namespace
