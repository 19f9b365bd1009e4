/*
 * Drives one Engine by hand, without a window. The constructor shares a single fake clock between
 * the runner and its engine, and every stepping call ends in Step, which moves that clock and then
 * the engine by the same delta. Touch, pause and quit calls go straight to the engine.
 */
#include "engine/backend/HeadlessRunner.h"

#include <cmath>

namespace engine::backend
{

HeadlessRunner::HeadlessRunner(HeadlessSettings i_settings)
    : m_deviceClock(std::make_shared<FakeDeviceClock>(i_settings.m_startUtc)), m_pPrevious(Engine::Current())
{
    EngineSettings settings;
    settings.m_randomSeed = i_settings.m_randomSeed;
    settings.m_deviceClock = m_deviceClock;
    m_engine = std::make_unique<Engine>(std::move(settings));
    Engine::SetCurrent(m_engine.get());
}

HeadlessRunner::~HeadlessRunner()
{
    // The engine is torn down while it is still the current one; the previous engine becomes
    // current again only afterwards.
    m_engine.reset();
    Engine::SetCurrent(m_pPrevious);
}

bool HeadlessRunner::OpenScene(std::string_view i_name, LoadSceneMode i_mode)
{
    return m_engine->LoadSceneNow(i_name, i_mode);
}

void HeadlessRunner::Step(float i_fDelta)
{
    m_deviceClock->AdvanceSeconds(i_fDelta);
    m_engine->Step(i_fDelta);
}

void HeadlessRunner::StepFrames(int i_frames, float i_fDelta)
{
    for (int i = 0; i < i_frames; ++i)
    {
        Step(i_fDelta);
    }
}

void HeadlessRunner::StepSeconds(float i_fSeconds, float i_fDelta)
{
    if (i_fDelta <= 0.0f)
    {
        return;
    }
    // Rounds up to whole frames. The 1e-6 absorbs float error: 0.3f / 0.1f gives about 3.00000007,
    // which would otherwise round up to 4 frames instead of 3.
    const auto frames = static_cast<int>(std::ceil(static_cast<double>(i_fSeconds) / i_fDelta - 1e-6));
    StepFrames(frames, i_fDelta);
}

// The predicate is tested before each step and once more after the last, so i_maxFrames of 0 still
// tests it once.
bool HeadlessRunner::StepUntil(const std::function<bool()>& i_predicate, int i_maxFrames, float i_fDelta)
{
    for (int i = 0; i < i_maxFrames; ++i)
    {
        if (i_predicate())
        {
            return true;
        }
        Step(i_fDelta);
    }
    return i_predicate();
}

void HeadlessRunner::TouchBegin(Vector2 i_screen)
{
    m_engine->touchScreen().Begin(i_screen);
}

void HeadlessRunner::TouchMove(Vector2 i_screen)
{
    m_engine->touchScreen().Move(i_screen);
}

void HeadlessRunner::TouchEnd()
{
    m_engine->touchScreen().End();
}

void HeadlessRunner::TouchCancel()
{
    m_engine->touchScreen().Cancel();
}

void HeadlessRunner::Tap(Vector2 i_screen, float i_fDelta)
{
    TouchBegin(i_screen);
    Step(i_fDelta);
    TouchEnd();
    Step(i_fDelta);
}

void HeadlessRunner::Pause()
{
    m_engine->Pause(true);
}

void HeadlessRunner::Resume(double i_dSecondsAway)
{
    if (i_dSecondsAway > 0.0)
    {
        m_deviceClock->AdvanceSeconds(i_dSecondsAway);
        m_engine->AddRealTimeAway(i_dSecondsAway);
    }
    m_engine->Pause(false);
}

void HeadlessRunner::Quit()
{
    m_engine->Quit();
}

} // namespace engine::backend
