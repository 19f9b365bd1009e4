#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::kits::admob
{
// A kit's own thread: runs posted actions one at a time, each once its delay has passed (in
// due order, posting order among equals). Destruction drops what is still waiting and joins.
class KitEventThread
{
public:
    KitEventThread();
    KitEventThread(const KitEventThread&) = delete;
    KitEventThread& operator=(const KitEventThread&) = delete;
    ~KitEventThread();

    void Post(std::chrono::milliseconds i_delay, std::function<void()> i_action);
    // Blocks until nothing is waiting or running.
    void WaitIdle();

private:
    struct Item
    {
        std::chrono::steady_clock::time_point m_due;
        std::uint64_t m_iOrder;
        std::function<void()> m_action;
    };

    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<Item> m_items;
    std::uint64_t m_iNextOrder = 0;
    bool m_bRunning = false;
    bool m_bStopping = false;
    std::thread m_thread;
};
} // namespace engine::kits::admob
