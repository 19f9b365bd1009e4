#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace engine
{
// A FIFO safe for any number of producers and consumers. Items leave in the order they were pushed;
// consumers either poll (TryPop, DrainCount) or wait with a bound (WaitPopFor). Close() wakes every
// waiter and makes further pushes fail, so a worker loop can end cleanly. A poll of an empty queue takes no
// lock: a consumer polling every frame costs one atomic read while nothing comes.
template <typename T>
class ConcurrentQueue
{
public:
    ConcurrentQueue() = default;
    ConcurrentQueue(const ConcurrentQueue&) = delete;
    ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

    // False once the queue is closed; the item is then dropped.
    bool Push(T i_item)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_bClosed)
            {
                return false;
            }
            m_items.push_back(std::move(i_item));
            m_count.store(m_items.size(), std::memory_order_release);
        }
        m_ready.notify_one();
        return true;
    }

    std::optional<T> TryPop()
    {
        if (m_count.load(std::memory_order_acquire) == 0)
        {
            return std::nullopt;
        }
        std::lock_guard lock(m_mutex);
        return PopLocked();
    }

    // Waits up to i_timeout for an item; empty on timeout or when the queue is closed and empty.
    template <typename Rep, typename Period>
    std::optional<T> WaitPopFor(std::chrono::duration<Rep, Period> i_timeout)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait_for(lock, i_timeout, [this] { return !m_items.empty() || m_bClosed; });
        return PopLocked();
    }

    // Waits until an item arrives or the queue is closed.
    std::optional<T> WaitPop()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_items.empty() || m_bClosed; });
        return PopLocked();
    }

    // Takes at most i_maxCount items at once: a consumer that counts first and then drains cannot be kept
    // busy forever by items pushed while it works.
    std::vector<T> DrainCount(std::size_t i_maxCount)
    {
        if (m_count.load(std::memory_order_acquire) == 0)
        {
            return {};
        }
        std::lock_guard lock(m_mutex);
        const std::size_t count = i_maxCount < m_items.size() ? i_maxCount : m_items.size();
        std::vector<T> out;
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            out.push_back(std::move(m_items.front()));
            m_items.pop_front();
        }
        m_count.store(m_items.size(), std::memory_order_release);
        return out;
    }

    std::vector<T> DrainAll() { return DrainCount(static_cast<std::size_t>(-1)); }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_items.clear();
        m_count.store(0, std::memory_order_release);
    }

    void Close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bClosed = true;
        }
        m_ready.notify_all();
    }

    bool IsClosed() const
    {
        std::lock_guard lock(m_mutex);
        return m_bClosed;
    }

    std::size_t Size() const
    {
        std::lock_guard lock(m_mutex);
        return m_items.size();
    }

    bool IsEmpty() const { return Size() == 0; }

private:
    std::optional<T> PopLocked()
    {
        if (m_items.empty())
        {
            return std::nullopt;
        }
        std::optional<T> item(std::move(m_items.front()));
        m_items.pop_front();
        m_count.store(m_items.size(), std::memory_order_release);
        return item;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_items;
    // m_items.size(), written under the lock, read without it by the polls.
    std::atomic<std::size_t> m_count{0};
    bool m_bClosed = false;
};
} // namespace engine
