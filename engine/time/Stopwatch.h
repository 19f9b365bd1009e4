#pragma once

#include <chrono>
#include <cstdint>

namespace engine
{
// A monotonic stopwatch over steady_clock: unaffected by changes of the device clock. Elapsed time
// accumulates over Start/Stop intervals; Restart clears and starts again.
class Stopwatch
{
public:
    using Clock = std::chrono::steady_clock;

    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();
    void Restart();

    bool IsRunning() const { return m_bRunning; }
    std::chrono::nanoseconds Elapsed() const;
    // Whole milliseconds, truncated.
    std::int64_t ElapsedMilliseconds() const;

private:
    bool m_bRunning = false;
    Clock::time_point m_startedAt{};
    std::chrono::nanoseconds m_accumulated{0};
};
} // namespace engine
