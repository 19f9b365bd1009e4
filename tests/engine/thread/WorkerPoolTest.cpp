/*
 * Runs jobs on a pool with a thread limit and uses semaphores and a counter to see when they start
 * and finish. Run queues a job and reports whether it was accepted; destroying the pool waits for
 * the accepted jobs, so results are checked after the pool's scope ends.
 */
#include "engine/thread/WorkerPool.h"

#include "engine/thread/CountingSemaphore.h"

#include <atomic>
#include <gtest/gtest.h>

namespace
{
// Every job blocks until all of them have started: this only finishes when the pool runs them side by side.
TEST(WorkerPool, RunsBlockingJobsConcurrentlyUpToItsLimit)
{
    constexpr int kJobs = 6;
    engine::CountingSemaphore started;
    engine::CountingSemaphore release;
    // The semaphores are declared outside the pool's scope because the jobs refer to them until
    // the pool's destructor has finished.
    engine::CountingSemaphore finished;
    {
        engine::WorkerPool pool(kJobs);
        for (int i = 0; i < kJobs; ++i)
        {
            ASSERT_TRUE(pool.Run(
                [&]
                {
                    started.Release();
                    release.Acquire();
                    finished.Release();
                }));
        }
        for (int i = 0; i < kJobs; ++i)
        {
            // No job has been released yet, so six successful waits mean six jobs are inside at
            // once. With fewer threads one of these waits would time out.
            ASSERT_TRUE(started.TryAcquireFor(std::chrono::seconds(10)));
        }
        EXPECT_EQ(pool.GetThreadCount(), static_cast<std::size_t>(kJobs));
        release.Release(kJobs);
    }
    EXPECT_EQ(finished.GetCount(), kJobs);
}

TEST(WorkerPool, ReusesIdleThreadsAndFinishesQueuedJobsOnDestruction)
{
    std::atomic<int> done{0};
    {
        engine::WorkerPool pool(2);
        engine::CountingSemaphore oneDone;
        ASSERT_TRUE(pool.Run(
            [&]
            {
                ++done;
                oneDone.Release();
            }));
        // Makes sure the first job has run before more are queued, so its thread can be reused.
        ASSERT_TRUE(oneDone.TryAcquireFor(std::chrono::seconds(10)));
        for (int i = 0; i < 50; ++i)
        {
            ASSERT_TRUE(pool.Run([&] { ++done; }));
        }
        EXPECT_LE(pool.GetThreadCount(), 2u);
    }
    // The first job plus the 50 queued ones; the destructor finished those still waiting.
    EXPECT_EQ(done.load(), 51);
}

TEST(WorkerPool, AThrowingJobDoesNotStopThePool)
{
    engine::WorkerPool pool(1);
    engine::CountingSemaphore ran;
    // The limit is one thread, so the job after this one can run only if the exception was kept
    // from ending the pool's work.
    ASSERT_TRUE(pool.Run([] { throw 1; }));
    ASSERT_TRUE(pool.Run([&] { ran.Release(); }));
    EXPECT_TRUE(ran.TryAcquireFor(std::chrono::seconds(10)));
}
} // namespace
