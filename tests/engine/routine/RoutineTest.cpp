/*
 * Runs coroutines on a component and checks, through a shared log of strings, in which frame and
 * in what order their parts execute. StartCoroutine runs the body up to its first wait and returns
 * a handle; after that the fixture's Step and StepFrames drive the frames that resume it. Guard
 * objects living inside the coroutine frames count how many frames have been destroyed, which
 * shows when a stop takes effect. The tests cover timed waits, stopping from outside and inside,
 * nesting, awaiting a handle, and a scene load.
 */
#include "engine/routine/Routine.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

class Host : public engine::Component
{
    ENGINE_COMPONENT(Host, "Test.Host")
};

// Releases a token when destroyed, to see that stopped routines' frames are destroyed.
struct FrameGuard
{
    explicit FrameGuard(int* i_pCounter) : m_pCounter(i_pCounter) {}
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    // The guard is a local of the coroutine, so this runs when the body ends or when a suspended
    // frame is destroyed. Copying is disabled because a copy would count the same frame twice.
    ~FrameGuard() { ++*m_pCounter; }
    int* m_pCounter;
};

class RoutineTest : public test::EngineFixture
{
protected:
    Log m_log;
    // Member initializers run after the base class constructor, so the fixture is already built
    // when this creates the object.
    Host& m_host = engine::GameObject::Create("host").AddComponent<Host>();
};

engine::Routine Steps(Log& io_log, int i_count)
{
    for (int i = 0; i < i_count; ++i)
    {
        io_log.push_back("step " + std::to_string(i) + " @" + std::to_string(engine::Time::frameCount()));
        // With a count of 2 the body waits twice: the second resume leaves the loop and logs
        // "done", so the routine needs two frames after its start.
        co_await engine::NextFrame();
    }
    io_log.push_back("done");
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame)
{
    const engine::RoutineHandle handle = m_host.StartCoroutine(Steps(m_log, 2));

    EXPECT_EQ(m_log, (Log{"step 0 @0"}));
    EXPECT_TRUE(handle.IsRunning());
    Step();
    Step();
    EXPECT_EQ(m_log, (Log{"step 0 @0", "step 1 @1", "done"}));
    EXPECT_FALSE(handle.IsRunning());
}

engine::Routine Timed(Log& io_log, bool i_bReal)
{
    if (i_bReal)
    {
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
    else
    {
        co_await engine::WaitForSeconds(1.0f);
    }
    io_log.push_back(i_bReal ? "real" : "game");
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot)
{
    // The scale is set before the routines start, so the game-time wait gains nothing from its
    // first frame on.
    engine::Time::SetTimeScale(0.0f);
    m_host.StartCoroutine(Timed(m_log, false));
    m_host.StartCoroutine(Timed(m_log, true));

    // 70 frames are enough for a one-second wait at scale 1, as the second half shows, so the
    // missing "game" entry comes from the scale and not from too few frames.
    StepFrames(70);
    EXPECT_EQ(m_log, (Log{"real"}));

    engine::Time::SetTimeScale(1.0f);
    StepFrames(70);
    EXPECT_EQ(m_log, (Log{"real", "game"}));
}

// Its two waits give a stop two chances to fail visibly: a routine that lived on would log
// "resumed" in the next frame.
engine::Routine Guarded(int* i_pDestroyed, Log& io_log)
{
    FrameGuard guard(i_pDestroyed);
    co_await engine::NextFrame();
    io_log.push_back("resumed");
    co_await engine::NextFrame();
    io_log.push_back("resumed again");
}

TEST_F(RoutineTest, StopsWhenItsComponentIsDestroyedOrItsObjectDeactivated)
{
    int destroyed = 0;
    auto& other = engine::GameObject::Create("other").AddComponent<Host>();
    // Both routines suspend at their first wait inside the start call, so two guards are alive
    // before anything is stopped.
    m_host.StartCoroutine(Guarded(&destroyed, m_log));
    other.StartCoroutine(Guarded(&destroyed, m_log));

    engine::Destroy(m_host);
    other.gameObject().SetActive(false);
    EXPECT_EQ(destroyed, 1); // deactivation stops at once; the destroy at the frame's end
    StepFrames(3);

    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedAndLogged)
{
    test::ConsoleCapture console(true);
    m_host.gameObject().SetActive(false);

    const engine::RoutineHandle handle = m_host.StartCoroutine(Steps(m_log, 1));

    // A refused start gives back a null handle, and the body has not run even up to its first
    // wait, so the log stays empty.
    EXPECT_TRUE(handle.IsNull());
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(console.Contains("inactive"));
}

// Takes the handle by reference because the caller can assign it only after StartCoroutine
// returns. The first wait makes sure that has happened: without it the stop would be given a
// handle that is still null.
engine::Routine StopsItself(Host& i_host, engine::RoutineHandle& io_self, int* i_pDestroyed, Log& io_log)
{
    FrameGuard guard(i_pDestroyed);
    co_await engine::NextFrame();
    i_host.StopCoroutine(io_self);
    // A running body can't be torn down under itself, so the lines after the stop still execute.
    // The frame is destroyed at the wait that follows, which is why "never" isn't logged.
    io_log.push_back("after stop");
    co_await engine::NextFrame();
    io_log.push_back("never");
}

TEST_F(RoutineTest, StopFromInsideEndsItAtItsNextWait)
{
    int destroyed = 0;
    engine::RoutineHandle self;
    self = m_host.StartCoroutine(StopsItself(m_host, self, &destroyed, m_log));

    StepFrames(3);

    EXPECT_EQ(m_log, (Log{"after stop"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(self.IsRunning());
}

engine::Routine Inner(Log& io_log)
{
    io_log.push_back("inner start");
    co_await engine::WaitForEndOfFrame();
    io_log.push_back("inner end of frame");
    co_await engine::NextFrame();
    io_log.push_back("inner done");
}

engine::Routine Outer(Log& io_log)
{
    io_log.push_back("outer start");
    co_await Inner(io_log);
    io_log.push_back("outer after inner");
    // The predicate is tested at the wait itself. The log already holds five entries here, so the
    // routine goes on without losing a frame.
    co_await engine::WaitUntil([&io_log] { return io_log.size() >= 5; });
    io_log.push_back("outer done");
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParent)
{
    m_host.StartCoroutine(Outer(m_log));
    EXPECT_EQ(m_log, (Log{"outer start", "inner start"}));

    // The first step resumes the inner routine at the end of the frame. The second resumes it from
    // NextFrame, finishes it, and carries straight on into the parent, adding three entries in one
    // step.
    Step();
    EXPECT_EQ(m_log, (Log{"outer start", "inner start", "inner end of frame"}));
    Step();
    EXPECT_EQ(m_log, (Log{"outer start", "inner start", "inner end of frame", "inner done", "outer after inner",
                          "outer done"}));
}

TEST_F(RoutineTest, StoppingTheParentDestroysTheNestedFramesToo)
{
    int destroyed = 0;
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine frame, while captures would stay in the lambda object.
    auto parent = [](int* i_pDestroyed, Log& io_log) -> engine::Routine
    {
        FrameGuard guard(i_pDestroyed);
        co_await Guarded(i_pDestroyed, io_log);
    };
    const engine::RoutineHandle handle = m_host.StartCoroutine(parent(&destroyed, m_log));

    m_host.StopCoroutine(handle);

    // One count comes from the parent's guard and one from the guard of the routine it was
    // awaiting. Both are there right after the stop, before a frame has passed.
    EXPECT_EQ(destroyed, 2);
    StepFrames(2);
    EXPECT_TRUE(m_log.empty());
}

engine::Routine Starter(Host& i_host, Log& io_log)
{
    io_log.push_back("starter");
    // The child runs to its first wait within this call, so "step 0" is logged before "started
    // child". The parent isn't suspended until it awaits the handle.
    const engine::RoutineHandle child = i_host.StartCoroutine(Steps(io_log, 2));
    io_log.push_back("started child");
    co_await child;
    io_log.push_back("child finished");
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsOnItsOwnAndCanBeAwaited)
{
    m_host.StartCoroutine(Starter(m_host, m_log));
    EXPECT_EQ(m_log, (Log{"starter", "step 0 @0", "started child"}));

    StepFrames(3);
    EXPECT_EQ(m_log, (Log{"starter", "step 0 @0", "started child", "step 1 @1", "done", "child finished"}));
}

TEST_F(RoutineTest, WaitsOnAnAsyncSceneLoad)
{
    engine::SceneManager::RegisterScene("Next", [](engine::Scene) { engine::GameObject::Create("in next"); });
    // Keeps the host across the scene change, since a routine ends when its component is
    // destroyed.
    engine::DontDestroyOnLoad(m_host.gameObject());
    auto loader = [](Log& io_log) -> engine::Routine
    {
        co_await engine::NextFrame(); // ask from inside a frame
        engine::AsyncOperation operation = engine::SceneManager::LoadSceneAsync("Next");
        // Polling once per frame logs the progress as a whole percentage, 0 and then 50, before
        // the load reports that it is done.
        while (!operation.isDone())
        {
            io_log.push_back("progress " + std::to_string(static_cast<int>(operation.progress() * 100)));
            co_await engine::NextFrame();
        }
        io_log.push_back("loaded " + engine::SceneManager::GetActiveScene().name());
    };
    m_host.StartCoroutine(loader(m_log));

    StepFrames(4);

    EXPECT_EQ(m_log, (Log{"progress 0", "progress 50", "loaded Next"}));
}

} // namespace

namespace
{

engine::Routine WaitsOnAPredicateThatStopsIt(Host& i_host, engine::RoutineHandle& io_self, Log& io_log)
{
    co_await engine::WaitUntil(
        [&i_host, &io_self, &io_log]
        {
            // The handle is null during the first check because the assignment in the test hasn't
            // happened yet. The next check sees the real handle and stops the routine; returning
            // true afterwards must not resume the body.
            if (io_self.IsNull())
            {
                return false; // the first check, inside the start call
            }
            i_host.StopCoroutine(io_self);
            io_log.push_back("checked");
            return true;
        });
    io_log.push_back("never");
}

TEST_F(RoutineTest, APredicateMayStopItsOwnRoutine)
{
    engine::RoutineHandle self;
    int calls = 0;
    // The lambda object dies at the end of this statement while the coroutine lives on, so the
    // counter is passed as a pointer parameter and not captured. The predicate is false at count 1
    // and true at count 2.
    self = m_host.StartCoroutine([](int* i_pCalls) -> engine::Routine
                                 { co_await engine::WaitUntil([i_pCalls] { return ++*i_pCalls > 1; }); }(&calls));
    EXPECT_EQ(calls, 1); // checked once at the wait itself

    engine::RoutineHandle other;
    other = m_host.StartCoroutine(WaitsOnAPredicateThatStopsIt(m_host, other, m_log));
    Step();
    Step();

    EXPECT_EQ(m_log, (Log{"checked"}));
    EXPECT_FALSE(other.IsRunning());
    EXPECT_FALSE(self.IsRunning());
}

} // namespace
