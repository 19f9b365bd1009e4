// Every call-out of the engine that throws is logged once and the game goes on: the frame finishes and the
// next frames run.

#include "engine/backend/HeadlessRunner.h"
#include "engine/event/Event.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "support/ConsoleCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// The text of this exception begins the expected log line of the cases that throw through here.
[[noreturn]] void Boom()
{
    throw std::runtime_error("boom");
}

// Runs the given actions from its hooks; the hook that throws is the case under test.
class Faulty : public engine::Component
{
    ENGINE_COMPONENT(Faulty, "Test.Faulty")

public:
    // An empty action is skipped by its hook, so a case sets only the ones it needs.
    std::function<void(Faulty&)> m_onStart;
    std::function<void(Faulty&)> m_onUpdate;
    std::function<void()> m_onDestroy;

protected:
    void Start() override { Run(m_onStart); }
    void Update() override { Run(m_onUpdate); }
    void OnDestroy() override
    {
        if (m_onDestroy)
        {
            m_onDestroy();
        }
    }

private:
    void Run(const std::function<void(Faulty&)>& i_action)
    {
        if (i_action)
        {
            i_action(*this);
        }
    }
};

// The witness that later frames run: counts its Updates.
class Ticker : public engine::Component
{
    ENGINE_COMPONENT(Ticker, "Test.Ticker")

public:
    int m_updates = 0;

protected:
    void Update() override { ++m_updates; }
};

// What a case may arm its thrower with; lives for the whole test.
struct Stage
{
    Stage(engine::backend::HeadlessRunner& i_runner, Faulty& i_faulty) : m_runner(i_runner), m_faulty(i_faulty) {}

    engine::backend::HeadlessRunner& m_runner;
    Faulty& m_faulty;
    Log m_log;
    engine::Event<> m_event;
    // Keeps the handlers subscribed until the test ends. Declared after m_event, so the
    // subscriptions are released before the event they may belong to.
    std::vector<engine::Subscription> m_subscriptions;
    // Initialised from m_faulty, so it must stay declared after it. The OnDestroy case uses it to
    // see whether the component still resolves at that moment.
    engine::ObjectRef<Faulty> m_faultyRef{m_faulty};
};

// Throws only after it has been resumed, so the exception comes up in the frame loop and not in
// the code that started the routine. The last entry would appear in the log only if the body ran
// on past the throw.
engine::Routine ThrowsAfterAFrame(Log& io_log)
{
    io_log.push_back("ran");
    co_await engine::NextFrame();
    io_log.push_back("resumed");
    Boom();
    io_log.push_back("never");
}

engine::Routine WaitsOnAThrowingPredicate(Log& io_log)
{
    // Lives in the coroutine's frame, so the predicate's reference to it stays valid while the
    // routine is suspended.
    int checks = 0;
    co_await engine::WaitUntil(
        [&checks]
        {
            if (++checks > 1)
            {
                Boom(); // the first check, at the wait itself, passes; the frame loop's throws
            }
            return false;
        });
    io_log.push_back("never");
}

// Destroy only marks the host, so the body runs on and throws while its own host is waiting to be
// destroyed. The log is held by reference and must outlive the routine, which is why it belongs to
// Stage.
engine::Routine DestroysItsHostThenThrows(engine::GameObject& i_host, Log& io_log)
{
    co_await engine::NextFrame();
    engine::Destroy(i_host);
    io_log.push_back("destroyed host");
    Boom();
}

// One row of the table: m_arm sets up the fault before the first frame, m_logLine is the single
// exception line expected, and m_expected is what m_log must hold, in order, after the last frame.
struct ThrowCase
{
    const char* m_name;
    std::function<void(Stage&)> m_arm;
    const char* m_logLine;
    Log m_expected;
};

const ThrowCase kThrowCases[] = {
    {"UpdateHookThrowsOnceAndKeepsUpdating",
     [](Stage& io_stage)
     {
         // The flag lives in the closure, hence mutable. The exchange yields true on the first
         // call and false afterwards, so only frame 1 throws; logging before the throw makes that
         // frame show up as well.
         io_stage.m_faulty.m_onUpdate = [&io_stage, first = true](Faulty&) mutable
         {
             io_stage.m_log.push_back("update @" + std::to_string(engine::Time::frameCount()));
             if (std::exchange(first, false))
             {
                 Boom();
             }
         };
     },
     "boom (in Faulty.Update)",
     {"update @1", "update @2", "update @3"}},

    {"StartHookThrowsAndUpdatesFollow",
     [](Stage& io_stage)
     {
         // Three updates are expected in three frames, so the Update of the frame whose Start
         // threw must still run.
         io_stage.m_faulty.m_onStart = [](Faulty&) { Boom(); };
         io_stage.m_faulty.m_onUpdate = [&io_stage](Faulty&) { io_stage.m_log.push_back("update"); };
     },
     "boom (in Faulty.Start)",
     {"update", "update", "update"}},

    {"OnDestroyThrowsWhileItsObjectIsDestroyed",
     [](Stage& io_stage)
     {
         // The destroy asked for in frame 1 is carried out in that same frame, so there is one
         // OnDestroy and no second Update.
         io_stage.m_faulty.m_onUpdate = [](Faulty& i_self) { engine::Destroy(i_self.gameObject()); };
         io_stage.m_faulty.m_onDestroy = [&io_stage]
         {
             // The reference must still resolve inside OnDestroy; it may read null only once the
             // hook is over.
             io_stage.m_log.push_back(io_stage.m_faultyRef ? "destroying" : "gone too early");
             Boom();
         };
     },
     "boom (in Faulty.OnDestroy)",
     {"destroying"}},

    {"RoutineBodyThrowsAndNeverResumes",
     [](Stage& io_stage) { io_stage.m_faulty.StartCoroutine(ThrowsAfterAFrame(io_stage.m_log)); },
     "boom (in routine)",
     {"ran", "resumed"}},

    {"RoutineThatDestroyedItsHostThrows",
     [](Stage& io_stage)
     { io_stage.m_faulty.StartCoroutine(DestroysItsHostThenThrows(io_stage.m_faulty.gameObject(), io_stage.m_log)); },
     "boom (in routine)",
     {"destroyed host"}},

    {"WaitPredicateThrowsAndEndsItsRoutine",
     [](Stage& io_stage) { io_stage.m_faulty.StartCoroutine(WaitsOnAThrowingPredicate(io_stage.m_log)); },
     "boom (in routine wait predicate)",
     {}},

    {"PostedActionThrowsANonException",
     [](Stage& io_stage)
     {
         engine::MainThreadQueue& queue = io_stage.m_runner.engine().mainThreadQueue();
         // An int does not derive from std::exception and carries no message, so the log line
         // falls back to a fixed text. The action posted behind it must still run.
         queue.Post([] { throw 7; });
         queue.Post([&io_stage] { io_stage.m_log.push_back("next action"); });
     },
     "unknown exception (in posted action)",
     {"next action"}},

    {"SceneLoadedHandlerThrowsAndTheOthersStillHear",
     [](Stage& io_stage)
     {
         engine::SceneManager::RegisterScene("Extra", [](engine::Scene) { engine::GameObject::Create("extra"); });
         // The throwing handler subscribes first, so the entry of the second one shows that the
         // rest are still called after a throw.
         io_stage.m_subscriptions.push_back(
             engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene, engine::LoadSceneMode) { Boom(); }));
         io_stage.m_subscriptions.push_back(
             engine::SceneManager::sceneLoaded().Subscribe([&io_stage](engine::Scene i_scene, engine::LoadSceneMode)
                                                           { io_stage.m_log.push_back("loaded " + i_scene.name()); }));
         engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
     },
     "boom (in scene-loaded handler)",
     {"loaded Extra"}},

    {"EventHandlerThrowsAndNeitherTheOthersNorTheRaiserNotice",
     [](Stage& io_stage)
     {
         io_stage.m_subscriptions.push_back(io_stage.m_event.Subscribe([] { Boom(); }));
         io_stage.m_subscriptions.push_back(
             io_stage.m_event.Subscribe([&io_stage] { io_stage.m_log.push_back("heard"); }));
         io_stage.m_faulty.m_onUpdate = [&io_stage](Faulty&)
         {
             // Raises in frame 1 only; raising in every frame would log the exception three times
             // and break the check for a single line.
             if (engine::Time::frameCount() == 1)
             {
                 io_stage.m_event.Raise();
                 io_stage.m_log.push_back("raised");
             }
         };
     },
     "boom (in event handler)",
     {"heard", "raised"}},
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of its
// raw bytes.
void PrintTo(const ThrowCase& i_case, std::ostream* o_stream)
{
    *o_stream << i_case.m_name;
}

class ThrowingCallOut : public ::testing::TestWithParam<ThrowCase>
{
};

TEST_P(ThrowingCallOut, IsLoggedOnceAndTheNextFramesRun)
{
    constexpr int kFrames = 3;
    test::ConsoleCapture console(true);
    engine::backend::HeadlessRunner runner;
    // The ticker sits on an object of its own, so the cases that destroy the faulty object leave
    // it running.
    const engine::ObjectRef<Ticker> ticker(engine::GameObject::Create("ticker").AddComponent<Ticker>());
    // Declared after the runner, so the stage with its event and subscriptions is gone before the
    // engine ends.
    Stage stage(runner, engine::GameObject::Create("faulty").AddComponent<Faulty>());
    GetParam().m_arm(stage);

    runner.StepFrames(kFrames);

    // Comparing the whole list fails on a missing line, a wrong one or a second report of the same
    // throw.
    EXPECT_EQ(console.Lines(engine::ELogType::Exception), (std::vector<std::string>{GetParam().m_logLine}));
    EXPECT_EQ(console.Count(engine::ELogType::Error), 0u); // no Step refused as re-entrant
    EXPECT_EQ(engine::Time::frameCount(), kFrames);
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->m_updates, kFrames);
    // An exception that escaped in the middle of a frame could leave the engine in another phase;
    // Idle shows that the last frame was completed.
    EXPECT_EQ(runner.engine().phase(), engine::Engine::EPhase::Idle);
    EXPECT_EQ(engine::Engine::Current(), &runner.engine());
    EXPECT_EQ(runner.engine().routines().Count(), 0u); // a routine that threw is over
    EXPECT_EQ(stage.m_log, GetParam().m_expected);
}

// The case name becomes part of the test name, so names in the table must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, ThrowingCallOut, ::testing::ValuesIn(kThrowCases),
                         [](const ::testing::TestParamInfo<ThrowCase>& i_info) { return i_info.param.m_name; });

} // namespace
