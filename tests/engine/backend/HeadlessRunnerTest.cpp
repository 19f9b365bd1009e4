/*
 * Checks the frame loop of the headless runner: when work posted to the main thread runs, which
 * engine is current, and how quitting ends the stepping. Posted work is queued and drained at the
 * start of a frame, and a quit asked for inside a frame waits until that frame is over.
 */
#include "engine/backend/HeadlessRunner.h"

#include "engine/object/GameObject.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

class HeadlessRunnerTest : public test::EngineFixture
{
};

TEST_F(HeadlessRunnerTest, DrainsOtherThreadsPostsAtTheStartOfTheNextFrameInOrder)
{
    std::vector<int> ran;
    std::vector<int> frames;
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 3; ++i)
            {
                TheEngine().mainThreadQueue().Post(
                    [&ran, &frames, i]
                    {
                        ran.push_back(i);
                        frames.push_back(engine::Time::frameCount());
                    });
            }
        });
    // Joining first means all three posts are in the queue, so an empty list proves that Post
    // itself runs nothing.
    worker.join();
    EXPECT_TRUE(ran.empty());

    Step();

    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1}));
}

TEST_F(HeadlessRunnerTest, APostDuringTheDrainWaitsForTheNextFrameAndAThrowIsContained)
{
    std::vector<int> ran;
    engine::MainThreadQueue& queue = TheEngine().mainThreadQueue();
    queue.Post(
        [&]
        {
            ran.push_back(1);
            // Posted while the queue is being drained, so it is left for the second Step and lands
            // after the 2.
            queue.Post([&] { ran.push_back(3); });
        });
    // The exception must not reach Step or keep the next post from running.
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ran.push_back(2); });

    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(HeadlessRunner, EachRunnerIsCurrentForItsLifetime)
{
    engine::backend::HeadlessRunner outer;
    {
        // The newest runner takes over as current, and its destruction gives the place back to the
        // outer one.
        engine::backend::HeadlessRunner inner;
        EXPECT_EQ(engine::Engine::Current(), &inner.engine());
    }
    EXPECT_EQ(engine::Engine::Current(), &outer.engine());
}

TEST(HeadlessRunner, StepsNothingAfterQuit)
{
    engine::backend::HeadlessRunner runner;
    runner.StepFrames(2);
    runner.Quit();
    // These two frames are ignored, so the frame count stays at 2.
    runner.StepFrames(2);
    EXPECT_TRUE(runner.engine().HasQuit());
    EXPECT_EQ(runner.engine().clock().frameCount(), 2);
}

} // namespace

namespace
{

class Quitter : public engine::Component
{
    ENGINE_COMPONENT(Quitter, "Test.Quitter")

public:
    int m_updates = 0;
    int m_quits = 0;

protected:
    void Update() override
    {
        ++m_updates;
        // Asks for the quit in the middle of a frame, while other components may still have their
        // update to come.
        engine::Engine::Current()->Quit();
    }
    void OnApplicationQuit() override { ++m_quits; }
};

TEST(HeadlessRunner, AQuitFromInsideAFrameRunsAfterThatFrame)
{
    engine::backend::HeadlessRunner runner;
    engine::GameObject::Create("a").AddComponent<Quitter>();
    const engine::ObjectRef<Quitter> second(engine::GameObject::Create("b").AddComponent<Quitter>());

    runner.StepFrames(3);

    EXPECT_TRUE(runner.engine().HasQuit());
    // Quitting has destroyed the objects, so the reference reads null.
    EXPECT_EQ(second, nullptr);
    // Three frames were requested, but the quit from the first one stops the rest.
    EXPECT_EQ(runner.engine().clock().frameCount(), 1);
}

} // namespace
