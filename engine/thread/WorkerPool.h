#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine
{
// The pool that runs blocking platform work (name lookups, socket waits, HTTP transfers) off the main
// thread. It starts a thread whenever a job arrives and no thread is idle, up to its limit, after which
// jobs wait in FIFO order. Jobs must bound their own run time; the destructor lets queued jobs finish and
// joins every thread. Jobs never touch components: they hand results back through queues.
class WorkerPool
{
public:
    explicit WorkerPool(std::size_t i_maxThreads = 16);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // The process-wide pool used by the engine's networking.
    static WorkerPool& Shared();

    // False when the pool is shutting down; the job is then not run.
    bool Run(std::function<void()> i_job);

    std::size_t GetThreadCount() const;

private:
    void WorkerLoop();

    const std::size_t m_maxThreads;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::size_t m_idleCount = 0;  // threads waiting and not yet claimed by a job
    std::size_t m_wakeTokens = 0; // claims handed to idle threads
    bool m_bClosed = false;
};
} // namespace engine
