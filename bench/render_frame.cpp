// The CPU cost of drawing one frame of the core scene (40 tiles, 40 uncovered dishes, the store popup open)
// at 1080 x 1920 into an off-screen target with the desktop backend: "RenderFrame" builds the draw list and
// paints it with SDL's software renderer; "ComposeFrame" is the draw list alone (what a GPU renderer leaves
// on the CPU). The goal is under 2 ms a frame, printed beside the figure (bench/README.md has the profile).

#include "engine/backend/desktop/DrawList.h"
#include "engine/backend/desktop/Motion.h"
#include "engine/backend/desktop/Painter.h"
#include "game/store/StoreManager.h"
#include "support/FullBoard.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kGoalMilliseconds = 2.0; // RenderFrame's CPU time a frame

// A core scene with a full board and the store open, and a software renderer drawing into a surface.
class OffscreenFrame
{
public:
    OffscreenFrame()
    {
        if (!m_folder.IsMade() || !bench::BuildFullBoard(m_runner) || TTF_Init() != 0)
        {
            return;
        }
        if (StoreManager* store = StoreManager::Instance())
        {
            store->OpenStore();
        }
        m_runner.StepFrames(10);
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

BENCHMARK(RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
