/*
 * Exercises cooperative cancellation and a counting semaphore whose waits can be cancelled. A
 * source hands out tokens, a token accepts callbacks, and the returned registration object keeps a
 * callback attached for as long as it lives. The semaphore tests then run waits against releases
 * and cancellations from other threads, including the case where the semaphore is destroyed right
 * after a successful wait.
 */
#include "engine/thread/CancellationToken.h"

#include "engine/thread/CountingSemaphore.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{
TEST(CancellationToken, DefaultTokenIsNeverCancelled)
{
    engine::CancellationToken token;
    EXPECT_FALSE(token.CanBeCancelled());
    EXPECT_FALSE(token.IsCancellationRequested());
    bool bCalled = false;
    auto registration = token.Register([&] { bCalled = true; });
    EXPECT_FALSE(bCalled);
}

TEST(CancellationToken, CallbacksRunOnceAndUnregisteredOnesNever)
{
    engine::CancellationTokenSource source;
    engine::CancellationToken token = source.GetToken();
    std::vector<int> calls;
    // The registration must be kept in a variable: when it goes out of scope its callback is
    // removed, as happens to the second one in the inner block.
    auto kept = token.Register([&] { calls.push_back(1); });
    {
        auto dropped = token.Register([&] { calls.push_back(2); });
    }
    auto third = token.Register([&] { calls.push_back(3); });
    third.Unregister();

    source.Cancel();
    // A second cancel does not run the callbacks again, so the list still holds a single 1.
    source.Cancel();

    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // Registering after cancellation runs the callback at once.
    auto late = token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
}

TEST(CancellationToken, CallbackMayRegisterAnotherWithoutDeadlock)
{
    engine::CancellationTokenSource source;
    engine::CancellationToken token = source.GetToken();
    int nested = 0;
    engine::CancellationRegistration inner;
    // The inner registration is made while Cancel is running callbacks. The token already counts
    // as cancelled then, so the nested callback runs at once. A non-recursive lock held around the
    // callbacks would hang here.
    auto outer = token.Register([&] { inner = token.Register([&] { ++nested; }); });
    source.Cancel();
    EXPECT_EQ(nested, 1);
}

TEST(CountingSemaphore, CountsReleasesAndTimesOut)
{
    engine::CountingSemaphore semaphore(1);
    EXPECT_TRUE(semaphore.TryAcquire());
    EXPECT_FALSE(semaphore.TryAcquire());
    EXPECT_FALSE(semaphore.TryAcquireFor(std::chrono::milliseconds(1)));
    // The count is 0 at this point, so the release makes it 2, and the two acquires below bring it
    // back to 0.
    semaphore.Release(2);
    EXPECT_EQ(semaphore.GetCount(), 2);
    semaphore.Acquire();
    EXPECT_TRUE(semaphore.TryAcquireFor(std::chrono::milliseconds(1)));
    EXPECT_EQ(semaphore.GetCount(), 0);
}

TEST(CountingSemaphore, CancelledWaitReturnsFalseAndReleaseWakesTrue)
{
    engine::CountingSemaphore semaphore;
    engine::CancellationTokenSource source;
    // Starts as true so that the false checked below can only have come from the wait.
    bool bAcquired = true;
    std::thread waiter([&] { bAcquired = semaphore.Acquire(source.GetToken()); });
    // The cancel may come before the thread begins to wait or during the wait; both must end in
    // false. The join then makes the plain bool readable from this thread.
    source.Cancel();
    waiter.join();
    EXPECT_FALSE(bAcquired);

    engine::CancellationTokenSource other;
    std::thread second([&] { bAcquired = semaphore.Acquire(other.GetToken()); });
    // Release may also run before the second thread waits. The count is kept, so the wakeup can't
    // be lost.
    semaphore.Release();
    second.join();
    EXPECT_TRUE(bAcquired);
    EXPECT_EQ(semaphore.GetCount(), 0);
}

// The releasing thread must touch nothing of the semaphore once a waiter can have taken the count:
// the waiter destroys it straight away, as a synchronous hand-over does.
TEST(CountingSemaphore, AWaiterMayDestroyTheSemaphoreAsSoonAsItTakesTheCount)
{
    std::atomic<engine::CountingSemaphore*> handed{nullptr};
    std::atomic<bool> bDone{false};
    std::thread releaser(
        [&]
        {
            while (!bDone)
            {
                // The exchange takes the pointer and clears it in one step, so a semaphore is
                // released once per round.
                if (engine::CountingSemaphore* semaphore = handed.exchange(nullptr))
                {
                    semaphore->Release();
                }
            }
        });
    for (int round = 0; round < 20'000; ++round)
    {
        auto semaphore = std::make_unique<engine::CountingSemaphore>();
        handed = semaphore.get();
        // Spins without blocking so that the semaphore is destroyed as soon as possible after the
        // count appears, at the end of this round. Many rounds are needed to hit the narrow
        // overlap with a Release that is still returning.
        while (!semaphore->TryAcquire())
        {
        }
    }
    bDone = true;
    releaser.join();
}

TEST(CountingSemaphore, CancellationAfterTheSemaphoreIsGoneIsHarmless)
{
    engine::CancellationTokenSource source;
    {
        engine::CountingSemaphore semaphore(1);
        EXPECT_TRUE(semaphore.Acquire(source.GetToken()));
    }
    // The token outlives the semaphore, so the finished wait must have left no callback behind
    // that still refers to it.
    source.Cancel();
    SUCCEED();
}
} // namespace
