#include "engine/thread/WorkerPool.h"

#include <curl/curl.h>

namespace engine
{
WorkerPool::WorkerPool(std::size_t i_maxThreads) : m_maxThreads(i_maxThreads == 0 ? 1 : i_maxThreads) {}

WorkerPool::~WorkerPool()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_bClosed = true;
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

WorkerPool& WorkerPool::Shared()
{
    // libcurl (and through it OpenSSL) is initialised before the pool exists, so that its exit-time
    // cleanup runs after the pool's destructor has joined the threads whose per-thread state it frees.
    static const bool s_bNetworkingReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    static WorkerPool s_pool;
    (void)s_bNetworkingReady;
    return s_pool;
}

bool WorkerPool::Run(std::function<void()> i_job)
{
    if (!i_job)
    {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (m_bClosed)
    {
        return false;
    }
    m_jobs.push_back(std::move(i_job));
    if (m_idleCount > 0)
    {
        // Claim one idle thread; a spurious or stolen wake-up just sends it back to waiting.
        --m_idleCount;
        ++m_wakeTokens;
        m_wake.notify_one();
    }
    else if (m_threads.size() < m_maxThreads)
    {
        m_threads.emplace_back([this] { WorkerLoop(); });
    }
    return true;
}

std::size_t WorkerPool::GetThreadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void WorkerPool::WorkerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        if (!m_jobs.empty())
        {
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            try
            {
                job();
            }
            catch (...)
            {
                // A job's failure is its own; it must not take the pool down.
            }
            job = nullptr;
            lock.lock();
            continue;
        }
        if (m_bClosed)
        {
            return;
        }
        ++m_idleCount;
        m_wake.wait(lock, [this] { return m_wakeTokens > 0 || m_bClosed; });
        if (m_wakeTokens > 0)
        {
            --m_wakeTokens;
        }
        else
        {
            --m_idleCount; // woken by shutdown, never claimed
        }
    }
}
} // namespace engine
