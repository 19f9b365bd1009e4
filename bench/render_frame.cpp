// The CPU cost of drawing one frame of the core scene (40 tiles, 40 uncovered dishes, the HUD, the store popup
// open) at 1080 x 1920 into an off-screen target with the desktop backend: "RenderFrame" builds the draw list
// and paints it as the window does, on the processor into a surface (one thread: its CPU time is the frame's);
// "ComposeFrame" is the draw list alone. The goal is under 2 ms a frame, printed beside the figure
// (bench/README.md has the profile).

#include "engine/backend/desktop/DrawList.h"
#include "engine/backend/desktop/Motion.h"
#include "engine/backend/desktop/Painter.h"
#include "engine/backend/desktop/PngFile.h"
#include "game/presentation/CameraManager.h"
#include "game/store/StoreManager.h"
#include "support/BestOfRuns.h"
#include "support/FullBoard.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace
{

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kGoalMilliseconds = 2.0; // RenderFrame's CPU time a frame

// A core scene with a full board and the store open, painted into a surface as the window paints its frame.
class OffscreenFrame
{
public:
    OffscreenFrame()
    {
        if (!m_folder.IsMade() || !bench::BuildFullBoard(m_runner) || TTF_Init() != 0)
        {
            return;
        }
        // The board is built at once, with no level-up popup whose closing lets the camera fit it: let the
        // camera glide out over the whole board as the game's does.
        if (CameraManager* camera = CameraManager::Instance())
        {
            camera->UnlockCameraUpdate();
        }
        if (StoreManager* store = StoreManager::Instance())
        {
            store->OpenStore();
        }
        m_runner.StepSeconds(1.0f);
        m_pSurface =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, engine::backend::desktop::Painter::kPixelFormat);
        m_pRenderer = m_pSurface != nullptr ? SDL_CreateSoftwareRenderer(m_pSurface) : nullptr;
        if (m_pRenderer != nullptr)
        {
            m_painter = std::make_unique<engine::backend::desktop::Painter>(m_pRenderer);
            m_painter->SetTargetSurface(m_pSurface);
        }
    }
    ~OffscreenFrame()
    {
        m_runner.Quit();
        m_painter.reset();
        if (m_pRenderer != nullptr)
        {
            SDL_DestroyRenderer(m_pRenderer);
        }
        SDL_FreeSurface(m_pSurface);
        TTF_Quit();
    }
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    bool IsReady() const { return m_painter != nullptr; }

    const std::vector<engine::backend::desktop::DrawItem>& Compose()
    {
        m_motion.Track(m_runner.engine());
        return m_composer.Compose(m_runner.engine(), m_motion);
    }
    void Paint() { m_painter->Paint(m_composer.items(), kWidth, kHeight); }

    // The frame painted last, as RGBA.
    engine::backend::desktop::Screenshot Picture() const
    {
        engine::backend::desktop::Screenshot picture{kWidth, kHeight, {}};
        picture.m_pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
        {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(m_pSurface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * m_pSurface->pitch);
            for (int x = 0; x < kWidth; ++x)
            {
                picture.m_pixels.push_back((row[x] << 8) | (row[x] >> 24)); // ARGB to RGBA
            }
        }
        return picture;
    }

private:
    bench::TemporaryDataFolder m_folder;
    engine::backend::HeadlessRunner m_runner;
    SDL_Surface* m_pSurface = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    std::unique_ptr<engine::backend::desktop::Painter> m_painter;
    engine::backend::desktop::MotionTracker m_motion;
    engine::backend::desktop::FrameComposer m_composer{
        kWidth, kHeight, [this](std::string_view i_name) { return m_painter != nullptr && m_painter->HasArt(i_name); }};
};

void RenderFrame(benchmark::State& io_state)
{
    OffscreenFrame frame;
    if (!frame.IsReady())
    {
        io_state.SkipWithError("the core scene or the off-screen renderer could not be made");
        return;
    }
    std::size_t items = 0;
    for (auto _ : io_state)
    {
        items = frame.Compose().size();
        frame.Paint();
    }
    io_state.counters["items"] = static_cast<double>(items);
    // RENDER_FRAME_PNG=<file> keeps a picture of the frame, to compare the painting before and after a change.
    if (const char* png = std::getenv("RENDER_FRAME_PNG");
        png != nullptr && !engine::backend::desktop::WritePng(frame.Picture(), png))
    {
        io_state.SkipWithError("the picture of the frame could not be written");
    }
    io_state.counters["goal_ms"] = kGoalMilliseconds;
}

void ComposeFrame(benchmark::State& io_state)
{
    OffscreenFrame frame;
    if (!frame.IsReady())
    {
        io_state.SkipWithError("the core scene or the off-screen renderer could not be made");
        return;
    }
    for (auto _ : io_state)
    {
        benchmark::DoNotOptimize(frame.Compose().data());
    }
}

} // namespace

BENCHMARK(RenderFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::kRuns)
    ->ComputeStatistics("least", bench::Least);
BENCHMARK(ComposeFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
