/*
 * Measures elapsed time as a stored total plus, while running, the time since the last start, so
 * reading it does not disturb the count.
 */
#include "engine/time/Stopwatch.h"

namespace engine
{
Stopwatch Stopwatch::StartNew()
{
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start()
{
    // A second Start keeps the first start time; overwriting it would lose the time already run.
    if (!m_bRunning)
    {
        m_startedAt = Clock::now();
        m_bRunning = true;
    }
}

void Stopwatch::Stop()
{
    if (m_bRunning)
    {
        m_accumulated += Clock::now() - m_startedAt;
        m_bRunning = false;
    }
}

void Stopwatch::Reset()
{
    m_bRunning = false;
    m_accumulated = std::chrono::nanoseconds{0};
}

void Stopwatch::Restart()
{
    Reset();
    Start();
}

std::chrono::nanoseconds Stopwatch::Elapsed() const
{
    return m_bRunning ? m_accumulated + (Clock::now() - m_startedAt) : m_accumulated;
}

std::int64_t Stopwatch::ElapsedMilliseconds() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
}
} // namespace engine
