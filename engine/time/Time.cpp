#include "engine/time/Time.h"

#include "engine/object/Engine.h"

#include <algorithm>

namespace engine
{

void FrameClock::BeginFrame(double i_dRealDelta)
{
    const double real = std::max(0.0, i_dRealDelta) + m_dPendingAway;
    m_dPendingAway = 0.0;
    ++m_iFrameCount;
    m_dRealtime += real;
    m_fUnscaledDeltaTime = static_cast<float>(real);
    m_dUnscaledTime += real;
    const double capped = std::min(real, static_cast<double>(m_fMaximumDeltaTime));
    const double scaled = capped * m_fTimeScale;
    m_fDeltaTime = static_cast<float>(scaled);
    m_dTime += scaled;
}

void FrameClock::AddRealTimeAway(double i_dSeconds)
{
    if (i_dSeconds > 0.0)
    {
        m_dPendingAway += i_dSeconds;
    }
}

namespace
{

const FrameClock* Clock()
{
    Engine* engine = Engine::Current();
    return engine != nullptr ? &engine->clock() : nullptr;
}

FrameClock* MutableClock()
{
    Engine* engine = Engine::Current();
    return engine != nullptr ? &engine->clock() : nullptr;
}

template <class R, class F>
R Read(F i_read)
{
    const FrameClock* clock = Clock();
    return clock != nullptr ? static_cast<R>(i_read(*clock)) : R{};
}

} // namespace

float Time::deltaTime()
{
    return Read<float>([](const FrameClock& c) { return c.deltaTime(); });
}
float Time::unscaledDeltaTime()
{
    return Read<float>([](const FrameClock& c) { return c.unscaledDeltaTime(); });
}
float Time::time()
{
    return Read<float>([](const FrameClock& c) { return c.time(); });
}
double Time::timeAsDouble()
{
    return Read<double>([](const FrameClock& c) { return c.time(); });
}
float Time::unscaledTime()
{
    return Read<float>([](const FrameClock& c) { return c.unscaledTime(); });
}
float Time::realtimeSinceStartup()
{
    return Read<float>([](const FrameClock& c) { return c.realtimeSinceStartup(); });
}
double Time::realtimeSinceStartupAsDouble()
{
    return Read<double>([](const FrameClock& c) { return c.realtimeSinceStartup(); });
}
int Time::frameCount()
{
    return Read<int>([](const FrameClock& c) { return c.frameCount(); });
}
float Time::timeScale()
{
    return Read<float>([](const FrameClock& c) { return c.timeScale(); });
}
float Time::maximumDeltaTime()
{
    return Read<float>([](const FrameClock& c) { return c.maximumDeltaTime(); });
}
int Time::targetFrameRate()
{
    return Read<int>([](const FrameClock& c) { return c.targetFrameRate(); });
}
int Time::vSyncCount()
{
    return Read<int>([](const FrameClock& c) { return c.vSyncCount(); });
}

void Time::SetTimeScale(float i_fScale)
{
    if (FrameClock* clock = MutableClock())
    {
        clock->SetTimeScale(i_fScale);
    }
}

void Time::SetMaximumDeltaTime(float i_fSeconds)
{
    if (FrameClock* clock = MutableClock())
    {
        clock->SetMaximumDeltaTime(i_fSeconds);
    }
}

void Time::SetTargetFrameRate(int i_fps)
{
    if (FrameClock* clock = MutableClock())
    {
        clock->SetTargetFrameRate(i_fps);
    }
}

void Time::SetVSyncCount(int i_count)
{
    if (FrameClock* clock = MutableClock())
    {
        clock->SetVSyncCount(i_count);
    }
}

} // namespace engine
