/*
 * Checks when the engine calls component hooks by running short scripts on a HeadlessRunner and
 * comparing the outcome with fixed expectations. In the table-driven part, recording components
 * and the scripts append to one shared log, so the order between engine calls and script steps is
 * compared as a plain list of strings. The later tests count updates instead, to show that
 * overridden hooks are reached wherever they are declared and that destroyed components leave the
 * passes without disturbing the rest. The runner has to exist before a script creates objects, and
 * the log has to outlive it.
 */
#include "engine/object/Engine.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// Writes every life-cycle call to a shared ordered log as "<id>:<hook>".
class Recorder : public engine::Component
{
    ENGINE_COMPONENT(Recorder, "Test.Recorder")

public:
    // The log is held by plain pointer and written to until OnDestroy, so it must outlive the
    // component.
    Recorder(Log* i_pLog, std::string i_id) : m_pLog(i_pLog), m_sId(std::move(i_id)) {}

    // Runs after "Update" has been logged, so whatever the callback logs or triggers appears
    // behind that entry.
    std::function<void(Recorder&)> m_onUpdate;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override
    {
        Write("Update");
        if (m_onUpdate)
        {
            m_onUpdate(*this);
        }
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnApplicationPause(bool i_bPaused) override { Write(i_bPaused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Write("Quit"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* i_hook) { m_pLog->push_back(m_sId + ":" + i_hook); }

    Log* m_pLog;
    std::string m_sId;
};

// One script with the exact log it must leave. The name doubles as the test's name suffix, so it
// has to be unique and made of letters, digits and underscores.
struct LifecycleCase
{
    const char* m_name;
    std::function<void(engine::backend::HeadlessRunner&, Log&)> m_run;
    Log m_expected;
};

// Puts a divider where the script stands, not where the engine ends a frame; it shows which
// entries came from the call before it and which from the call after.
void MarkFrame(Log& io_log)
{
    io_log.push_back("--");
}

const LifecycleCase kLifecycleCases[] = {
    {"AddedToActiveObjectAwakesAtOnceAndStartsNextFrame",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         engine::GameObject::Create("a").AddComponent<Recorder>(&log, "a");
         MarkFrame(log);
         runner.Step();
         MarkFrame(log);
         // The second step logs no Start: that hook runs once, ahead of the component's first
         // Update.
         runner.Step();
     },
     {"a:Awake", "a:OnEnable", "--", "a:Start", "a:Update", "a:LateUpdate", "--", "a:Update", "a:LateUpdate"}},

    {"SceneLoadAwakesAllAfterTheBuilderThenStartsAllBeforeAnyUpdate",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         engine::SceneManager::RegisterScene("S",
                                             [&log](engine::Scene)
                                             {
                                                 engine::GameObject::Create("a").AddComponent<Recorder>(&log, "a");
                                                 // Logged before "a:Awake" although the component has
                                                 // already been added: while a scene is being built
                                                 // Awake is held back, unlike in the case above,
                                                 // where it runs inside AddComponent.
                                                 log.push_back("built a");
                                                 engine::GameObject::Create("b").AddComponent<Recorder>(&log, "b");
                                             });
         // Subscribed before OpenScene because the scene loads within that call; "loaded S" lands
         // after the last OnEnable and before the divider.
         auto loaded = engine::SceneManager::sceneLoaded().Subscribe(
             [&log](engine::Scene i_scene, engine::LoadSceneMode) { log.push_back("loaded " + i_scene.name()); });
         runner.OpenScene("S");
         MarkFrame(log);
         runner.Step();
     },
     {"built a", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "loaded S", "--", "a:Start", "b:Start", "a:Update",
      "b:Update", "a:LateUpdate", "b:LateUpdate"}},

    {"InactiveAtLoadAwakesAtFirstActivation",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         engine::SceneManager::RegisterScene("S",
                                             [&log](engine::Scene)
                                             {
                                                 auto& holder = engine::GameObject::Create("b");
                                                 holder.AddComponent<Recorder>(&log, "b");
                                                 // Switched off before the builder returns, so the
                                                 // held-back Awake does not run at load and both
                                                 // dividers come first in the log.
                                                 holder.SetActive(false);
                                             });
         runner.OpenScene("S");
         MarkFrame(log);
         runner.Step();
         MarkFrame(log);
         // The builder's reference is gone by now, so the object is searched for by name in the
         // engine's list.
         engine::GameObject* b = nullptr;
         for (const auto& object : runner.engine().gameObjects())
         {
             b = object->name() == "b" ? object.get() : b;
         }
         // Awake and OnEnable run inside this call, ahead of the next divider; Start waits for the
         // step after it.
         b->SetActive(true);
         MarkFrame(log);
         runner.Step();
         b->SetActive(false);
     },
     {"--", "--", "b:Awake", "b:OnEnable", "--", "b:Start", "b:Update", "b:LateUpdate", "b:OnDisable"}},

    {"DeactivatedParentStopsTheUpdatesOfComponentsBelowUntilReactivated",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         auto& parent = engine::GameObject::Create("p");
         auto& child = engine::GameObject::Create("c", &parent);
         child.AddComponent<Recorder>(&log, "c");
         runner.Step();
         // The child gets OnDisable within this call, although only its parent was switched off.
         parent.SetActive(false);
         // Added below an inactive parent, so it stays silent: neither Awake nor OnEnable is
         // logged until the parent returns.
         child.AddComponent<Recorder>(&log, "late");
         MarkFrame(log);
         runner.Step();
         MarkFrame(log);
         // The two components differ here: "c" has been awake before and gets OnEnable alone,
         // while "late" gets Awake first. In the following step just "late" receives Start.
         parent.SetActive(true);
         runner.Step();
     },
     {"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate", "c:OnDisable", "--", "--", "c:OnEnable",
      "late:Awake", "late:OnEnable", "late:Start", "c:Update", "late:Update", "c:LateUpdate", "late:LateUpdate"}},

    {"DisabledComponentAwakesButStartsOnlyOnceEnabled",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         auto& holder = engine::GameObject::Create("a");
         engine::GameObject::Create("x"); // the object stays active, only the component is off
         auto& recorder = holder.AddComponent<Recorder>(&log, "a");
         // Comes after Awake and OnEnable but before any frame, so Start is still owed; the next
         // step logs nothing, and Start runs in the first step after enabling.
         recorder.SetEnabled(false);
         MarkFrame(log);
         runner.Step();
         recorder.SetEnabled(true);
         MarkFrame(log);
         runner.Step();
     },
     {"a:Awake", "a:OnEnable", "a:OnDisable", "--", "a:OnEnable", "--", "a:Start", "a:Update", "a:LateUpdate"}},

    {"ComponentAddedDuringUpdateAwakesAtOnceAndUpdatesNextFrame",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         auto& a = engine::GameObject::Create("a").AddComponent<Recorder>(&log, "a");
         a.m_onUpdate = [&log](Recorder& self)
         {
             self.m_onUpdate = nullptr;
             self.gameObject().AddComponent<Recorder>(&log, "late");
         };
         MarkFrame(log);
         // "late" awakes in the middle of a's Update, yet this frame gives it no Start, Update or
         // LateUpdate; all three follow in the next step.
         runner.Step();
         MarkFrame(log);
         runner.Step();
     },
     {"a:Awake", "a:OnEnable", "--", "a:Start", "a:Update", "late:Awake", "late:OnEnable", "a:LateUpdate", "--",
      "late:Start", "a:Update", "late:Update", "a:LateUpdate", "late:LateUpdate"}},

    {"DestroyDuringUpdateSkipsLaterCallsAndFlushesAtTheEndOfTheFrame",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         auto& a = engine::GameObject::Create("a").AddComponent<Recorder>(&log, "a");
         auto& b = engine::GameObject::Create("b").AddComponent<Recorder>(&log, "b");
         runner.Step();
         // Drops the awake and first-frame entries, so the expected list begins with the frame
         // under test.
         log.clear();
         const engine::ObjectRef<engine::GameObject> target(b.gameObject());
         a.m_onUpdate = [target, &log](Recorder&)
         {
             engine::Destroy(target);
             // Destroy only marks the object: the reference still tests true here, while b already
             // misses its Update and LateUpdate in this frame. OnDisable and OnDestroy follow
             // a:LateUpdate, after which the same reference tests false.
             log.push_back(target ? "b alive" : "b null");
         };
         runner.Step();
         a.m_onUpdate = nullptr;
         log.push_back(target ? "b alive" : "b null");
     },
     {"a:Update", "b alive", "a:LateUpdate", "b:OnDisable", "b:OnDestroy", "b null"}},

    {"PauseAndQuitGoInReverseCreationOrderResumeInCreationOrder",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         engine::GameObject::Create("a").AddComponent<Recorder>(&log, "a");
         engine::GameObject::Create("b").AddComponent<Recorder>(&log, "b");
         runner.Step();
         log.clear();
         runner.Pause();
         runner.Resume(5.0);
         runner.Quit();
         // No divider stands between Quit and this step, so the case fixes the order of the hooks
         // but not which call runs the teardown. OnDisable and OnDestroy go in creation order,
         // unlike Quit, and no Update follows.
         runner.Step();
     },
     {"b:Pause", "a:Pause", "a:Resume", "b:Resume", "b:Quit", "a:Quit", "a:OnDisable", "b:OnDisable", "a:OnDestroy",
      "b:OnDestroy"}},

    {"SingleLoadDestroysTheOldSceneButKeepsDontDestroyOnLoadObjects",
     [](engine::backend::HeadlessRunner& runner, Log& log)
     {
         engine::SceneManager::RegisterScene("One",
                                             [&log](engine::Scene)
                                             {
                                                 engine::GameObject::Create("one").AddComponent<Recorder>(&log, "one");
                                                 auto& kept = engine::GameObject::Create("kept");
                                                 kept.AddComponent<Recorder>(&log, "kept");
                                                 // Called inside the builder, so the object is
                                                 // already marked when the next scene replaces this
                                                 // one.
                                                 engine::DontDestroyOnLoad(kept);
                                             });
         engine::SceneManager::RegisterScene(
             "Two", [&log](engine::Scene) { engine::GameObject::Create("two").AddComponent<Recorder>(&log, "two"); });
         runner.OpenScene("One");
         runner.Step();
         log.clear();
         // Only queues the load: "asked" comes first, then the old scene gets a whole frame, and
         // the swap happens at that frame's end. In the next frame "kept" updates before "two"
         // because it is older, and it does not awake again.
         engine::SceneManager::LoadScene("Two");
         log.push_back("asked");
         runner.Step();
         MarkFrame(log);
         runner.Step();
     },
     {"asked", "one:Update", "kept:Update", "one:LateUpdate", "kept:LateUpdate", "one:OnDisable", "one:OnDestroy",
      "two:Awake", "two:OnEnable", "--", "two:Start", "kept:Update", "two:Update", "kept:LateUpdate",
      "two:LateUpdate"}},
};

// GoogleTest finds this overload by argument-dependent look-up and prints the case name instead of
// a dump of the struct's bytes.
void PrintTo(const LifecycleCase& i_case, std::ostream* o_stream)
{
    *o_stream << i_case.m_name;
}

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase>
{
};

TEST_P(LifecycleOrder, MatchesTheEngineOrder)
{
    Log log; // outlives the engine, whose teardown still logs
    engine::backend::HeadlessRunner runner;
    GetParam().m_run(runner, log);
    // Compared while the runner is still alive, so the entries its teardown adds do not count.
    EXPECT_EQ(log, GetParam().m_expected);
}

// Each table row becomes its own test, named after the row, so a single case can be run by filter.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kLifecycleCases),
                         [](const ::testing::TestParamInfo<LifecycleCase>& i_info) { return i_info.param.m_name; });

// The frame passes call only the hooks a class overrides; overrides inherited from a base, or private ones,
// count as well.
class CountsUpdates : public engine::Component
{
    ENGINE_COMPONENT(CountsUpdates, "Test.CountsUpdates")

public:
    int m_iUpdates = 0;

protected:
    void Update() override { ++m_iUpdates; }
};

// Declares no Update itself; a check that looked just at the class's own members would leave it
// out of the pass.
class InheritsUpdate final : public CountsUpdates
{
    ENGINE_COMPONENT(InheritsUpdate, "Test.InheritsUpdate")
};

class PrivateLateUpdate final : public engine::Component
{
    ENGINE_COMPONENT(PrivateLateUpdate, "Test.PrivateLateUpdate")

public:
    int m_iLateUpdates = 0;

private:
    void LateUpdate() override { ++m_iLateUpdates; }
};

TEST(EngineFramePasses, CallEveryOverriddenHookWhereverItIsDeclared)
{
    engine::backend::HeadlessRunner runner;
    auto& object = engine::GameObject::Create("o");
    auto& own = object.AddComponent<CountsUpdates>();
    auto& inherited = object.AddComponent<InheritsUpdate>();
    auto& late = object.AddComponent<PrivateLateUpdate>();
    // Start takes no frame of its own, so three steps give three updates from the very first one.
    runner.StepFrames(3);
    EXPECT_EQ(own.m_iUpdates, 3);
    EXPECT_EQ(inherited.m_iUpdates, 3);
    EXPECT_EQ(late.m_iLateUpdates, 3);
}

// Destroying some of many components drops exactly those from the frame passes and the look-ups by type, whether
// a few die at once or most of them.
class DestroyFromAPass : public ::testing::TestWithParam<int>
{
};

TEST_P(DestroyFromAPass, LeavesTheOthersUpdatingAndFindable)
{
    // The step between destroyed components: 1 removes all 120, 2 removes 60, 4 removes 30, and 60
    // removes those at index 0 and 60.
    const int destroyedEvery = GetParam();
    constexpr int kComponents = 120;
    engine::backend::HeadlessRunner runner;
    std::vector<CountsUpdates*> all;
    for (int i = 0; i < kComponents; ++i)
    {
        all.push_back(&engine::GameObject::Create("o").AddComponent<CountsUpdates>());
    }
    // Gives each component its first update and lets the look-up below run on the full set before
    // anything is destroyed.
    runner.Step();
    ASSERT_EQ(engine::FindObjectsOfType<CountsUpdates>().size(), static_cast<std::size_t>(kComponents));

    std::vector<CountsUpdates*> kept;
    for (int i = 0; i < kComponents; ++i)
    {
        if (i % destroyedEvery == 0)
        {
            engine::Destroy(all[static_cast<std::size_t>(i)]);
        }
        else
        {
            kept.push_back(all[static_cast<std::size_t>(i)]);
        }
    }
    // The removal takes effect by the end of the first of these frames; with the step above, the
    // survivors reach 1 + 2 = 3 updates.
    runner.StepFrames(2);

    // Compares pointers in creation order, so survivors that were lost, doubled or reordered fail.
    // With a step of 1 both lists are empty.
    EXPECT_EQ(engine::FindObjectsOfType<CountsUpdates>(), kept);
    for (const CountsUpdates* component : kept)
    {
        EXPECT_EQ(component->m_iUpdates, 3);
    }
    // The game objects themselves stay, since just their components were destroyed, so the count
    // must fall to the survivors alone.
    EXPECT_EQ(runner.engine().componentCount(), kept.size());
}

// Every component (one of 120 components), every second, every fourth (30), every 60th (2).
INSTANTIATE_TEST_SUITE_P(Engine, DestroyFromAPass, ::testing::Values(1, 2, 4, 60));

} // namespace
