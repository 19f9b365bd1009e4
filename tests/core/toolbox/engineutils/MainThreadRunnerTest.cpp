/*
 * Checks a component that takes actions from other threads and runs them on the main thread during
 * a frame. RunAsync queues an action and returns, while RunSync blocks its caller until the action
 * has run or the runner is gone. The test thread plays the main thread, so queued work moves only
 * when it calls Step. A runner must be created first, because the static calls reach it through a
 * published instance.
 */
#include "core/toolbox/engineutils/MainThreadRunner.h"

#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using Brisko::Toolbox::EngineUtils::MainThreadRunner;

namespace
{
class MainThreadRunnerTest : public test::EngineFixture
{
protected:
    MainThreadRunner& MakeRunner() { return engine::GameObject::Create("runner").AddComponent<MainThreadRunner>(); }

    // Steps frames until the flag is set; a watchdog by frame count.
    bool StepUntil(const std::atomic<bool>& i_flag)
    {
        for (int frame = 0; frame < 200000 && !i_flag.load(); ++frame)
        {
            Step();
            // Gives the worker a chance to run, so the frame limit is not used up before it has
            // queued its action.
            std::this_thread::yield();
        }
        return i_flag.load();
    }
};
} // namespace

TEST_F(MainThreadRunnerTest, ActionsFromAWorkerRunNextFrameInOrder)
{
    MakeRunner();
    std::vector<int> order;
    std::thread worker(
        [&]
        {
            for (int i = 1; i <= 3; ++i)
            {
                MainThreadRunner::RunAsync([&order, i] { order.push_back(i); });
            }
        });
    // Joining before the Step proves that the worker only queued the actions and did not run them
    // itself.
    worker.join();
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadRunnerTest, FailureEndsTheFrameAndRequeuedActionsWaitAFrame)
{
    test::ConsoleCapture console(true);
    MakeRunner();
    std::vector<int> order;
    MainThreadRunner::RunAsync([] { throw std::runtime_error("bad action"); });
    MainThreadRunner::RunAsync([&] { order.push_back(1); });
    std::function<void()> again = [&]
    {
        // The action queues itself again while the queue is being run. If that were picked up in
        // the same frame, the frame would never end.
        order.push_back(2);
        MainThreadRunner::RunAsync(again);
    };
    MainThreadRunner::RunAsync(again);

    // The first action throws and ends this frame's work. The two behind it are not lost: the
    // second Step runs them as 1, 2, and the third runs only the requeued one.
    Step();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(console.Lines(engine::ELogType::Exception), (std::vector<std::string>{"bad action"}));
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(MainThreadRunnerTest, RunSyncWaitsForTheMainThreadAndRunsInlineThere)
{
    MakeRunner();
    bool ranInline = false;
    // This is the main thread, so the action must run inline: waiting for a frame would block the
    // very thread that steps it.
    EXPECT_TRUE(MainThreadRunner::RunSync([&] { ranInline = true; }));
    EXPECT_TRUE(ranInline);

    std::atomic<bool> finished{false};
    std::atomic<bool> answer{false};
    std::thread::id ranOn;
    std::thread worker(
        [&]
        {
            answer = MainThreadRunner::RunSync([&] { ranOn = std::this_thread::get_id(); });
            finished = true;
        });
    // Frames must be stepped before the join. The worker is blocked until the main thread runs its
    // action, so joining first would hang.
    EXPECT_TRUE(StepUntil(finished));
    worker.join();
    EXPECT_TRUE(answer.load());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MainThreadRunnerTest, RunSyncEndsWhenTheRunnerIsDestroyed)
{
    MainThreadRunner& runner = MakeRunner();
    std::atomic<bool> finished{false};
    // Starts as true so that the false checked below can only have come from RunSync.
    std::atomic<bool> answer{true};
    engine::Destroy(runner.gameObject());
    std::thread worker(
        [&]
        {
            answer = MainThreadRunner::RunSync([] {});
            finished = true;
        });
    EXPECT_TRUE(StepUntil(finished));
    worker.join();
    EXPECT_FALSE(answer.load());

    // A later call fails at once.
    std::thread late([&] { answer = MainThreadRunner::RunSync([] {}); });
    // No Step is made while this thread runs, so the join returns only if RunSync gives up by
    // itself.
    late.join();
    EXPECT_FALSE(answer.load());
}

TEST_F(MainThreadRunnerTest, ADestroyedRunnerIsUnpublishedAndTakesNoMoreActions)
{
    MainThreadRunner& runner = MakeRunner();
    EXPECT_EQ(MainThreadRunner::Instance().Get(), &runner);
    engine::Destroy(runner.gameObject());
    Step();
    EXPECT_EQ(MainThreadRunner::Instance(), nullptr);

    // The action is dropped at once instead of waiting in a queue nobody drains.
    auto payload = std::make_shared<int>(0);
    std::thread worker([&] { MainThreadRunner::RunAsync([payload] { ++*payload; }); });
    worker.join();
    // Only the local pointer is left, so the action and the copy it captured were destroyed before
    // the worker ended.
    EXPECT_EQ(payload.use_count(), 1);

    // A new runner must not inherit the dropped action, so a further frame leaves the payload at
    // 0.
    MakeRunner();
    Step();
    EXPECT_EQ(*payload, 0);
}
