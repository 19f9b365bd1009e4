/*
 * Runs the frame, delivers life-cycle hooks to components, destroys objects, and opens and closes
 * scenes. Requests made during a frame are mostly just recorded: MarkDestroy fills m_destroyQueue
 * and LoadScene fills m_sceneOperations, and the last phases of Step carry them out through
 * DestroyNow and BuildScene. Flags on each component (awoken, enable delivered, started, dying,
 * dead) are shared by these paths and keep a hook from being delivered twice. The component lists
 * hold plain pointers to what m_objects owns through its objects, so DestroyNow sweeps the lists
 * before it frees anything, while the destroy queues and the load scope keep handles and resolve
 * them on use.
 */
#include "engine/object/Engine.h"

#include "engine/io/Prefs.h"
#include "engine/log/GuardedCall.h"
#include "engine/object/Component.h"
#include "engine/object/DeadComponents.h"
#include "engine/object/GameObject.h"
#include "engine/object/Private/Log.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace engine
{

// The engine that Require returns. Step, Pause, Quit, LoadSceneNow and the destructor put
// themselves here while they work and then put the former value back, so several engines can take
// turns.
Engine* Engine::s_pCurrent = nullptr;

namespace
{

constexpr int kInitialSceneHandle = 1;
// Outside the run of handles given to opened scenes. FindScene answers this value from
// m_dontDestroyScene, and the unload paths refuse it.
constexpr int kDontDestroySceneHandle = -1;
// Bounds the rounds in which hooks destroy or create more. If 20 objects each destroy the next one
// in OnDestroy, one FlushDestroys removes 16 and the other 4 stay reachable through the queue for
// the next flush. Without the bound, a hook that keeps making work would hang the frame.
constexpr int kMaxDestroyRounds = 16;

// Pre-order walk of a hierarchy.
void CollectSubtree(GameObject& i_root, std::vector<GameObject*>& o_objects)
{
    // Parents come before their children, and DestroyNow collects components in this order, so a
    // parent's hooks run before those of its children.
    o_objects.push_back(&i_root);
    for (std::size_t i = 0; i < i_root.childCount(); ++i)
    {
        CollectSubtree(*i_root.GetChild(i), o_objects);
    }
}

// A life-cycle hook through the guarded call; the "Type.Hook" name is built only when it throws.
template <class Call>
void GuardHook(const Component& i_component, const char* i_hook, Call&& i_call)
{
    GuardedCall(
        [&]
        {
            std::string name(i_component.TypeName());
            name += '.';
            name += i_hook;
            return name;
        },
        std::forward<Call>(i_call));
}

// Makes an engine current for one frame; on every way out, even an exception, the frame's phase is back to
// idle and the previous engine current again, so the next Step runs.
class FrameScope
{
public:
    // The former engine is read in the initialiser, before the body replaces it. The phase is held
    // by reference because Step keeps changing it while the scope lives.
    FrameScope(Engine& i_engine, Engine::EPhase& io_phase) : m_phase(io_phase), m_pPrevious(Engine::Current())
    {
        Engine::SetCurrent(&i_engine);
    }
    // A copy would reset the phase and the current engine a second time, at the wrong moment.
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    ~FrameScope()
    {
        m_phase = Engine::EPhase::Idle;
        Engine::SetCurrent(m_pPrevious);
    }

private:
    Engine::EPhase& m_phase;
    Engine* m_pPrevious;
};

} // namespace

// Ends the process instead of returning null, so callers can use the reference without a test.
Engine& Engine::Require()
{
    if (s_pCurrent == nullptr)
    {
        std::cerr << "engine: no current Engine (create a backend first)" << std::endl;
        std::abort();
    }
    return *s_pCurrent;
}

Engine::Engine(EngineSettings i_settings)
    : m_deviceClock(i_settings.m_deviceClock ? std::move(i_settings.m_deviceClock)
                                             : std::make_shared<SystemDeviceClock>()),
      m_random(i_settings.m_randomSeed), m_routines(m_clock)
{
    // This record is kept apart from m_openScenes. A single load therefore does not close it,
    // GetSceneAt does not reach it, and it does not count as a loaded scene when an unload checks
    // that another one remains.
    m_dontDestroyScene.m_iHandle = kDontDestroySceneHandle;
    m_dontDestroyScene.m_sName = "DontDestroyOnLoad";
    m_dontDestroyScene.m_bLoaded = true;

    // The engine always has an open scene; the first single load replaces it.
    auto initial = std::make_unique<SceneRecord>();
    initial->m_iHandle = m_iNextSceneHandle++;
    initial->m_sName = "Untitled";
    initial->m_bLoaded = true;
    m_iActiveScene = initial->m_iHandle;
    m_openScenes.push_back(std::move(initial));
    static_assert(kInitialSceneHandle == 1);
}

Engine::~Engine()
{
    // The hooks run by the destruction below may call Require, so this engine has to be current
    // until it is done.
    Engine* previous = s_pCurrent;
    SetCurrent(this);
    m_bTearingDown = true;
    m_routines.StopAll();
    DestroyEverything();
    // OnDisable and OnDestroy can start routines, so a second stop is needed after the objects are
    // gone.
    m_routines.StopAll();
    // If this engine was itself the current one, null goes back instead of a pointer to a
    // destroyed engine.
    SetCurrent(previous == this ? nullptr : previous);
}

void Engine::SetDeviceClock(std::shared_ptr<IDeviceClock> i_clock)
{
    // Null brings back the system clock, so m_deviceClock always has something to point to.
    m_deviceClock = i_clock ? std::move(i_clock) : std::make_shared<SystemDeviceClock>();
}

// ---------------------------------------------------------------------------------------------------------------
// The frame. This is the one place that fixes the order of calls within a frame (see engine/README.md).
// Every pass iterates a snapshot: work added during a pass (new components, routines, scene loads) starts in a
// later pass or frame; destruction waits until the very end.
// ---------------------------------------------------------------------------------------------------------------
void Engine::Step(double i_dRealDelta)
{
    if (m_bQuit)
    {
        return;
    }
    // A hook that calls Step would start a second frame over lists the first is still walking; the
    // phase is anything but Idle from the queue drain to the end of the frame.
    if (m_ePhase != EPhase::Idle)
    {
        detail::LogError("Engine::Step called from inside a frame; ignored.");
        return;
    }
    const FrameScope frame(*this, m_ePhase);

    // 1. Clock: frameCount + 1; scaled, capped delta; unscaled and real time.
    m_clock.BeginFrame(i_dRealDelta);

    // 2. Work posted by other threads since the last frame.
    m_ePhase = EPhase::MainThreadQueue;
    m_mainThreadQueue.Drain();

    // 3. Delayed destroys whose game time has come (destroyed at this frame's end).
    m_ePhase = EPhase::TimedDestroys;
    if (!m_timedDestroys.empty())
    {
        // Due entries are taken out of m_timedDestroys before any is marked. With a delay of 2
        // asked for at time 10, the entry is due at 12: the first frame whose time is 12 or more
        // marks the object here, StartPass then skips its components, and FlushDestroys removes it
        // at the end of that same frame.
        std::vector<TimedDestroy> due;
        std::erase_if(m_timedDestroys,
                      [&](const TimedDestroy& i_timed)
                      {
                          if (i_timed.m_dDue <= m_clock.time())
                          {
                              due.push_back(i_timed);
                              return true;
                          }
                          return false;
                      });
        for (const TimedDestroy& timed : due)
        {
            // The object may have been destroyed some other way during the delay; its handle then
            // resolves to null and the entry is dropped.
            if (Object* object = Object::Resolve(timed.m_handle))
            {
                MarkDestroy(*object);
            }
        }
    }

    // 4. Start for components enabled since the last Start pass.
    m_ePhase = EPhase::Start;
    StartPass();

    // 5. Update, in creation order.
    m_ePhase = EPhase::Update;
    UpdatePass();

    // 6. Routines waiting for the next frame, seconds, a predicate, an operation or another routine.
    m_ePhase = EPhase::Routines;
    m_routines.Tick(RoutineScheduler::EPhase::AfterUpdate);

    // 7. LateUpdate, in creation order.
    m_ePhase = EPhase::LateUpdate;
    LateUpdatePass();

    // 8. GUI passes (none headless).
    m_ePhase = EPhase::Gui;
    GuiPass();

    // 9. Routines waiting for the end of the frame.
    m_ePhase = EPhase::EndOfFrame;
    m_routines.Tick(RoutineScheduler::EPhase::EndOfFrame);

    // 10. Scene loads and unloads that are due.
    m_ePhase = EPhase::SceneOperations;
    // Runs before the flush below, so an object that a scene builder or an Awake destroys is gone
    // by the end of this frame and not a frame later.
    RunSceneOperations();

    // 11. Destruction of everything destroyed during the frame (OnDisable, OnDestroy, then gone).
    m_ePhase = EPhase::Destruction;
    FlushDestroys();

    // The touch injected for this frame moves on (an ended touch goes away).
    m_touchScreen.EndFrame();
    // Quit acts in the idle phase and otherwise just notes the request. The scope would reset the
    // phase too late for the call below.
    m_ePhase = EPhase::Idle;
    if (m_bQuitRequested)
    {
        Quit();
    }
}

// Works on a swapped-out list: a component that a Start creates is put in the now empty
// m_pendingStart and gets its own Start in the next frame. The swap also hands the old buffer
// back, so the two vectors reuse their memory from frame to frame.
void Engine::StartPass()
{
    if (m_pendingStart.empty())
    {
        return;
    }
    m_snapshot.clear();
    m_snapshot.swap(m_pendingStart);
    for (Component* component : m_snapshot)
    {
        // Cleared before the tests below, so that a component skipped here can be queued again by
        // QueueStart.
        component->m_bStartQueued = false;
        if (component->m_frame.m_bStarted || component->m_frame.m_bDestroyPending || !component->m_bEnableDelivered)
        {
            continue; // a component disabled before its Start is queued again by its next OnEnable
        }
        // Set before the call. If Start disables and enables its own component, QueueStart sees
        // the flag and does not queue a second Start.
        component->m_frame.m_bStarted = true;
        CallHook(*component, &Component::Start, "Start");
    }
    m_snapshot.clear();
}

// Components added during a pass wait for the next one, and none leaves a pass list before the frame's
// destruction phase, so an index up to the length at the start visits exactly the components present then (the
// list may grow, and move, under it).
template <class Call>
void Engine::RunFramePass(const std::vector<Component*>& i_pass, const char* i_hook, Call&& i_call)
{
    // The components are scattered on the heap: fetch the ones a few steps ahead, so that the flag tests below
    // find them in cache.
    constexpr std::size_t kAhead = 8;
    // Taken once, since a hook may append to the list. The element is read again by index in each
    // step because the append can also move the storage.
    const std::size_t count = i_pass.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Keeps the look-ahead inside the list: with 20 components, step 11 fetches number 19 and
        // the steps from 12 on fetch nothing. The fetch is just a hint and does not change what
        // runs.
        if (i + kAhead < count)
        {
            __builtin_prefetch(i_pass[i + kAhead]);
        }
        Component* component = i_pass[i];
        if (component->RunsFrameHooks())
        {
            GuardHook(*component, i_hook, [&] { i_call(*component); });
        }
    }
}

void Engine::UpdatePass()
{
    RunFramePass(m_updatePass, "Update", [](Component& i_component) { i_component.Update(); });
}

void Engine::LateUpdatePass()
{
    RunFramePass(m_lateUpdatePass, "LateUpdate", [](Component& i_component) { i_component.LateUpdate(); });
}

void Engine::GuiPass()
{
    // One pass calls OnGUI once on each component that takes part, so with two passes a component
    // draws twice in a frame, and with zero the loop does nothing.
    for (int pass = 0; pass < m_iGuiPasses; ++pass)
    {
        m_gui.BeginPass(pass, m_touchScreen);
        RunFramePass(m_guiPass, "OnGUI", [](Component& i_component) { i_component.OnGUI(); });
    }
}

// Takes the hook as a member pointer; a call through a pointer to a virtual member still reaches
// the override of the component's own class. It fits hooks without arguments, which is why
// CallPause has its own call.
void Engine::CallHook(Component& i_component, void (Component::*i_hook)(), const char* i_name)
{
    GuardHook(i_component, i_name, [&] { (i_component.*i_hook)(); });
}

void Engine::CallPause(Component& i_component, bool i_bPaused)
{
    GuardHook(i_component, "OnApplicationPause", [&] { i_component.OnApplicationPause(i_bPaused); });
}

// ---------------------------------------------------------------------------------------------------------------
// Application pause, resume and quit. Pause and quit go in reverse creation order: what was created later
// (game and scene components) saves and reports before the earlier root services it reports through shut
// down or upload. Resume goes in creation order: services wake before their users. Every awoken component of an
// active object hears them, enabled or not.
// ---------------------------------------------------------------------------------------------------------------
void Engine::Pause(bool i_bPaused)
{
    // Asking for the state the engine is already in does nothing, so the hooks hear changes alone.
    // After Quit there is nobody left to tell.
    if (m_bQuit || m_bPaused == i_bPaused)
    {
        return;
    }
    Engine* previous = s_pCurrent;
    SetCurrent(this);
    // Set before the hooks run, so a hook that asks for the same state again returns at once from
    // the test above.
    m_bPaused = i_bPaused;
    // The listeners are fixed before the first hook, by handle: a component created by a hook is
    // not told, and one that has gone by its turn resolves to null and is passed over.
    std::vector<ObjectHandle> targets;
    for (Component* component : m_components)
    {
        if (component->m_bAwoken && component->m_pGameObject->m_bActiveInHierarchy)
        {
            targets.push_back(component->Handle());
        }
    }
    if (i_bPaused)
    {
        std::reverse(targets.begin(), targets.end());
    }
    for (ObjectHandle handle : targets)
    {
        if (auto* component = static_cast<Component*>(Object::Resolve(handle)))
        {
            CallPause(*component, i_bPaused);
        }
    }
    SetCurrent(previous);
}

void Engine::AddRealTimeAway(double i_dSeconds)
{
    m_clock.AddRealTimeAway(i_dSeconds);
}

void Engine::Quit()
{
    if (m_bQuit)
    {
        return;
    }
    // Inside a frame, hooks and passes still hold pointers to components. The request is kept and
    // Step repeats the call once the phase is Idle.
    if (m_ePhase != EPhase::Idle)
    {
        m_bQuitRequested = true; // destroying objects under a running hook is not safe; quit after the frame
        return;
    }
    Engine* previous = s_pCurrent;
    SetCurrent(this);
    // Every OnApplicationQuit runs before anything is destroyed.
    std::vector<ObjectHandle> targets;
    for (Component* component : m_components)
    {
        if (component->m_bAwoken && component->m_pGameObject->m_bActiveInHierarchy)
        {
            targets.push_back(component->Handle());
        }
    }
    std::reverse(targets.begin(), targets.end());
    for (ObjectHandle handle : targets)
    {
        if (auto* component = static_cast<Component*>(Object::Resolve(handle)))
        {
            CallHook(*component, &Component::OnApplicationQuit, "OnApplicationQuit");
        }
    }
    // Set after the OnApplicationQuit hooks and before the destruction. From here on MarkDestroy
    // ignores requests, since DestroyEverything takes the objects anyway, and Step returns at
    // once.
    m_bQuit = true;
    // Comes after the OnApplicationQuit hooks so that preferences they change are part of this
    // save.
    Prefs::SaveIfChanged();
    m_routines.StopAll();
    DestroyEverything();
    m_routines.StopAll();
    SetCurrent(previous);
}

// ---------------------------------------------------------------------------------------------------------------
// Objects and components
// ---------------------------------------------------------------------------------------------------------------
GameObject& Engine::CreateGameObject(std::string i_name, GameObject* i_pParent)
{
    // The list owns the object through a pointer, so the reference returned here stays good when
    // the vector grows.
    m_objects.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(i_name))));
    GameObject& object = *m_objects.back();
    object.m_iCreationOrder = ++m_iObjectsCreated;
    // A child takes its scene and active state from its parent, even while another scene is being
    // built. A dead parent counts as none, and the new object becomes a root.
    if (i_pParent != nullptr && !i_pParent->m_bDead)
    {
        object.m_iScene = i_pParent->m_iScene;
        object.m_pParent = i_pParent;
        i_pParent->m_children.push_back(&object);
        object.m_bActiveInHierarchy = i_pParent->m_bActiveInHierarchy;
    }
    else
    {
        // Zero means that no scene is being built. While scene 3 is built with scene 1 active, a
        // new root goes to scene 3; after the build it would go to scene 1.
        object.m_iScene = m_iBuildingScene != 0 ? m_iBuildingScene : m_iActiveScene;
        AddRoot(object);
    }
    return object;
}

// Registers the component first and runs its hooks last, so Awake can already find it by type. It
// joins just the frame passes whose hook its class overrides, which spares the passes empty calls.
void Engine::OnComponentAdded(Component& i_component)
{
    m_components.push_back(&i_component);
    m_typeIndex.Add(i_component);
    const FrameHooks hooks = i_component.OverriddenFrameHooks();
    if (hooks.m_bUpdate)
    {
        m_updatePass.push_back(&i_component);
    }
    if (hooks.m_bLateUpdate)
    {
        m_lateUpdatePass.push_back(&i_component);
    }
    if (hooks.m_bGui)
    {
        m_guiPass.push_back(&i_component);
    }
    if (m_iLoadDepth > 0)
    {
        // Inside a load scope the hooks wait for EndLoadScope, so Awake sees the finished scene
        // and not a half-built one. A handle is kept because the component may be gone by then.
        m_loadedComponents.push_back(i_component.Handle());
        return;
    }
    if (i_component.m_pGameObject->m_bActiveInHierarchy)
    {
        AwakeAndEnable(i_component);
    }
}

// Brings a component as far as its state allows. One that is disabled on an active object gets
// Awake here and nothing more; enabling it later goes through OnEnabledChanged, which calls
// OnEnable and queues Start. Repeated calls are harmless, since the flags remember what was
// delivered.
void Engine::AwakeAndEnable(Component& i_component)
{
    if (i_component.m_bDead || i_component.m_bDying)
    {
        return;
    }
    if (!i_component.m_bAwoken)
    {
        // Set before the hook, so that a change of activity made inside Awake cannot run Awake
        // again.
        i_component.m_bAwoken = true;
        CallHook(i_component, &Component::Awake, "Awake");
    }
    // Awake may have disabled or deactivated it.
    if (i_component.m_frame.m_bEnabled && !i_component.m_bEnableDelivered &&
        i_component.m_pGameObject->m_bActiveInHierarchy)
    {
        // Set before OnEnable, so that a component which disables itself there is seen as enabled
        // by OnEnabledChanged and gets its OnDisable.
        i_component.m_bEnableDelivered = true;
        CallHook(i_component, &Component::OnEnable, "OnEnable");
        QueueStart(i_component);
    }
}

// Keeps at most one entry per component: disabling and enabling it twice before the next Start
// pass still gives one Start.
void Engine::QueueStart(Component& i_component)
{
    if (!i_component.m_frame.m_bStarted && !i_component.m_bStartQueued)
    {
        i_component.m_bStartQueued = true;
        m_pendingStart.push_back(&i_component);
    }
}

// Compares the wanted state with the one last delivered, so setting the same value again calls
// nothing. If Awake disables its own component, OnEnable was not delivered yet and no OnDisable
// follows. Routines are not stopped here; deactivating the object does that.
void Engine::OnEnabledChanged(Component& i_component)
{
    if (i_component.m_bDead || i_component.m_bDying || !i_component.m_pGameObject->m_bActiveInHierarchy ||
        !i_component.m_bAwoken)
    {
        return; // an object that is not active yet delivers at its activation, a load scope at its end
    }
    if (i_component.m_frame.m_bEnabled && !i_component.m_bEnableDelivered)
    {
        i_component.m_bEnableDelivered = true;
        CallHook(i_component, &Component::OnEnable, "OnEnable");
        QueueStart(i_component);
    }
    else if (!i_component.m_frame.m_bEnabled && i_component.m_bEnableDelivered)
    {
        i_component.m_bEnableDelivered = false;
        CallHook(i_component, &Component::OnDisable, "OnDisable");
    }
}

void Engine::OnActiveChanged(GameObject& i_root)
{
    // A root has no parent to hold it back and counts as having an active one.
    const bool parentActive = i_root.m_pParent == nullptr || i_root.m_pParent->m_bActiveInHierarchy;
    std::vector<GameObject*> changed;
    i_root.RefreshActiveInHierarchy(parentActive, changed);
    DeliverActivation(changed);
}

// Each component is handled by its object's active flag at that moment, not by the change that put
// the object in the list, so a hook that reverses the change is respected for the components after
// it.
void Engine::DeliverActivation(std::vector<GameObject*>& i_changed)
{
    for (GameObject* object : i_changed)
    {
        if (object->m_bDead)
        {
            continue;
        }
        // Index loop: a callback may add components to this object.
        for (std::size_t i = 0; i < object->m_components.size(); ++i)
        {
            Component& component = *object->m_components[i];
            if (object->m_bActiveInHierarchy)
            {
                // Just components without Awake wait for the scope's end. One that is already
                // awake gets its OnEnable right away.
                if (m_iLoadDepth > 0 && !component.m_bAwoken)
                {
                    continue; // the load scope's end awakes it
                }
                AwakeAndEnable(component);
            }
            else
            {
                // Deactivation stops a component's routines even if it was disabled or had no
                // Awake yet, and before OnDisable runs.
                m_routines.StopAllFor(component.Handle());
                if (component.m_bEnableDelivered)
                {
                    component.m_bEnableDelivered = false;
                    CallHook(component, &Component::OnDisable, "OnDisable");
                }
            }
        }
    }
}

void Engine::BeginLoadScope()
{
    ++m_iLoadDepth;
}

void Engine::EndLoadScope()
{
    // A call without an open scope is ignored, and the order of the test keeps the depth from
    // falling below zero. With two nested scopes the first end takes the depth from 2 to 1 and
    // returns; the second reaches 0 and runs the hooks.
    if (m_iLoadDepth == 0 || --m_iLoadDepth > 0)
    {
        return;
    }
    std::vector<ObjectHandle> loaded;
    // Taken out before the hooks run, because an Awake may open a load scope of its own and fill
    // the member list again.
    loaded.swap(m_loadedComponents);
    for (ObjectHandle handle : loaded)
    {
        auto* component = static_cast<Component*>(Object::Resolve(handle));
        // A component on an inactive object is dropped from the list here; DeliverActivation gives
        // it its Awake when the object becomes active.
        if (component != nullptr && component->m_pGameObject->m_bActiveInHierarchy)
        {
            AwakeAndEnable(*component);
        }
    }
}

void Engine::MarkDestroy(Object& i_object)
{
    // By now DestroyEverything is taking the objects or has done so, and nothing would empty the
    // queue afterwards.
    if (m_bQuit)
    {
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(&i_object))
    {
        if (object->m_bDestroyPending)
        {
            return;
        }
        // The whole subtree is flagged at once, but just the top object is queued, since
        // DestroyNow walks down again. Destroying a parent with two children adds one handle, and
        // destroying one of those children afterwards returns early on its flag.
        std::vector<GameObject*> subtree;
        CollectSubtree(*object, subtree);
        for (GameObject* member : subtree)
        {
            member->m_bDestroyPending = true;
            for (auto& component : member->m_components)
            {
                component->m_frame.m_bDestroyPending = true;
            }
        }
        m_destroyQueue.push_back(object->Handle());
    }
    else if (auto* component = dynamic_cast<Component*>(&i_object))
    {
        if (component->m_frame.m_bDestroyPending)
        {
            return;
        }
        component->m_frame.m_bDestroyPending = true;
        m_destroyQueue.push_back(component->Handle());
    }
}

void Engine::MarkDestroy(Object& i_object, float i_fDelaySeconds)
{
    if (i_fDelaySeconds <= 0.0f)
    {
        MarkDestroy(i_object);
        return;
    }
    // Due in game time, which follows the clock's scaling. The object is not flagged yet and keeps
    // running as usual until Step finds the entry due.
    m_timedDestroys.push_back({i_object.Handle(), m_clock.time() + i_fDelaySeconds});
}

void Engine::FlushDestroys()
{
    for (int round = 0; round < kMaxDestroyRounds && !m_destroyQueue.empty(); ++round)
    {
        std::vector<ObjectHandle> queue;
        // Swapped out so that objects destroyed by OnDisable or OnDestroy land in an empty queue
        // and are handled by the next round, still in this frame.
        queue.swap(m_destroyQueue);
        std::vector<Object*> targets;
        for (ObjectHandle handle : queue)
        {
            if (Object* object = Object::Resolve(handle))
            {
                targets.push_back(object);
            }
        }
        DestroyNow(targets);
    }
}

// Destroys objects and components at once: routines stop, OnDisable (where OnEnable ran), OnDestroy (where
// Awake ran), then the memory goes. Callbacks may destroy or create more; whatever is added to a dying
// hierarchy meanwhile dies with it, without callbacks.
void Engine::DestroyNow(std::vector<Object*>& io_targets)
{
    std::vector<GameObject*> dyingRoots;
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    for (Object* target : io_targets)
    {
        if (auto* object = dynamic_cast<GameObject*>(target))
        {
            // Targets can overlap, such as a child queued before its parent. The dying flags make
            // sure that an object or component is collected once, whichever comes first.
            if (object->m_bDying || object->m_bDead)
            {
                continue;
            }
            dyingRoots.push_back(object);
            std::vector<GameObject*> subtree;
            CollectSubtree(*object, subtree);
            for (GameObject* member : subtree)
            {
                if (member->m_bDying)
                {
                    continue;
                }
                member->m_bDying = true;
                member->m_bDestroyPending = true;
                objects.push_back(member);
                for (auto& component : member->m_components)
                {
                    if (!component->m_bDying)
                    {
                        component->m_bDying = true;
                        components.push_back(component.get());
                    }
                }
            }
        }
        else if (auto* component = dynamic_cast<Component*>(target))
        {
            if (!component->m_bDying && !component->m_bDead)
            {
                component->m_bDying = true;
                components.push_back(component);
            }
        }
    }
    if (objects.empty() && components.empty())
    {
        return;
    }

    // Routines stop for the whole set before the first hook. The next two loops likewise finish
    // every OnDisable before the first OnDestroy, so an OnDestroy finds the others disabled but
    // still in memory.
    for (Component* component : components)
    {
        component->m_frame.m_bDestroyPending = true;
        m_routines.StopAllFor(component->Handle());
    }
    for (Component* component : components)
    {
        if (component->m_bEnableDelivered)
        {
            component->m_bEnableDelivered = false;
            CallHook(*component, &Component::OnDisable, "OnDisable");
        }
    }
    for (Component* component : components)
    {
        if (component->m_bAwoken)
        {
            CallHook(*component, &Component::OnDestroy, "OnDestroy");
        }
    }

    // Whatever the callbacks attached to the dying hierarchies dies too.
    DeadComponents dead;
    for (GameObject* root : dyingRoots)
    {
        std::vector<GameObject*> subtree;
        CollectSubtree(*root, subtree);
        for (GameObject* member : subtree)
        {
            if (!member->m_bDying)
            {
                member->m_bDying = true;
                objects.push_back(member);
            }
            member->m_bDead = true;
            member->ForgetLookups();
            for (auto& component : member->m_components)
            {
                if (!component->m_bDying)
                {
                    // A newcomer is recorded as it turns from not dying to dying, so it enters the
                    // dead set once even when two dying roots share a subtree.
                    dead.Add(*component); // attached by a callback; the others are among components
                }
                component->m_bDying = true;
                component->m_bDead = true;
            }
        }
    }
    for (Component* component : components)
    {
        component->m_bDead = true;
        dead.Add(*component);
        // The owner may outlive this component, so what it remembers from look-ups has to be
        // dropped too.
        component->m_pGameObject->ForgetLookups();
        // The hooks above may have started routines after the first stop.
        m_routines.StopAllFor(component->Handle());
    }
    for (GameObject* object : objects)
    {
        for (auto& component : object->m_components)
        {
            m_routines.StopAllFor(component->Handle());
        }
    }

    // Both loops that add are behind us, and Contains needs the sorted list and the filter. For 40
    // dead components the filter gets 40 / 4 = 10 words rounded up to 16, which is 1024 bits, and
    // a slot is the top 10 bits of the hashed address.
    dead.Seal();
    // These lists hold plain pointers and must be swept before the memory goes. m_pendingStart is
    // among them because a component can die before its Start; m_loadedComponents holds handles
    // and needs no sweep.
    for (std::vector<Component*>* list : {&m_components, &m_updatePass, &m_lateUpdatePass, &m_guiPass, &m_pendingStart})
    {
        std::erase_if(*list, [&](const Component* i_component) { return dead.Contains(i_component); });
    }
    m_typeIndex.Erase(dead);

    // Unlink the dying roots from what stays; components die with their objects or on their own.
    for (GameObject* root : dyingRoots)
    {
        // A surviving parent loses the child from its list, and a root leaves its scene's list. If
        // the parent is dead as well, its list goes with it and nothing has to be unlinked.
        if (root->m_pParent != nullptr && !root->m_pParent->m_bDead)
        {
            std::erase(root->m_pParent->m_children, root);
        }
        else if (root->m_pParent == nullptr)
        {
            RemoveRoot(*root);
        }
    }
    for (Component* component : components)
    {
        GameObject* owner = component->m_pGameObject;
        // On a surviving object, erasing the owning pointer frees this one component. With a dead
        // owner it is left for the last step, which frees the object and its components together.
        if (!owner->m_bDead)
        {
            std::erase_if(owner->m_components, [component](const std::unique_ptr<Component>& i_owned)
                          { return i_owned.get() == component; });
        }
    }
    // Kept last because the loops above still read the objects' parents, flags and component
    // lists.
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& i_object) { return i_object->m_bDead; });
}

void Engine::DestroyEverything()
{
    for (int round = 0; round < kMaxDestroyRounds && !m_objects.empty(); ++round)
    {
        // Roots are enough, since DestroyNow takes their children along. The list is made anew
        // each round because hooks may have created more objects.
        std::vector<Object*> roots;
        for (const auto& object : m_objects)
        {
            if (object->m_pParent == nullptr)
            {
                roots.push_back(object.get());
            }
        }
        DestroyNow(roots);
    }
    // Handles left by the hooks, or by delayed destroys, have no further use.
    m_destroyQueue.clear();
    m_timedDestroys.clear();
}

void Engine::Reparent(GameObject& i_object, GameObject* i_pParent)
{
    // Has to come before the scene changes: RemoveRoot finds the list to edit through the object's
    // present scene.
    if (i_object.m_pParent != nullptr)
    {
        std::erase(i_object.m_pParent->m_children, &i_object);
    }
    else
    {
        RemoveRoot(i_object);
    }
    i_object.m_pParent = i_pParent;
    if (i_pParent != nullptr)
    {
        i_pParent->m_children.push_back(&i_object);
        // The object and all below it follow the new parent into its scene. With no new parent it
        // stays in its scene and becomes a root there.
        if (i_pParent->m_iScene != i_object.m_iScene)
        {
            MoveToScene(i_object, i_pParent->m_iScene);
        }
    }
    else
    {
        AddRoot(i_object);
    }
    // The new parent may be inactive where the old one was active, or the other way round; this
    // delivers the resulting OnEnable or OnDisable calls.
    OnActiveChanged(i_object);
}

void Engine::MoveToDontDestroyOnLoad(GameObject& i_object)
{
    // A scene keeps or loses whole hierarchies, so asking for a child moves everything from its
    // root down.
    GameObject* root = &i_object;
    while (root->m_pParent != nullptr)
    {
        root = root->m_pParent;
    }
    if (root->m_iScene == kDontDestroySceneHandle)
    {
        return;
    }
    // The order matters, as both root helpers look up the scene by the object's m_iScene. If the
    // scene changed first, the old record would keep the root and unloading that scene would
    // destroy it.
    RemoveRoot(*root);
    MoveToScene(*root, kDontDestroySceneHandle);
    AddRoot(*root);
}

void Engine::MoveToScene(GameObject& i_root, int i_scene)
{
    std::vector<GameObject*> subtree;
    CollectSubtree(i_root, subtree);
    for (GameObject* member : subtree)
    {
        member->m_iScene = i_scene;
    }
}

// Does nothing when the object's handle matches no open scene; the object then lives in m_objects
// without being listed as a root.
void Engine::AddRoot(GameObject& i_object)
{
    if (SceneRecord* record = FindSceneMutable(i_object.m_iScene))
    {
        record->m_roots.push_back(&i_object);
    }
}

void Engine::RemoveRoot(GameObject& i_object)
{
    if (SceneRecord* record = FindSceneMutable(i_object.m_iScene))
    {
        std::erase(record->m_roots, &i_object);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------------------------
void Engine::RegisterScene(std::string i_name, SceneBuilder i_builder, std::string i_path)
{
    if (i_path.empty())
    {
        i_path = "Scenes/" + i_name;
    }
    // Registering a name again replaces its builder and path but keeps its build index, so indices
    // already handed out stay valid. Without a path, "Menu" gets "Scenes/Menu".
    for (RegisteredScene& registered : m_registeredScenes)
    {
        if (registered.m_sName == i_name)
        {
            registered.m_builder = std::move(i_builder);
            registered.m_sPath = std::move(i_path);
            return;
        }
    }
    const int index = static_cast<int>(m_registeredScenes.size());
    m_registeredScenes.push_back({std::move(i_name), std::move(i_path), std::move(i_builder), index});
}

bool Engine::IsSceneRegistered(std::string_view i_name) const
{
    return FindRegistered(i_name) != nullptr;
}

// Accepts a name or a path, and the first registration that matches wins. The pointer leads into
// the vector, so it must not be kept across a RegisterScene call.
const Engine::RegisteredScene* Engine::FindRegistered(std::string_view i_name) const
{
    for (const RegisteredScene& registered : m_registeredScenes)
    {
        if (registered.m_sName == i_name || registered.m_sPath == i_name)
        {
            return &registered;
        }
    }
    return nullptr;
}

// The record exists from the request on, so the scene has a handle and can be found before it is
// built. m_bLoaded is set later, by BuildScene. The reference survives further openings because
// the vector holds pointers.
Engine::SceneRecord& Engine::OpenSceneRecord(const RegisteredScene& i_registered)
{
    auto record = std::make_unique<SceneRecord>();
    record->m_iHandle = m_iNextSceneHandle++;
    record->m_sName = i_registered.m_sName;
    record->m_sPath = i_registered.m_sPath;
    record->m_iBuildIndex = i_registered.m_iBuildIndex;
    m_openScenes.push_back(std::move(record));
    return *m_openScenes.back();
}

bool Engine::LoadScene(std::string_view i_name, LoadSceneMode i_mode)
{
    const RegisteredScene* registered = FindRegistered(i_name);
    if (registered == nullptr)
    {
        detail::LogError("Scene '" + std::string(i_name) + "' couldn't be loaded because it has not been registered.");
        return false;
    }
    SceneRecord& record = OpenSceneRecord(*registered);
    // Due in the present frame: asked for from an Update in frame 10, the scene is built in the
    // scene phase of frame 10.
    m_sceneOperations.push_back({SceneOperation::EKind::Load, record.m_iHandle, i_mode, m_clock.frameCount(), nullptr});
    return true;
}

AsyncOperation Engine::LoadSceneAsync(std::string_view i_name, LoadSceneMode i_mode)
{
    const RegisteredScene* registered = FindRegistered(i_name);
    if (registered == nullptr)
    {
        detail::LogError("Scene '" + std::string(i_name) + "' couldn't be loaded because it has not been registered.");
        return {};
    }
    SceneRecord& record = OpenSceneRecord(*registered);
    auto state = std::make_shared<AsyncOperationState>();
    // Due one frame later than LoadScene: asked for in frame 10, it is built in frame 11. The
    // state is shared with the returned operation, so the caller sees progress and completion
    // through it.
    m_sceneOperations.push_back(
        {SceneOperation::EKind::Load, record.m_iHandle, i_mode, m_clock.frameCount() + 1, state});
    return AsyncOperation(state);
}

AsyncOperation Engine::UnloadSceneAsync(Scene i_scene)
{
    const SceneRecord* record = FindScene(i_scene.handle());
    if (record == nullptr || record->m_iHandle == kDontDestroySceneHandle || !record->m_bLoaded)
    {
        detail::LogError("Scene to unload is invalid.");
        return {};
    }
    // Scenes that are requested but not yet built are open without being loaded, so they do not
    // count as the one that must remain.
    const auto loaded = std::count_if(m_openScenes.begin(), m_openScenes.end(),
                                      [](const std::unique_ptr<SceneRecord>& i_open) { return i_open->m_bLoaded; });
    if (loaded <= 1)
    {
        detail::LogWarning("Unloading the last loaded scene " + record->m_sName + " is not supported.");
        return {};
    }
    auto state = std::make_shared<AsyncOperationState>();
    m_sceneOperations.push_back(
        {SceneOperation::EKind::Unload, record->m_iHandle, LoadSceneMode::Additive, m_clock.frameCount(), state});
    return AsyncOperation(state);
}

bool Engine::LoadSceneNow(std::string_view i_name, LoadSceneMode i_mode)
{
    // Within a frame, the single mode would destroy objects whose hooks are running, so the load
    // is queued. True then means that the request was accepted, not that the scene is ready.
    if (m_ePhase != EPhase::Idle)
    {
        return LoadScene(i_name, i_mode);
    }
    const RegisteredScene* registered = FindRegistered(i_name);
    if (registered == nullptr)
    {
        detail::LogError("Scene '" + std::string(i_name) + "' couldn't be loaded because it has not been registered.");
        return false;
    }
    Engine* previous = s_pCurrent;
    SetCurrent(this);
    SceneRecord& record = OpenSceneRecord(*registered);
    BuildScene(record, i_mode);
    // No frame end follows this call, so whatever the builder or the hooks destroyed is removed
    // here, before the caller looks at the scene.
    FlushDestroys();
    SetCurrent(previous);
    return true;
}

void Engine::BuildScene(SceneRecord& io_record, LoadSceneMode i_mode)
{
    const int handle = io_record.m_iHandle;
    if (i_mode == LoadSceneMode::Single)
    {
        // Close every loaded scene; scenes requested but not yet loaded stay queued.
        std::vector<int> toUnload;
        // Handles are gathered first because UnloadSceneNow erases from m_openScenes, which would
        // break a loop over it.
        for (const auto& open : m_openScenes)
        {
            if (open->m_bLoaded && open->m_iHandle != handle)
            {
                toUnload.push_back(open->m_iHandle);
            }
        }
        for (int other : toUnload)
        {
            UnloadSceneNow(other);
        }
    }
    const RegisteredScene* registered = FindRegistered(io_record.m_sName);
    // Copied, since the builder may itself register scenes, which can move or replace the stored
    // one while it runs.
    SceneBuilder builder = registered != nullptr ? registered->m_builder : SceneBuilder{};

    const int previousBuilding = m_iBuildingScene;
    m_iBuildingScene = handle;
    BeginLoadScope();
    if (builder)
    {
        GuardedCall([&] { return "scene builder " + io_record.m_sName; }, [&] { builder(Scene(handle)); });
    }
    // Restored before the load scope ends. With no outer build running, a root created in an Awake
    // thus goes to the active scene: the new one after a single load, usually the older one after
    // an additive load.
    m_iBuildingScene = previousBuilding;
    if (SceneRecord* record = FindSceneMutable(handle))
    {
        // Set before the hooks run, so an Awake can already make this scene active; SetActiveScene
        // refuses scenes that are not loaded.
        record->m_bLoaded = true;
    }
    // An additive scene becomes active just when the active one is gone. When a single load
    // replaces scene 1 with scene 2, activeSceneChanged is raised twice: from 1 to 0 as scene 1
    // closes, then from 0 to 2 here.
    if (i_mode == LoadSceneMode::Single || FindScene(m_iActiveScene) == nullptr)
    {
        SetActiveSceneHandle(handle);
    }
    EndLoadScope();
    // Comes after the Awake and OnEnable calls, unless an outer load scope still holds them back,
    // and before the Start calls, which wait for a Start pass.
    m_sceneLoaded.Raise(Scene(handle), i_mode);
}

void Engine::UnloadSceneNow(int i_handle)
{
    SceneRecord* record = FindSceneMutable(i_handle);
    if (record == nullptr || i_handle == kDontDestroySceneHandle)
    {
        return;
    }
    // A copy, because DestroyNow removes each root from the record's own list.
    std::vector<Object*> roots(record->m_roots.begin(), record->m_roots.end());
    DestroyNow(roots);
    // The objects are gone but the record is still open, so a handler can still look up the scene.
    // The erase below ends the life of the record.
    m_sceneUnloaded.Raise(Scene(i_handle));
    std::erase_if(m_openScenes,
                  [i_handle](const std::unique_ptr<SceneRecord>& i_open) { return i_open->m_iHandle == i_handle; });
    if (m_iActiveScene == i_handle)
    {
        // The first loaded scene in opening order takes over; zero, which matches no scene, stands
        // for none.
        int next = 0;
        for (const auto& open : m_openScenes)
        {
            if (open->m_bLoaded)
            {
                next = open->m_iHandle;
                break;
            }
        }
        SetActiveSceneHandle(next);
    }
}

void Engine::RunSceneOperations()
{
    if (m_sceneOperations.empty())
    {
        return;
    }
    // Operations asked for while these run wait for a later frame; order is kept.
    std::vector<SceneOperation> operations;
    operations.swap(m_sceneOperations);
    std::size_t i = 0;
    for (; i < operations.size(); ++i)
    {
        SceneOperation& operation = operations[i];
        // Stops at the first operation that is not due, even if later ones are. If frame 10 asks
        // for A with LoadSceneAsync and then B with LoadScene, B waits behind A and both are built
        // in frame 11, in that order.
        if (operation.m_iDueFrame > m_clock.frameCount())
        {
            break;
        }
        if (operation.m_eKind == SceneOperation::EKind::Load)
        {
            // The record may have been closed since the request. The load is then skipped, but the
            // operation is still reported as done, so a routine waiting for it goes on.
            if (SceneRecord* record = FindSceneMutable(operation.m_iScene))
            {
                BuildScene(*record, operation.m_eMode);
            }
        }
        else
        {
            UnloadSceneNow(operation.m_iScene);
        }
        if (operation.m_state)
        {
            operation.m_state->m_fProgress = 1.0f;
            operation.m_state->m_bDone = true;
        }
    }
    for (std::size_t j = i; j < operations.size(); ++j)
    {
        if (operations[j].m_state)
        {
            // Waiting operations report at least half, and the larger value is kept so that
            // progress does not go back.
            operations[j].m_state->m_fProgress = std::max(operations[j].m_state->m_fProgress, 0.5f);
        }
    }
    // What has run is dropped, and the operations still waiting go ahead of those asked for while
    // this ran.
    operations.erase(operations.begin(), operations.begin() + static_cast<std::ptrdiff_t>(i));
    operations.insert(operations.end(), m_sceneOperations.begin(), m_sceneOperations.end());
    m_sceneOperations.swap(operations);
}

void Engine::SetActiveSceneHandle(int i_handle)
{
    if (m_iActiveScene == i_handle)
    {
        return;
    }
    const Scene previous(m_iActiveScene);
    // Changed before the event is raised, so a handler that asks for the active scene gets the new
    // one.
    m_iActiveScene = i_handle;
    m_activeSceneChanged.Raise(previous, Scene(i_handle));
}

const Engine::SceneRecord* Engine::FindScene(int i_handle) const
{
    if (i_handle == kDontDestroySceneHandle)
    {
        return &m_dontDestroyScene;
    }
    for (const auto& open : m_openScenes)
    {
        if (open->m_iHandle == i_handle)
        {
            return open.get();
        }
    }
    return nullptr;
}

Engine::SceneRecord* Engine::FindSceneMutable(int i_handle)
{
    // Shares one search between both versions. Casting const away is sound because this member is
    // called on a non-const engine.
    return const_cast<SceneRecord*>(static_cast<const Engine*>(this)->FindScene(i_handle));
}

Scene Engine::GetActiveScene() const
{
    // The active handle can be zero after the last loaded scene closed; the caller then gets an
    // empty Scene.
    return FindScene(m_iActiveScene) != nullptr ? Scene(m_iActiveScene) : Scene();
}

bool Engine::SetActiveScene(Scene i_scene)
{
    const SceneRecord* record = FindScene(i_scene.handle());
    if (record == nullptr || !record->m_bLoaded || record->m_iHandle == kDontDestroySceneHandle)
    {
        return false;
    }
    SetActiveSceneHandle(record->m_iHandle);
    return true;
}

Scene Engine::GetSceneByName(std::string_view i_name) const
{
    // Also finds scenes that are requested but not yet built. If one scene was opened twice, the
    // one opened first is returned.
    for (const auto& open : m_openScenes)
    {
        if (open->m_sName == i_name)
        {
            return Scene(open->m_iHandle);
        }
    }
    return {};
}

Scene Engine::GetSceneByPath(std::string_view i_path) const
{
    for (const auto& open : m_openScenes)
    {
        if (open->m_sPath == i_path)
        {
            return Scene(open->m_iHandle);
        }
    }
    return {};
}

Scene Engine::GetSceneAt(int i_index) const
{
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    // The index counts open scenes in opening order, loaded or not, and is not the build index.
    if (i_index < 0 || i_index >= static_cast<int>(m_openScenes.size()))
    {
        return {};
    }
    return Scene(m_openScenes[static_cast<std::size_t>(i_index)]->m_iHandle);
}

} // namespace engine
