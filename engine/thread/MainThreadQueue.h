#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine
{

// Hands work from other threads to the main thread. Any thread may Post; the engine drains the queue at the
// start of each frame, running the actions in the order posted. Actions posted while a drain runs wait for
// the next frame. An action that throws is logged and the drain goes on.
class MainThreadQueue
{
public:
    void Post(std::function<void()> i_action);
    // Main thread only. Returns the number of actions run.
    std::size_t Drain();
    std::size_t PendingCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running;
};

} // namespace engine
