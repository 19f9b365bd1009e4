#include "core/toolbox/datastructures/BatchedServiceQueue.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Brisko::Toolbox::DataStructures::BatchedServiceQueue;

namespace
{
// Owner that dequeues exactly what it is told and records each hand-over size.
struct RecordingOwner
{
    RecordingOwner(int i_batch, float i_delay)
        : queue(i_batch, i_delay,
                [this](int i_count)
                {
                    handOvers.push_back(i_count);
                    for (int i = 0; i < i_count; ++i)
                    {
                        if (auto item = queue.DequeueItem())
                        {
                            taken.push_back(*item);
                        }
                    }
                })
    {
    }

    void Enqueue(int i_count)
    {
        for (int i = 0; i < i_count; ++i)
        {
            queue.EnqueueItem(std::make_shared<int>(next++));
        }
    }

    BatchedServiceQueue<int> queue;
    std::vector<int> handOvers;
    std::vector<int> taken;
    int next = 0;
};
} // namespace

TEST(BatchedServiceQueue, HandOverTable)
{
    struct Case
    {
        const char* name;
        int queued;
        float dt;
        int calls;
        std::vector<int> handOvers;
    };
    const std::vector<Case> cases = {
        {"short queue at once", 9, 0.0f, 1, {9}},
        {"empty queue", 0, 0.5f, 5, {}},
        {"exact batch waits for a tick", 10, 0.5f, 4, {}},
        {"exact batch after the delay", 10, 0.5f, 5, {10}},
        // Call 1 starts the timer, call 5 reaches 2.0 s, call 9 two seconds later, call 10 the rest.
        {"25 items every 0.5 s", 25, 0.5f, 10, {10, 10, 5}},
        {"25 items, stop before the remainder", 25, 0.5f, 8, {10}},
        {"one large step only starts the timer", 25, 100.0f, 1, {}},
    };

    for (const Case& testCase : cases)
    {
        RecordingOwner owner(10, 2.0f);
        owner.Enqueue(testCase.queued);
        for (int call = 0; call < testCase.calls; ++call)
        {
            owner.queue.Process(testCase.dt);
        }
        EXPECT_EQ(owner.handOvers, testCase.handOvers) << testCase.name;
    }
}

TEST(BatchedServiceQueue, ItemsLeaveInFifoOrderAndNullsAreIgnored)
{
    RecordingOwner owner(10, 2.0f);
    owner.queue.EnqueueItem(nullptr);
    owner.Enqueue(3);
    EXPECT_EQ(owner.queue.GetQueueSize(), 3);
    owner.queue.Process(0.0f);
    EXPECT_EQ(owner.taken, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(owner.queue.DequeueItem(), nullptr);
}

TEST(BatchedServiceQueue, ForceFlushLeavesRunningTimerRunning)
{
    RecordingOwner owner(10, 2.0f);
    owner.queue.ForceFlush();
    EXPECT_TRUE(owner.handOvers.empty());

    owner.Enqueue(20);
    owner.queue.Process(0.5f); // starts the timer
    for (int i = 0; i < 4; ++i)
    {
        owner.queue.Process(0.5f);
    }
    ASSERT_EQ(owner.handOvers, (std::vector<int>{10}));

    // The timer has been restarted; flushing does not stop it, so it keeps counting while the
    // queue is empty and a batch queued later goes out when it reaches the delay.
    owner.queue.ForceFlush();
    EXPECT_EQ(owner.handOvers, (std::vector<int>{10, 10}));
    owner.queue.Process(1.5f);
    owner.Enqueue(10);
    owner.queue.Process(0.5f);
    EXPECT_EQ(owner.handOvers, (std::vector<int>{10, 10, 10}));

    // A tick that came while the queue was empty still counts: the next full batch goes out
    // at the next Process without a further wait.
    owner.queue.ForceFlush();
    owner.Enqueue(10);
    owner.queue.Process(0.5f); // restarts the timer
    owner.queue.ForceFlush();
    for (int i = 0; i < 5; ++i)
    {
        owner.queue.Process(0.5f);
    }
    owner.Enqueue(10);
    owner.queue.Process(0.1f);
    EXPECT_EQ(owner.handOvers, (std::vector<int>{10, 10, 10, 10, 10}));
}

TEST(BatchedServiceQueue, CallbackTakingFewerLeavesRestQueued)
{
    std::vector<int> asked;
    BatchedServiceQueue<int> queue(10, 2.0f, [&](int i_count) { asked.push_back(i_count); });
    queue.EnqueueItem(std::make_shared<int>(1));
    queue.EnqueueItem(std::make_shared<int>(2));
    queue.Process(0.0f);
    queue.Process(0.0f);
    EXPECT_EQ(asked, (std::vector<int>{2, 2}));
    EXPECT_EQ(queue.GetQueueSize(), 2);
}
