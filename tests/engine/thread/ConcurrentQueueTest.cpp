/*
 * Passes integers through a queue that several threads may use, checking order, partial draining
 * and closing. Consumers take items by waiting, with or without a time limit, by trying, or by
 * draining in bulk. Closing ends the waits and makes later pushes fail.
 */
#include "engine/thread/ConcurrentQueue.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
TEST(ConcurrentQueue, KeepsEachProducersOrderAndLosesNothing)
{
    engine::ConcurrentQueue<int> queue;
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 2000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
    {
        producers.emplace_back(
            [&queue, p]
            {
                for (int i = 0; i < kPerProducer; ++i)
                {
                    // The value carries both producer and position: item 5 of producer 2 is 4005,
                    // and 4005 / 2000 gives 2 again.
                    queue.Push(p * kPerProducer + i);
                }
            });
    }
    // Starts at -1, below the smallest value 0, so the first item of producer 0 also passes the
    // strict comparison.
    std::vector<int> lastSeen(kProducers, -1);
    int received = 0;
    while (received < kProducers * kPerProducer)
    {
        // The time limit turns a lost item into a test failure where an unlimited wait would hang.
        std::optional<int> item = queue.WaitPopFor(std::chrono::seconds(10));
        ASSERT_TRUE(item.has_value());
        const int producer = *item / kPerProducer;
        EXPECT_GT(*item, lastSeen[producer]);
        lastSeen[producer] = *item;
        ++received;
    }
    for (std::thread& t : producers)
    {
        t.join();
    }
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(ConcurrentQueue, DrainCountTakesOnlyTheCountedItemsInOrder)
{
    engine::ConcurrentQueue<int> queue;
    for (int i = 0; i < 5; ++i)
    {
        queue.Push(i);
    }
    EXPECT_EQ(queue.DrainCount(3), (std::vector<int>{0, 1, 2}));
    queue.Push(9);
    EXPECT_EQ(queue.DrainAll(), (std::vector<int>{3, 4, 9}));
    EXPECT_FALSE(queue.TryPop().has_value());
}

TEST(ConcurrentQueue, CloseWakesWaitersAndRefusesPushes)
{
    engine::ConcurrentQueue<int> queue;
    queue.Push(1);
    std::optional<int> first;
    // Holds a value beforehand, so an empty result proves that WaitPop returned nothing.
    std::optional<int> second{42};
    std::thread consumer(
        [&]
        {
            first = queue.WaitPop();
            second = queue.WaitPop(); // blocks until Close
        });
    // Waits until the consumer has taken the 1, so the close meets an empty queue and concerns
    // only the second pop.
    while (!queue.IsEmpty())
    {
        std::this_thread::yield();
    }
    queue.Close();
    consumer.join();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(second.has_value());
    EXPECT_FALSE(queue.Push(2));
    EXPECT_TRUE(queue.IsEmpty());
}
} // namespace
