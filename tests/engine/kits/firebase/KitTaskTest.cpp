/*
 * Checks when task continuations run and which status they see. A completion source finishes its
 * task from any thread, while the continuation waits for the next Step() on the main thread, even
 * if the task was finished before the continuation was added.
 */
#include "engine/kits/firebase/KitTask.h"

#include "tests/support/EngineFixture.h"

#include <thread>

using engine::kits::firebase::ETaskStatus;
using engine::kits::firebase::Task;
using engine::kits::firebase::TaskCompletionSource;

namespace
{
class KitTaskTest : public test::EngineFixture
{
};
} // namespace

TEST_F(KitTaskTest, ContinuationRunsOnTheNextFrameWhenFinishedOnAnotherThread)
{
    TaskCompletionSource<int> source;
    std::vector<int> seen;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool bOnMain = false;
    source.GetTask().ContinueWithOnMainThread(
        [&](const Task<int>& i_task)
        {
            // The -1 marks a missing result, so it cannot be mistaken for the expected 7.
            seen.push_back(i_task.Result().value_or(-1));
            bOnMain = std::this_thread::get_id() == mainThread;
        });

    std::thread worker([&] { source.SetResult(7); });
    // Joining ensures that SetResult() has returned, so an empty list below is not just a matter
    // of timing.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "continuations never run on the finishing thread";
    EXPECT_FALSE(source.SetResult(8)) << "a task finishes once";

    Step();
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_TRUE(bOnMain);
}

TEST_F(KitTaskTest, FinishedTasksStillContinueOnTheNextFrame)
{
    std::vector<ETaskStatus> seen;
    auto record = [&](const Task<void>& i_task) { seen.push_back(i_task.Status()); };
    Task<void>::Done().ContinueWithOnMainThread(record);
    Task<void>::FromError("boom").ContinueWithOnMainThread(record);
    // A default-constructed task counts as faulted, not pending; it gives the second Faulted in
    // the list below.
    Task<void>().ContinueWithOnMainThread(record);
    TaskCompletionSource<void> cancelled;
    cancelled.SetCancelled();
    cancelled.GetTask().ContinueWithOnMainThread(record);
    EXPECT_TRUE(seen.empty());

    Step();
    EXPECT_EQ(seen, (std::vector<ETaskStatus>{ETaskStatus::Completed, ETaskStatus::Faulted, ETaskStatus::Faulted,
                                              ETaskStatus::Cancelled}));
    EXPECT_EQ(Task<void>::FromError("boom").Error(), "boom");
}
