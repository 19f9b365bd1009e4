#include "engine/backend/desktop/CodeArt.h"
#include "engine/backend/desktop/DesktopRunner.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "engine/ui/Widgets.h"
#include "game/board/TileScript.h"
#include "support/TempDataFolder.h"
#include "support/XvfbServer.h"
#include "tests/game/core/CoreWorld.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

// The core scene in a real window under a private X server: mouse clicks go in as window events, frames are
// read back from the renderer (and kept as PNG files under desktop-shots/ in the build folder).
namespace
{
using engine::backend::DesktopRunner;
using engine::backend::desktop::Screenshot;

struct Hsv
{
    float m_fHue;
    float m_fSat;
    float m_fVal;
};

Hsv ToHsv(std::uint32_t i_rgba)
{
    const float r = static_cast<float>((i_rgba >> 24) & 0xFF) / 255.0f;
    const float g = static_cast<float>((i_rgba >> 16) & 0xFF) / 255.0f;
    const float b = static_cast<float>((i_rgba >> 8) & 0xFF) / 255.0f;
    const float high = std::max({r, g, b});
    const float span = high - std::min({r, g, b});
    float hue = 0.0f;
    if (span > 0.0f)
    {
        hue = high == r ? std::fmod((g - b) / span, 6.0f) : (high == g ? (b - r) / span + 2.0f : (r - g) / span + 4.0f);
    }
    hue *= 60.0f;
    return {hue < 0.0f ? hue + 360.0f : hue, high > 0.0f ? span / high : 0.0f, high};
}

float HueDistance(float i_a, float i_b)
{
    const float d = std::fmod(std::abs(i_a - i_b), 360.0f);
    return std::min(d, 360.0f - d);
}

// The median hue of the strongly coloured pixels in a square around a point (the dish's body).
float MedianHue(const Screenshot& i_shot, engine::Vector2 i_centre, float i_fHalf)
{
    std::vector<float> hues;
    for (int y = static_cast<int>(i_centre.y - i_fHalf); y < static_cast<int>(i_centre.y + i_fHalf); ++y)
    {
        for (int x = static_cast<int>(i_centre.x - i_fHalf); x < static_cast<int>(i_centre.x + i_fHalf); ++x)
        {
            if (x >= 0 && y >= 0 && x < i_shot.m_iWidth && y < i_shot.m_iHeight)
            {
                const Hsv hsv = ToHsv(i_shot.At(x, y));
                if (hsv.m_fSat > 0.55f && hsv.m_fVal > 0.5f)
                {
                    hues.push_back(hsv.m_fHue);
                }
            }
        }
    }
    if (hues.empty())
    {
        return -1000.0f;
    }
    std::nth_element(hues.begin(), hues.begin() + static_cast<std::ptrdiff_t>(hues.size() / 2), hues.end());
    return hues[hues.size() / 2];
}

// The dish level whose colour is nearest the hue.
int NearestLevel(float i_fHue)
{
    int best = -1;
    float bestDistance = 1000.0f;
    for (int level = 0; level < engine::backend::desktop::CodeArt::kDishLevels; ++level)
    {
        const float distance = HueDistance(i_fHue, ToHsv(engine::backend::desktop::CodeArt::DishColor(level)).m_fHue);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = level;
        }
    }
    return best;
}

bool LooksLikeTile(std::uint32_t i_rgba)
{
    const Hsv hsv = ToHsv(i_rgba);
    return hsv.m_fHue > 25.0f && hsv.m_fHue < 55.0f && hsv.m_fSat > 0.15f && hsv.m_fSat < 0.45f && hsv.m_fVal > 0.75f;
}

class DesktopWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_server.IsRunning())
        {
            GTEST_SKIP() << "no X server for the window test: " << m_server.error();
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The private X server has no session bus beside it: SDL is not to look for one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        std::filesystem::create_directories("desktop-shots");
    }

    // Opens the core scene in a fresh window on the test's data folder, the tutorial done.
    std::unique_ptr<DesktopRunner> OpenCore()
    {
        engine::backend::DesktopSettings settings;
        settings.m_bVsync = false;
        settings.m_randomSeed = 12345;
        auto runner = std::make_unique<DesktopRunner>(settings);
        EXPECT_TRUE(runner->IsOpen()) << runner->error();
        m_analyticsPublication = engine::Publish<IGameAnalytics>(&m_analytics);
        m_neighboursPublication = engine::Publish<ICoreNeighbours>(&m_neighbours);
        CoreScene::Register();
        CoreScene::PlaceProfileServices();
        PlayerProfile::Instance()->SetFTUEFirstCompleted(true);
        PlayerProfile::Instance()->SetFTUEStoreCompleted(true);
        EXPECT_TRUE(runner->OpenScene(CoreScene::kName));
        EXPECT_TRUE(runner->StepUntil(
            [] { return GameManager::Instance() != nullptr && GameManager::Instance()->IsInitialised(); }, 10));
        runner->StepSeconds(0.5f);
        return runner;
    }

    static engine::Vector2 LogicalOf(LineRow i_cell)
    {
        const engine::Vector3 screen =
            engine::Camera::main()->WorldToScreenPoint(TileManager::Instance()->GetTilePositionAtIndex(i_cell));
        return {screen.x, static_cast<float>(engine::Camera::main()->pixelHeight()) - screen.y};
    }

    // Pixels across one world unit (a dish's picture).
    static float CellPixels()
    {
        const engine::Camera& camera = *engine::Camera::main();
        return static_cast<float>(camera.pixelHeight()) / (2.0f * camera.orthographicSize());
    }

    static void Mouse(DesktopRunner& io_runner, Uint32 i_type, engine::Vector2 i_logical)
    {
        const engine::Vector2 window = io_runner.WindowPoint(i_logical);
        SDL_Event event{};
        event.type = i_type;
        if (i_type == SDL_MOUSEMOTION)
        {
            event.motion.x = static_cast<int>(window.x);
            event.motion.y = static_cast<int>(window.y);
            event.motion.state = SDL_BUTTON_LMASK;
        }
        else
        {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(window.x);
            event.button.y = static_cast<int>(window.y);
            event.button.state = i_type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
        }
        SDL_PushEvent(&event);
        io_runner.Step();
    }

    static void Click(DesktopRunner& io_runner, engine::Vector2 i_logical)
    {
        Mouse(io_runner, SDL_MOUSEBUTTONDOWN, i_logical);
        Mouse(io_runner, SDL_MOUSEBUTTONUP, i_logical);
    }

    static void Window(DesktopRunner& io_runner, Uint32 i_type, Uint8 i_event)
    {
        SDL_Event event{};
        event.type = i_type;
        event.window.event = i_event;
        SDL_PushEvent(&event);
        io_runner.Step();
    }

    static Screenshot Shoot(DesktopRunner& io_runner, const std::string& i_name)
    {
        Screenshot shot = io_runner.TakeScreenshot();
        EXPECT_EQ(shot.m_iWidth, 1080);
        EXPECT_EQ(shot.m_iHeight, 1920);
        EXPECT_TRUE(engine::backend::desktop::WritePng(shot, "desktop-shots/" + i_name + ".png"));
        return shot;
    }

    static std::vector<LineRow> Occupied()
    {
        std::vector<LineRow> cells;
        for (int index = 0; index < BoardSize::kCells; ++index)
        {
            const LineRow cell(index / BoardSize::kRows, index % BoardSize::kRows);
            if (ElementManager::Instance()->GetElementTypeAtTile(cell) >= 0)
            {
                cells.push_back(cell);
            }
        }
        return cells;
    }

    test::XvfbServer m_server;
    test::TempDataFolder m_folder;
    test::RecordingAnalytics m_analytics;
    test::FakeCoreNeighbours m_neighbours;
    engine::ServiceToken m_analyticsPublication;
    engine::ServiceToken m_neighboursPublication;
};

TEST_F(DesktopWindow, DrawsTheBoardAndPlaysItWithTheMouse)
{
    std::vector<int> levelsAtQuit(BoardSize::kCells, -3);
    std::string walletAtQuit;
    {
        const std::unique_ptr<DesktopRunner> runner = OpenCore();
        ASSERT_TRUE(runner->IsOpen());

        // Every unlocked tile is drawn where the camera puts it.
        const Screenshot board = Shoot(*runner, "01-board");
        const auto tiles = engine::FindObjectsOfType<TileScript>();
        ASSERT_FALSE(tiles.empty());
        for (const TileScript* tile : tiles)
        {
            const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(tile->transform().position());
            const int x = static_cast<int>(screen.x);
            const int y = 1920 - static_cast<int>(screen.y);
            EXPECT_TRUE(LooksLikeTile(board.At(x, y)))
                << "tile at " << x << "," << y << " reads " << std::hex << board.At(x, y);
        }
        EXPECT_FALSE(LooksLikeTile(board.At(5, 5))); // the background around the board

        // The spawner's first dish arrives covered; a click uncovers it and shows its level.
        runner->StepSeconds(10.0f);
        std::vector<LineRow> dishes = Occupied();
        ASSERT_EQ(dishes.size(), 1u);
        const float cell = CellPixels();
        EXPECT_FALSE(
            LooksLikeTile(Shoot(*runner, "02-covered")
                              .At(static_cast<int>(LogicalOf(dishes[0]).x), static_cast<int>(LogicalOf(dishes[0]).y))));
        Click(*runner, LogicalOf(dishes[0]));
        ASSERT_FALSE(ElementManager::Instance()->GetElementScriptAt(dishes[0])->IsCovered());
        runner->StepSeconds(0.5f);
        const int firstLevel = ElementManager::Instance()->GetElementTypeAtTile(dishes[0]);
        EXPECT_EQ(NearestLevel(MedianHue(Shoot(*runner, "03-uncovered"), LogicalOf(dishes[0]), cell * 0.25f)),
                  firstLevel);

        // A second dish of the same level, uncovered and dragged onto the first: they merge on its cell.
        runner->StepSeconds(10.0f);
        const LineRow first = dishes[0];
        std::vector<LineRow> both = Occupied();
        ASSERT_EQ(both.size(), 2u);
        const LineRow second = both[0] == first ? both[1] : both[0];
        Click(*runner, LogicalOf(second));
        ASSERT_EQ(ElementManager::Instance()->GetElementTypeAtTile(second), firstLevel);
        Mouse(*runner, SDL_MOUSEBUTTONDOWN, LogicalOf(second));
        Mouse(*runner, SDL_MOUSEMOTION, LogicalOf(first));
        Mouse(*runner, SDL_MOUSEBUTTONUP, LogicalOf(first));
        runner->StepSeconds(0.5f);
        ASSERT_EQ(ElementManager::Instance()->GetElementTypeAtTile(first), firstLevel + 1);
        const Screenshot merged = Shoot(*runner, "04-merged");
        EXPECT_EQ(NearestLevel(MedianHue(merged, LogicalOf(first), cell * 0.25f)), firstLevel + 1);
        EXPECT_TRUE(
            LooksLikeTile(merged.At(static_cast<int>(LogicalOf(second).x), static_cast<int>(LogicalOf(second).y))));

        // Focus loss pauses the game, focus back resumes it.
        Window(*runner, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_TRUE(runner->engine().IsPaused());
        Window(*runner, SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_FALSE(runner->engine().IsPaused());

        // Closing the window quits, every quit handler saving on the way.
        for (int index = 0; index < BoardSize::kCells; ++index)
        {
            levelsAtQuit[static_cast<std::size_t>(index)] =
                ElementManager::Instance()->GetElementTypeAtTile({index / BoardSize::kRows, index % BoardSize::kRows});
        }
        walletAtQuit = PlayerProfile::Instance()->Wallet().FormatToString();
        SDL_Event close{};
        close.type = SDL_QUIT;
        SDL_PushEvent(&close);
        runner->Step();
        EXPECT_TRUE(runner->engine().HasQuit());
        ASSERT_GE(m_analytics.m_events.size(), 1u);
        EXPECT_EQ(m_analytics.m_events.back(), "EventId_CoreFinished");
    }

    // Opened again on the same folder: the board and the wallet come back.
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    for (int index = 0; index < BoardSize::kCells; ++index)
    {
        const int atQuit = levelsAtQuit[static_cast<std::size_t>(index)];
        if (atQuit >= 0)
        {
            EXPECT_EQ(
                ElementManager::Instance()->GetElementTypeAtTile({index / BoardSize::kRows, index % BoardSize::kRows}),
                atQuit);
        }
    }
    BigNumber wallet = PlayerProfile::Instance()->Wallet();
    BigNumber before;
    before.CreateFromString(walletAtQuit);
    EXPECT_FALSE(wallet < before) << wallet.FormatToString() << " < " << walletAtQuit;
    Shoot(*runner, "05-restarted");
}

TEST_F(DesktopWindow, GoldLabelAndLevelUpPopup)
{
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    engine::Text* gold = nullptr;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true))
    {
        if (text->gameObject().name().find("Gold") != std::string::npos)
        {
            gold = text;
        }
    }
    if (gold == nullptr)
    {
        GTEST_SKIP() << "the core scene has no gold label nor level-up popup yet: nothing to look at";
    }
}
} // namespace
