#include "engine/backend/desktop/Painter.h"

#include "engine/backend/desktop/CodeArt.h"
#include "engine/backend/desktop/PngFile.h"

#include <SDL.h>
#include <SDL_ttf.h>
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

// Plain art blitted straight onto the software renderer's surface looks as it does through the renderer, and
// a tinted item still goes through the renderer after it, in order.
TEST_F(PainterTest, ArtBlittedOntoTheTargetSurfaceLooksAsThroughTheRenderer)
{
    DrawItem dish;
    dish.m_sName = "dish_3";
    dish.m_rect = {20.0f, 10.0f, 80.0f, 80.0f};
    DrawItem shaded = dish;
    shaded.m_rect.m_fX = 60.0f;
    shaded.m_color = {0.5f, 0.5f, 0.5f, 1.0f};
    DrawItem outside = dish;
    outside.m_rect.m_fX = 300.0f;
    const std::vector<DrawItem> items{dish, shaded, outside};
    m_painter->Paint(items, 200, 100);
    std::vector<std::uint32_t> through;
    for (int x = 0; x < 200; x += 7)
    {
        through.push_back(Pixel(x, 50));
    }
    m_painter->SetTargetSurface(m_pSurface);
    m_painter->Paint(items, 200, 100);
    std::vector<std::uint32_t> blitted;
    for (int x = 0; x < 200; x += 7)
    {
        blitted.push_back(Pixel(x, 50));
    }
    EXPECT_EQ(blitted, through);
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
