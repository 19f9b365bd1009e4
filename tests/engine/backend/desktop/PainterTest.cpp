#include "engine/backend/desktop/Painter.h"

#include "engine/backend/desktop/CodeArt.h"
#include "engine/backend/desktop/PngFile.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// The painter on SDL's software renderer: no display needed.
namespace
{
using engine::backend::desktop::DrawItem;
using engine::backend::desktop::Painter;

class PainterTest : public ::testing::Test
{
protected:
    PainterTest()
    {
        TTF_Init();
        m_pSurface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA8888);
        m_pRenderer = SDL_CreateSoftwareRenderer(m_pSurface);
        m_painter = std::make_unique<Painter>(m_pRenderer);
    }
    ~PainterTest() override
    {
        m_painter.reset();
        SDL_DestroyRenderer(m_pRenderer);
        SDL_FreeSurface(m_pSurface);
        TTF_Quit();
    }

    std::uint32_t Pixel(int i_x, int i_y) const
    {
        return static_cast<const std::uint32_t*>(m_pSurface->pixels)[i_y * (m_pSurface->pitch / 4) + i_x];
    }

    SDL_Surface* m_pSurface = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    std::unique_ptr<Painter> m_painter;
};

TEST_F(PainterTest, PaintsArtTintedWhereItemsSay)
{
    ASSERT_EQ(m_painter->artCount(), engine::backend::desktop::CodeArt::Names().size());
    DrawItem tile;
    tile.m_sName = "Tile";
    tile.m_rect = {0.0f, 0.0f, 100.0f, 100.0f};
    DrawItem fill;
    fill.m_eKind = DrawItem::EKind::Fill;
    fill.m_rect = {100.0f, 0.0f, 100.0f, 100.0f};
    fill.m_color = {1.0f, 0.0f, 0.0f, 1.0f};
    fill.m_fFill = 0.5f; // the lower half
    m_painter->Paint({tile, fill}, 200, 100);
    const std::uint32_t middle = Pixel(50, 50);
    EXPECT_GT(middle >> 24, (middle >> 8) & 0xFF); // warm: more red than blue
    EXPECT_EQ(Pixel(150, 75), 0xFF0000FFu);
    EXPECT_NE(Pixel(150, 25), 0xFF0000FFu);
}

// A software renderer on a surface of the painter's format, and a painter on it.
struct SoftwareFrame
{
    SoftwareFrame(int i_width, int i_height)
    {
        TTF_Init();
        m_pSurface = SDL_CreateRGBSurfaceWithFormat(0, i_width, i_height, 32, Painter::kPixelFormat);
        m_pRenderer = SDL_CreateSoftwareRenderer(m_pSurface);
        m_painter = std::make_unique<Painter>(m_pRenderer);
    }
    ~SoftwareFrame()
    {
        m_painter.reset();
        SDL_DestroyRenderer(m_pRenderer);
        SDL_FreeSurface(m_pSurface);
        TTF_Quit();
    }
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    SDL_Surface* m_pSurface = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    std::unique_ptr<Painter> m_painter;
};

// The frame's pixels painted through the renderer; then the frame is painted onto the target surface, the
// renderer's, where it stays.
std::vector<std::uint32_t> PaintThroughTheRendererThenOntoTarget(Painter& io_painter, SDL_Surface& io_surface,
                                                                 const std::vector<DrawItem>& i_items)
{
    io_painter.SetTargetSurface(nullptr);
    io_painter.Paint(i_items, io_surface.w, io_surface.h);
    const auto* pixels = static_cast<const std::uint32_t*>(io_surface.pixels);
    std::vector<std::uint32_t> through(pixels, pixels + static_cast<std::ptrdiff_t>(io_surface.w) * io_surface.h);
    SDL_FillRect(&io_surface, nullptr, 0);
    io_painter.SetTargetSurface(&io_surface);
    io_painter.Paint(i_items, io_surface.w, io_surface.h);
    return through;
}

// Painted onto the target surface, a frame looks as painted through the renderer: opaque and shaded fills,
// plain and tinted art, texts, with what opaque parts hide left out and a shade over the background mixed
// into one colour; only soft edges may differ, by rounding. A rotated picture goes through
// the renderer in its place. (Plain art lands on whole pixels rounded, the renderer cuts them towards zero:
// the art here lies on whole pixels.)
TEST(PainterOntoTarget, PaintsAFrameAsTheRendererDoes)
{
    constexpr int kWidth = 300;
    constexpr int kHeight = 400;
    SoftwareFrame software(kWidth, kHeight);
    SDL_Surface* surface = software.m_pSurface;
    Painter* painter = software.m_painter.get();
    const auto item = [](DrawItem::EKind i_eKind, std::string i_name, engine::backend::desktop::PixelRect i_rect,
                         engine::Color i_color = engine::Color::White())
    {
        DrawItem made;
        made.m_eKind = i_eKind;
        made.m_sName = std::move(i_name);
        made.m_rect = i_rect;
        made.m_color = i_color;
        made.m_textStyle.m_fontSize = 30;
        return made;
    };
    using EKind = DrawItem::EKind;
    std::vector<DrawItem> items{
        item(EKind::Art, "Tile", {10.0f, 20.0f, 80.0f, 80.0f}),
        item(EKind::Art, "dish_4", {-20.0f, 60.0f, 90.0f, 90.0f}),
        item(EKind::Fill, "", {150.4f, 10.6f, 100.3f, 50.5f}, {0.2f, 0.6f, 0.3f, 1.0f}),
        item(EKind::Text, "Gold 12", {0.0f, 150.0f, 300.0f, 40.0f}),
        item(EKind::Fill, "", {0.0f, 0.0f, 300.0f, 400.0f}, {0.0f, 0.0f, 0.0f, 0.55f}),
        item(EKind::Art, "panel", {40.0f, 120.0f, 220.0f, 260.0f}),
        item(EKind::Fill, "", {60.0f, 140.0f, 180.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 0.45f}),
        item(EKind::Art, "dish_2", {70.0f, 210.0f, 60.0f, 60.0f}, {0.0f, 0.0f, 0.0f, 0.8f}),
        item(EKind::Text, "Locked", {60.0f, 280.0f, 180.0f, 40.0f}, {0.3f, 0.2f, 0.12f, 1.0f}),
    };
    DrawItem rotated = item(EKind::Art, "icon_gold", {200.0f, 300.0f, 60.0f, 60.0f});
    rotated.m_fAngle = 30.0f;
    for (const bool bRotated : {false, true})
    {
        std::vector<DrawItem> frame = items;
        if (bRotated)
        {
            frame.push_back(rotated);
        }
        const std::vector<std::uint32_t> through = PaintThroughTheRendererThenOntoTarget(*painter, *surface, frame);
        const auto* onto = static_cast<const std::uint32_t*>(surface->pixels);
        int differing = 0;
        int largest = 0;
        for (int i = 0; i < kWidth * kHeight; ++i)
        {
            for (int shift = 0; shift < 24; shift += 8) // red, green, blue: the frame is shown opaque
            {
                const int difference = std::abs(static_cast<int>((through[i] >> shift) & 0xFF) -
                                                static_cast<int>((onto[i] >> shift) & 0xFF));
                largest = std::max(largest, difference);
            }
            differing += (through[i] & 0xFFFFFFu) != (onto[i] & 0xFFFFFFu) ? 1 : 0;
        }
        EXPECT_LE(largest, 2) << (bRotated ? "with" : "without") << " a rotated picture";
        EXPECT_LT(differing, kWidth * kHeight / 50) << (bRotated ? "with" : "without") << " a rotated picture";
    }
}

// A large translucent fill straight over the opaque middle of a picture is painted with the picture in one
// pass: the pixels are those of the renderer's picture and blended fill, and a picture between the two still
// shows under the fill.
TEST(PainterOntoTarget, ShadesTheMiddleOfAPictureAsTheRendererDoes)
{
    constexpr int kWidth = 300;
    constexpr int kHeight = 400;
    SoftwareFrame software(kWidth, kHeight);
    SDL_Surface* surface = software.m_pSurface;
    Painter* painter = software.m_painter.get();
    DrawItem panel;
    panel.m_sName = "panel";
    panel.m_rect = {20.0f, 40.0f, 260.0f, 340.0f};
    DrawItem between;
    between.m_sName = "dish_2";
    between.m_rect = {80.0f, 120.0f, 60.0f, 60.0f};
    DrawItem shade;
    shade.m_eKind = DrawItem::EKind::Fill;
    shade.m_rect = {60.0f, 90.0f, 180.0f, 220.0f}; // 39,600 pixels
    shade.m_color = {1.0f, 0.95f, 0.8f, 0.45f};
    const std::vector<std::uint32_t> through =
        PaintThroughTheRendererThenOntoTarget(*painter, *surface, {panel, between, shade});
    const auto* onto = static_cast<const std::uint32_t*>(surface->pixels);
    int differing = 0;
    int dishDiffering = 0;
    for (int y = 90; y < 310; ++y)
    {
        for (int x = 60; x < 240; ++x)
        {
            const bool bDish = x >= 80 && x < 140 && y >= 120 && y < 180;
            const bool bSame = (through[y * kWidth + x] & 0xFFFFFFu) == (onto[y * kWidth + x] & 0xFFFFFFu);
            (bDish ? dishDiffering : differing) += bSame ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(dishDiffering, 60 * 60 / 10);                        // only the dish's soft edges may round another way
    EXPECT_NE(onto[150 * kWidth + 110], onto[250 * kWidth + 110]); // the dish shows
}

// A frame needing more texts and sized pictures than the caches keep is painted whole: the caches are emptied
// between frames, never under the frame's feet.
TEST(PainterOntoTarget, PaintsAFrameBeyondWhatItsCachesKeep)
{
    SoftwareFrame software(400, 300);
    SDL_Surface* surface = software.m_pSurface;
    Painter* painter = software.m_painter.get();
    painter->SetTargetSurface(surface);
    std::vector<DrawItem> items;
    for (int size = 10; size < 310; ++size) // 300 sizes of one picture
    {
        DrawItem dish;
        dish.m_sName = "dish_1";
        dish.m_rect = {0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)};
        items.push_back(dish);
    }
    for (int i = 0; i < 600; ++i)
    {
        DrawItem text;
        text.m_eKind = DrawItem::EKind::Text;
        text.m_sName = std::to_string(i);
        text.m_rect = {static_cast<float>(i % 20) * 20.0f, 150.0f + static_cast<float>(i - i % 20) * 0.25f, 40.0f,
                       20.0f};
        text.m_color = {0.0f, 0.0f, 0.0f, 1.0f};
        text.m_textStyle.m_fontSize = 12;
        items.push_back(text);
    }
    for (int frame = 0; frame < 2; ++frame)
    {
        painter->Paint(items, 400, 300);
        const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
        int dark = 0;
        for (int i = 150 * 400; i < 300 * 400; ++i)
        {
            dark += (pixels[i] & 0xFFu) < 0x40u ? 1 : 0;
        }
        EXPECT_GT(dark, 2000) << "frame " << frame; // the texts
    }
}

TEST_F(PainterTest, MeasuresWithTheFontAndDrawsTexts)
{
    ASSERT_TRUE(m_painter->HasFont()) << "fonts-dejavu-core is missing";
    EXPECT_LT(m_painter->LineWidth("iiii", 20), m_painter->LineWidth("WWWW", 20));
    EXPECT_GT(m_painter->LineHeight(40), m_painter->LineHeight(20));
    DrawItem text;
    text.m_eKind = DrawItem::EKind::Text;
    text.m_sName = "1234";
    text.m_rect = {0.0f, 0.0f, 200.0f, 100.0f};
    text.m_color = {0.0f, 0.0f, 0.0f, 1.0f};
    text.m_textStyle.m_fontSize = 40;
    m_painter->Paint({}, 200, 100);
    const std::uint32_t background = Pixel(100, 50);
    m_painter->Paint({text}, 200, 100);
    int changed = 0;
    for (int x = 0; x < 200; ++x)
    {
        changed += Pixel(x, 50) != background ? 1 : 0;
    }
    EXPECT_GT(changed, 10);
}

TEST(PngFile, WritesAPngFileOfThePicture)
{
    engine::backend::desktop::Screenshot picture{2, 1, {0xFF0000FFu, 0x00FF0080u}};
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "skillet-painter-test.png";
    ASSERT_TRUE(engine::backend::desktop::WritePng(picture, path));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_NE(bytes.find("IHDR"), std::string::npos);
    EXPECT_NE(bytes.find("IEND"), std::string::npos);
    std::filesystem::remove(path);
    EXPECT_FALSE(engine::backend::desktop::WritePng({3, 3, {}}, path)); // too few pixels
}
} // namespace
