/*
 * Advances the per-frame game clock, and forwards the static Time setters to the current engine's
 * clock, doing nothing when there is none.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine
{

void FrameClock::BeginFrame(double i_dRealDelta)
{
    const double real = std::max(0.0, i_dRealDelta) + m_dPendingAway;
    // Cleared once it is counted, or later frames would add the same time away again.
    m_dPendingAway = 0.0;
    ++m_iFrameCount;
    m_dRealtime += real;
    m_fUnscaledDeltaTime = static_cast<float>(real);
    m_dUnscaledTime += real;
    // The cap comes before the scale: 1 real second with a cap of 0.25 and a time scale of 2 gives
    // 0.5 game seconds, while the unscaled time grows by the full second.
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

void Time::SetTimeScale(float i_fScale)
{
    if (s_pClock != nullptr)
    {
        s_pClock->SetTimeScale(i_fScale);
    }
}

void Time::SetMaximumDeltaTime(float i_fSeconds)
{
    if (s_pClock != nullptr)
    {
        s_pClock->SetMaximumDeltaTime(i_fSeconds);
    }
}

void Time::SetTargetFrameRate(int i_fps)
{
    if (s_pClock != nullptr)
    {
        s_pClock->SetTargetFrameRate(i_fps);
    }
}

void Time::SetVSyncCount(int i_count)
{
    if (s_pClock != nullptr)
    {
        s_pClock->SetVSyncCount(i_count);
    }
}

} // namespace engine
