#include "engine/backend/desktop/CodeArt.h"
#include "engine/backend/desktop/DesktopRunner.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/kits/admob/LocalAdMobKit.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "engine/text/TextPlacement.h"
#include "engine/time/DeviceClock.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/board/TapButton.h"
#include "game/board/TileScript.h"
#include "game/popups/CoinDoublerController.h"
#include "game/popups/MysteryBoxController.h"
#include "game/popups/PrestigeManager.h"
#include "game/presentation/GoldBar.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreManager.h"
#include "support/TempDataFolder.h"
#include "support/WindowMouse.h"
#include "support/XvfbServer.h"
#include "tests/game/core/CoreWorld.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// The core scene in a real window under a private X server: mouse clicks go in as window events, frames are
// read back from the renderer (and kept as PNG files under desktop-shots/ in the build folder).
namespace
{
using engine::backend::DesktopRunner;
using engine::backend::desktop::PixelRect;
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

bool IsInk(std::uint32_t i_rgba)
{
    const Hsv hsv = ToHsv(i_rgba);
    return hsv.m_fSat < 0.2f && hsv.m_fVal > 0.8f;
}

bool IsDarkInk(std::uint32_t i_rgba)
{
    return ToHsv(i_rgba).m_fVal < 0.5f;
}

bool IsPanel(std::uint32_t i_rgba)
{
    const Hsv hsv = ToHsv(i_rgba);
    return hsv.m_fSat < 0.2f && hsv.m_fVal > 0.85f;
}

// The share of a rectangle's pixels (those inside the frame) that pass the test of a pixel position.
template <class Test>
float ShareWhere(const Screenshot& i_shot, const PixelRect& i_rect, Test i_test)
{
    int hits = 0;
    int all = 0;
    for (int y = std::max(0, static_cast<int>(i_rect.m_fY));
         y < std::min(i_shot.m_iHeight, static_cast<int>(i_rect.m_fY + i_rect.m_fHeight)); ++y)
    {
        for (int x = std::max(0, static_cast<int>(i_rect.m_fX));
             x < std::min(i_shot.m_iWidth, static_cast<int>(i_rect.m_fX + i_rect.m_fWidth)); ++x)
        {
            ++all;
            hits += i_test(x, y) ? 1 : 0;
        }
    }
    return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

template <class Test>
float Share(const Screenshot& i_shot, const PixelRect& i_rect, Test i_test)
{
    return ShareWhere(i_shot, i_rect, [&](int i_x, int i_y) { return i_test(i_shot.At(i_x, i_y)); });
}

// The share of the rectangle's pixels that differ between two frames.
float Difference(const Screenshot& i_a, const Screenshot& i_b, const PixelRect& i_rect)
{
    return ShareWhere(i_a, i_rect, [&](int i_x, int i_y) { return i_a.At(i_x, i_y) != i_b.At(i_x, i_y); });
}

// Where the last frame drew the text, or the art, of that name (the topmost such item).
std::optional<PixelRect> Drawn(const DesktopRunner& i_runner, engine::backend::desktop::DrawItem::EKind i_eKind,
                               const std::string& i_name)
{
    const auto& items = i_runner.composer().items();
    const auto found = std::find_if(items.rbegin(), items.rend(),
                                    [&](const engine::backend::desktop::DrawItem& i_item)
                                    { return i_item.m_eKind == i_eKind && i_item.m_sName == i_name; });
    return found != items.rend() ? std::optional<PixelRect>(found->m_rect) : std::nullopt;
}

std::optional<PixelRect> DrawnText(const DesktopRunner& i_runner, const std::string& i_text)
{
    return Drawn(i_runner, engine::backend::desktop::DrawItem::EKind::Text, i_text);
}

// The drawn texts whose laid-out lines, at the font size the layout chose, spill out of their boxes.
std::vector<std::string> Overflowing(const DesktopRunner& i_runner)
{
    std::vector<std::string> texts;
    for (const engine::backend::desktop::DrawItem& item : i_runner.composer().items())
    {
        if (item.m_eKind != engine::backend::desktop::DrawItem::EKind::Text || item.m_sName.empty())
        {
            continue;
        }
        const engine::TextBlock block =
            engine::LayOutText(item.m_sName, item.m_textStyle, item.m_rect.m_fWidth, item.m_rect.m_fHeight);
        const bool wide =
            std::any_of(block.m_lines.begin(), block.m_lines.end(),
                        [&](const engine::TextLine& i_line) { return i_line.m_fWidth > item.m_rect.m_fWidth + 0.5f; });
        const bool tall = block.m_fLineHeight * static_cast<float>(block.m_lines.size()) > item.m_rect.m_fHeight + 0.5f;
        if (wide || tall)
        {
            texts.push_back(item.m_sName);
        }
    }
    return texts;
}

std::optional<PixelRect> PanelDrawn(const DesktopRunner& i_runner)
{
    return Drawn(i_runner, engine::backend::desktop::DrawItem::EKind::Art, "panel");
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

    // Clicks the topmost drawn button of that name; false when none is drawn.
    static bool ClickButton(DesktopRunner& io_runner, const std::string& i_name)
    {
        const auto& buttons = io_runner.composer().buttons();
        const auto found = std::find_if(buttons.rbegin(), buttons.rend(),
                                        [&](const engine::backend::desktop::ButtonArea& i_area)
                                        { return i_area.m_button && i_area.m_button->gameObject().name() == i_name; });
        if (found == buttons.rend())
        {
            return false;
        }
        test::Click(io_runner, {found->m_rect.m_fX + found->m_rect.m_fWidth * 0.5f,
                                found->m_rect.m_fY + found->m_rect.m_fHeight * 0.5f});
        io_runner.StepSeconds(1.0f);
        return true;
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

    // The local advert kit, its adverts 30 s long, in place of the current one until the test ends.
    std::shared_ptr<engine::kits::admob::LocalAdMobKit> UseLocalKit()
    {
        using namespace std::chrono_literals;
        namespace admob = engine::kits::admob;
        auto kit = std::make_shared<admob::LocalAdMobKit>(admob::LocalAdMobKit::Settings{1ms, 1ms, 30s});
        m_previousKit = admob::AdMobKit::Get();
        m_bKitReplaced = true;
        admob::AdMobKit::Set(kit);
        return kit;
    }

    void TearDown() override
    {
        if (m_bKitReplaced)
        {
            engine::kits::admob::AdMobKit::Set(m_previousKit);
        }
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
    std::shared_ptr<engine::kits::admob::IAdMobKit> m_previousKit;
    bool m_bKitReplaced = false;
};

TEST_F(DesktopWindow, DrawsTheBoardAndPlaysItWithTheMouse)
{
    std::vector<int> levelsAtQuit(BoardSize::kCells, -3);
    std::string walletAtQuit;
    const std::string deviceBefore = engine::SystemInfo::GraphicsDeviceName();
    {
        const std::unique_ptr<DesktopRunner> runner = OpenCore();
        ASSERT_TRUE(runner->IsOpen());
        // The renderer tells what it draws with while it lives.
        EXPECT_FALSE(engine::SystemInfo::GraphicsDeviceName().empty());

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
        test::Click(*runner, LogicalOf(dishes[0]));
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
        test::Click(*runner, LogicalOf(second));
        ASSERT_EQ(ElementManager::Instance()->GetElementTypeAtTile(second), firstLevel);
        test::Mouse(*runner, SDL_MOUSEBUTTONDOWN, LogicalOf(second));
        test::Mouse(*runner, SDL_MOUSEMOTION, LogicalOf(first));
        test::Mouse(*runner, SDL_MOUSEBUTTONUP, LogicalOf(first));
        runner->StepSeconds(0.5f);
        ASSERT_EQ(ElementManager::Instance()->GetElementTypeAtTile(first), firstLevel + 1);
        ClickButton(*runner, "CloseButton"); // the new dish's popup, when it is the first of its level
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

    EXPECT_EQ(engine::SystemInfo::GraphicsDeviceName(), deviceBefore);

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

bool Overlap(const PixelRect& i_a, const PixelRect& i_b)
{
    return i_a.m_fX < i_b.m_fX + i_b.m_fWidth && i_b.m_fX < i_a.m_fX + i_a.m_fWidth &&
           i_a.m_fY < i_b.m_fY + i_b.m_fHeight && i_b.m_fY < i_a.m_fY + i_a.m_fHeight;
}

// Left alone, the spawner shows its hint beside its countdown's bubble, neither over the other; on a full board
// its note fits under it, inside the window.
TEST_F(DesktopWindow, TheSpawnersNotesAndCountdownRead)
{
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    ASSERT_TRUE(runner->IsOpen());
    const TapButton& spawner = *TapButton::Instance();
    ASSERT_TRUE(runner->StepUntil([&] { return spawner.TapFinger->activeInHierarchy(); }, 600));
    runner->StepFrames(2);
    const std::optional<PixelRect> hint = DrawnText(*runner, "Tap!");
    const std::optional<PixelRect> countdown = DrawnText(*runner, spawner.TimerText->text());
    ASSERT_TRUE(hint.has_value());
    ASSERT_TRUE(countdown.has_value()) << spawner.TimerText->text();
    EXPECT_FALSE(Overlap(*hint, *countdown));
    const Screenshot shot = Shoot(*runner, "20-spawner-hint");
    EXPECT_GT(Share(shot, *hint, IsInk), 0.02f);
    EXPECT_GT(Share(shot, *countdown, IsInk), 0.02f);
    EXPECT_EQ(Overflowing(*runner), std::vector<std::string>{});

    ElementManager& elements = *ElementManager::Instance();
    while (!elements.GetEmptySpace().empty())
    {
        elements.CreateNewElement(ElementCoverType::Normal, 0, elements.GetEmptySpace().front());
    }
    ASSERT_TRUE(runner->StepUntil([&] { return spawner.FullTextGO->activeInHierarchy(); }, 600));
    runner->StepFrames(2);
    const std::optional<PixelRect> full = DrawnText(*runner, "Board full");
    ASSERT_TRUE(full.has_value());
    EXPECT_LE(full->m_fY + full->m_fHeight, 1920.0f);
    Shoot(*runner, "21-board-full");
    EXPECT_EQ(Overflowing(*runner), std::vector<std::string>{});
}

// The window reports its logical size and dpi to the engine's Screen while it lives.
TEST_F(DesktopWindow, TheScreenIsTheWindowsLogicalSizeAndDpiWhileItLives)
{
    const int widthBefore = engine::Screen::Width();
    const int heightBefore = engine::Screen::Height();
    const float dpiBefore = engine::Screen::Dpi();
    {
        engine::backend::DesktopSettings settings;
        settings.m_iWidth = 720;
        settings.m_iHeight = 1280;
        settings.m_fDpi = 320.0f;
        settings.m_bVsync = false;
        const DesktopRunner runner(settings);
        ASSERT_TRUE(runner.IsOpen()) << runner.error();
        EXPECT_EQ(engine::Screen::Width(), 720);
        EXPECT_EQ(engine::Screen::Height(), 1280);
        EXPECT_FLOAT_EQ(engine::Screen::Dpi(), 320.0f);
    }
    EXPECT_EQ(engine::Screen::Width(), widthBefore);
    EXPECT_EQ(engine::Screen::Height(), heightBefore);
    EXPECT_FLOAT_EQ(engine::Screen::Dpi(), dpiBefore);
}

TEST_F(DesktopWindow, GoldLabelAndLevelUpPopup)
{
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    ASSERT_TRUE(runner->IsOpen());
    const GoldBar* bar = engine::FindObjectOfType<GoldBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->TotalCoinsText);
    const engine::Text& gold = *bar->TotalCoinsText.Get();

    // The wallet's text is drawn in its label's rectangle, and redrawn as the wallet grows.
    const std::optional<PixelRect> label = DrawnText(*runner, gold.text());
    ASSERT_TRUE(label.has_value()) << "no gold text drawn: " << gold.text();
    const Screenshot before = Shoot(*runner, "06-gold");
    EXPECT_GT(Share(before, *label, IsInk), 0.002f) << "the gold label " << gold.text() << " shows nothing";
    const std::string shown = gold.text();
    BigNumber gift;
    gift.CreateFromString("987654321");
    PlayerProfile::Instance()->AddGold(gift);
    runner->StepSeconds(0.5f);
    ASSERT_NE(gold.text(), shown);
    const Screenshot after = Shoot(*runner, "07-gold-grown");
    const std::optional<PixelRect> grown = DrawnText(*runner, gold.text());
    ASSERT_TRUE(grown.has_value());
    EXPECT_GT(Share(after, *grown, IsInk), 0.02f);
    EXPECT_GT(Difference(before, after, *grown), 0.02f) << "the gold label looks the same after " << gold.text();

    // A level-up shows its popup on a panel over the board; closing it takes the panel away.
    PlayerProfile& profile = *PlayerProfile::Instance();
    if (profile.ElementLevel() < 1)
    {
        // The first dish level's own popup comes first.
        profile.AddExperience(1);
        runner->StepSeconds(0.5f);
        ASSERT_TRUE(ClickButton(*runner, "CloseButton"));
    }
    EXPECT_FALSE(PanelDrawn(*runner).has_value());
    const int startLevel = profile.TileLevel();
    for (int gain = 0; gain < 10000 && profile.TileLevel() == startLevel; ++gain)
    {
        profile.AddExperience(profile.ElementLevel());
    }
    ASSERT_EQ(profile.TileLevel(), startLevel + 1);
    runner->StepSeconds(0.5f);
    const std::optional<PixelRect> panel = PanelDrawn(*runner);
    ASSERT_TRUE(panel.has_value()) << "no popup panel after a level-up";
    const Screenshot popup = Shoot(*runner, "08-level-up");
    EXPECT_GT(Share(popup, *panel, IsPanel), 0.5f);
    EXPECT_LT(Share(before, *panel, IsPanel), 0.2f);
    const std::optional<PixelRect> level = DrawnText(*runner, std::to_string(profile.TileLevel()));
    ASSERT_TRUE(level.has_value());
    EXPECT_GT(Share(popup, *level, IsDarkInk), 0.02f) << "the new level is not written on the panel";
    EXPECT_EQ(Overflowing(*runner), std::vector<std::string>{});

    ASSERT_TRUE(ClickButton(*runner, "CloseButton"));
    EXPECT_FALSE(PanelDrawn(*runner).has_value());
    Shoot(*runner, "09-level-up-closed");
}
// The settings popup (opened with its HUD button) and the four offers each come up on a panel over the board,
// and their close buttons take it away.
TEST_F(DesktopWindow, SettingsAndOfferPopupsAreDrawnOnPanels)
{
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    ASSERT_TRUE(runner->IsOpen());
    const Screenshot board = Shoot(*runner, "12-board");
    const struct
    {
        const char* m_name;
        std::function<void()> m_open;
        const char* m_close;
    } cases[] = {
        {"13-settings", [&] { ASSERT_TRUE(ClickButton(*runner, "SettingsButton")); }, "CloseButton"},
        {"14-coin-doubler",
         []
         {
             PlayerProfile::Instance()->SetCoinDoublerTime(3.0f * 3600.0f);
             engine::FindObjectOfType<CoinDoublerController>(true)->OpenPopup();
         },
         "CloseButton"},
        {"15-prestige", [] { engine::FindObjectOfType<PrestigeManager>(true)->OpenPrestigePopup(); }, "CloseButton"},
        {"16-mystery-dish",
         [&]
         {
             ElementManager& elements = *ElementManager::Instance();
             ASSERT_FALSE(elements.GetEmptySpace().empty());
             // The first level: its reveal opens no new-dish popup.
             const LineRow cell = elements.GetEmptySpace().front();
             elements.CreateNewElement(ElementCoverType::Mystery, 0, cell);
             runner->StepSeconds(2.0f);
             engine::FindObjectOfType<MysteryBoxController>(true)->MysteryElementPressed(
                 elements.GetElementScriptAt(cell));
         },
         "CloseButton"},
        {"17-offline-earnings",
         [&]
         {
             // An hour away, as the window is told of it: the device clock moves on, and the return pays the
             // revealed dish's gold for it.
             const engine::DateTime left = engine::DeviceClock::UtcNow();
             runner->Pause();
             runner->Resume(3600.0);
             EXPECT_GE((engine::DeviceClock::UtcNow() - left).TotalSeconds(), 3600.0);
         },
         "CloseButton"},
    };
    for (const auto& c : cases)
    {
        c.m_open();
        runner->StepSeconds(0.5f);
        const std::optional<PixelRect> panel = PanelDrawn(*runner);
        ASSERT_TRUE(panel.has_value()) << c.m_name;
        const Screenshot popup = Shoot(*runner, c.m_name);
        EXPECT_GT(Share(popup, *panel, IsPanel), 0.5f) << c.m_name;
        EXPECT_EQ(Overflowing(*runner), std::vector<std::string>{}) << c.m_name;
        if (std::string(c.m_name) == "13-settings")
        {
            // Its title, and each toggle's state written under it.
            for (const char* words : {"Settings", "On"})
            {
                const std::optional<PixelRect> text = DrawnText(*runner, words);
                ASSERT_TRUE(text.has_value()) << words;
                EXPECT_GT(Share(popup, *text, IsDarkInk), 0.02f) << words;
            }
            ASSERT_TRUE(ClickButton(*runner, "MusicToggle"));
            EXPECT_TRUE(DrawnText(*runner, "Off").has_value());
            Shoot(*runner, "13-settings-music-off");
            // The credits lie on the settings' own panel, and their button leads back.
            ASSERT_TRUE(ClickButton(*runner, "CreditsButton"));
            const std::optional<PixelRect> credits = PanelDrawn(*runner);
            ASSERT_TRUE(credits.has_value());
            EXPECT_FLOAT_EQ(credits->m_fWidth, panel->m_fWidth);
            EXPECT_FLOAT_EQ(credits->m_fHeight, panel->m_fHeight);
            EXPECT_TRUE(DrawnText(*runner, "Skillet Stack").has_value());
            Shoot(*runner, "13-settings-credits");
            ASSERT_TRUE(ClickButton(*runner, c.m_close));
            EXPECT_FALSE(DrawnText(*runner, "Skillet Stack").has_value());
        }
        EXPECT_LT(Share(board, *panel, IsPanel), 0.2f) << c.m_name;
        ASSERT_TRUE(ClickButton(*runner, c.m_close)) << c.m_name;
        EXPECT_FALSE(PanelDrawn(*runner).has_value()) << c.m_name;
    }
}

TEST_F(DesktopWindow, TheStoreListsItsItemsOnAPanelAndScrollsUnderTheMouse)
{
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    ASSERT_TRUE(runner->IsOpen());
    // Dish level 5 reached, as the items see it: levels 0 and 1 sell, 0 affordable and 1 not; 6 on are locked.
    const engine::GameObject& content = *StoreManager::Instance()->StoreContent;
    for (std::size_t i = 0; i < content.childCount(); ++i)
    {
        content.GetChild(i)->GetComponent<StoreAssetScript>()->ElementLevelUp(5);
    }
    // Twice the first item's price, whatever the table asks: enough for it, and a gold text unlike its price.
    for (int twice = 0; twice < 2; ++twice)
    {
        PlayerProfile::Instance()->AddGold(content.GetChild(0)->GetComponent<StoreAssetScript>()->Price);
    }
    ASSERT_TRUE(ClickButton(*runner, "StoreButton"));
    const std::optional<PixelRect> panel = PanelDrawn(*runner);
    ASSERT_TRUE(panel.has_value());
    const Screenshot store = Shoot(*runner, "18-store");
    EXPECT_GT(Share(store, *panel, IsPanel), 0.3f);
    const std::optional<PixelRect> title = DrawnText(*runner, "Store");
    ASSERT_TRUE(title.has_value());
    EXPECT_GT(Share(store, *title, IsDarkInk), 0.02f);
    // The first item sells; the rows under it are locked, and only those inside the viewport are drawn.
    const auto drawn = [&](const std::string& i_words)
    {
        const auto& items = runner->composer().items();
        return std::count_if(items.begin(), items.end(),
                             [&](const engine::backend::desktop::DrawItem& i_item)
                             { return i_item.m_sName == i_words; });
    };
    EXPECT_EQ(drawn("Locked"), 0);
    const StoreAssetScript& first = *content.GetChild(0)->GetComponent<StoreAssetScript>();
    const StoreAssetScript& second = *content.GetChild(1)->GetComponent<StoreAssetScript>();
    EXPECT_TRUE(first.BuyButton->IsInteractable());
    EXPECT_FALSE(second.BuyButton->IsInteractable());
    EXPECT_EQ(drawn(first.ButtonText->text()), 1);
    EXPECT_TRUE(DrawnText(*runner, "Close").has_value());
    EXPECT_EQ(Overflowing(*runner), std::vector<std::string>{});

    // A drag up the list shows rows further down, and presses no buy button on the way.
    const float middle = panel->m_fX + panel->m_fWidth * 0.5f;
    test::Mouse(*runner, SDL_MOUSEBUTTONDOWN, {middle, panel->m_fY + panel->m_fHeight * 0.6f});
    test::Mouse(*runner, SDL_MOUSEMOTION, {middle, panel->m_fY + panel->m_fHeight * 0.2f});
    test::Mouse(*runner, SDL_MOUSEBUTTONUP, {middle, panel->m_fY + panel->m_fHeight * 0.2f});
    runner->StepSeconds(0.5f);
    EXPECT_LT(StoreManager::Instance()->ScrollArea->verticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(first.PurchaseCount, 0u);
    Shoot(*runner, "19-store-scrolled");
    EXPECT_EQ(drawn(first.AssetTitleText->text()), 0);
    ASSERT_TRUE(ClickButton(*runner, "CloseButton"));
    EXPECT_FALSE(PanelDrawn(*runner).has_value());
}

TEST_F(DesktopWindow, AnAdvertCoversTheWindowUntilItsCloseButtonSkipsIt)
{
    namespace admob = engine::kits::admob;
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    ASSERT_TRUE(runner->IsOpen());
    const auto kit = UseLocalKit();
    std::atomic<bool> rewarded{false};
    std::atomic<bool> closed{false};
    const auto ad = kit->CreateRewardedAd("unit");
    admob::RewardedAdEvents events;
    events.m_onUserEarnedReward = [&rewarded](const admob::RewardItem&) { rewarded = true; };
    events.m_onAdClosed = [&closed] { closed = true; };
    ad->SetEvents(events);
    ad->Load({});
    kit->WaitIdle();
    const Screenshot game = Shoot(*runner, "10-before-advert");
    ad->Show();
    runner->Step();

    // The advert's panel over the whole game, counting its seconds down.
    ASSERT_TRUE(runner->advert().IsShown());
    const std::optional<PixelRect> panel = PanelDrawn(*runner);
    ASSERT_TRUE(panel.has_value());
    const Screenshot advert = Shoot(*runner, "11-advert");
    EXPECT_GT(Share(advert, *panel, IsPanel), 0.5f);
    EXPECT_LT(Share(game, *panel, IsPanel), 0.2f);
    const std::optional<PixelRect> countdown = DrawnText(*runner, "30");
    ASSERT_TRUE(countdown.has_value()) << "no countdown";
    EXPECT_GT(Share(advert, *countdown, IsDarkInk), 0.02f);
    EXPECT_GT(Difference(game, advert, {0.0f, 0.0f, 1080.0f, 200.0f}), 0.5f) << "the HUD shows through";

    // Its close button ends it early, as a skip; the game shows again.
    const PixelRect close = runner->advert().closeButton();
    test::Click(*runner, {close.m_fX + close.m_fWidth * 0.5f, close.m_fY + close.m_fHeight * 0.5f});
    EXPECT_TRUE(runner->StepUntil([&closed] { return closed.load(); }, 120));
    runner->Step();
    EXPECT_FALSE(runner->advert().IsShown());
    EXPECT_FALSE(PanelDrawn(*runner).has_value());
    EXPECT_FALSE(rewarded);
    Shoot(*runner, "12-advert-closed");
}

// A banner view of the local kit is drawn as a strip where it sits while it is shown, over the game.
TEST_F(DesktopWindow, ABannerIsAStripWhereItSitsWhileShown)
{
    namespace admob = engine::kits::admob;
    const std::unique_ptr<DesktopRunner> runner = OpenCore();
    ASSERT_TRUE(runner->IsOpen());
    const auto kit = UseLocalKit();
    const auto banner = kit->CreateBannerView(
        "unit", admob::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(admob::AdSize::kFullWidth),
        admob::AdPosition::Bottom);
    banner->Load({});
    kit->WaitIdle();
    runner->Step();
    EXPECT_TRUE(runner->advert().banners().empty());
    banner->Show();
    runner->Step();
    ASSERT_EQ(runner->advert().banners().size(), 1u);
    const PixelRect strip = runner->advert().banners()[0];
    EXPECT_FLOAT_EQ(strip.m_fWidth, 1080.0f);
    EXPECT_FLOAT_EQ(strip.m_fY + strip.m_fHeight, 1920.0f);
    const Screenshot shown = Shoot(*runner, "16-banner");
    EXPECT_GT(Share(shown, strip, IsDarkInk), 0.8f);
    EXPECT_FALSE(runner->advert().IsShown()); // a banner is no full-screen advert

    banner->Hide();
    runner->Step();
    EXPECT_TRUE(runner->advert().banners().empty());
    EXPECT_LT(Share(Shoot(*runner, "17-banner-hidden"), strip, IsDarkInk), 0.5f);
}
} // namespace
