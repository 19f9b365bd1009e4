#pragma once

#include "engine/event/Event.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/object/AsyncOperation.h"
#include "engine/object/ComponentTypeIndex.h"
#include "engine/object/Scene.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Component;
class GameObject;
class Object;

using SceneBuilder = std::function<void(Scene)>;

struct EngineSettings
{
    std::uint32_t m_randomSeed = 0;
    // Null: the system clock.
    std::shared_ptr<IDeviceClock> m_deviceClock;
};

// One engine instance: the objects and components, scenes, frame clock, routines, device clock, random source
// and main-thread queue. A backend owns it and drives Step; component code reaches it through Current()
// (settable, so every test gets a fresh engine). Main thread only, except MainThreadQueue::Post.
//
// The frame's phase order is written once, in Engine::Step (Engine.cpp), and in engine/README.md.
class Engine
{
public:
    enum class EPhase
    {
        Idle,
        MainThreadQueue,
        TimedDestroys,
        Start,
        Update,
        Routines,
        LateUpdate,
        Gui,
        EndOfFrame,
        SceneOperations,
        Destruction,
    };

    explicit Engine(EngineSettings i_settings = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Destroys every object (OnDisable, OnDestroy) without quit notices.
    ~Engine();

    static Engine* Current() { return s_pCurrent; }
    // The current engine; aborts with a message when there is none (a set-up fault of the caller).
    static Engine& Require();
    static void SetCurrent(Engine* i_pEngine)
    {
        s_pCurrent = i_pEngine;
        Time::s_pClock = i_pEngine != nullptr ? &i_pEngine->m_clock : nullptr;
    }

    // One frame after i_dRealDelta seconds of real time. Does nothing after Quit.
    void Step(double i_dRealDelta);
    // The app goes to the background (true) or returns (false); see README for the order.
    void Pause(bool i_bPaused);
    // The app goes to the background, away for some real seconds, and returns.
    void AddRealTimeAway(double i_dSeconds);
    // Every OnApplicationQuit, then every object destroyed; the engine stops stepping. Called during a frame,
    // it runs after that frame.
    void Quit();
    // A quit asked for by component code; it runs after the current frame.
    void RequestQuit() { m_bQuitRequested = true; }
    bool HasQuit() const { return m_bQuit; }
    bool IsPaused() const { return m_bPaused; }
    // Number of GUI passes per frame (0 by default: headless draws nothing).
    void SetGuiPassesPerFrame(int i_passes) { m_iGuiPasses = i_passes; }
    // What the GUI passes drew and the press they answer (engine/gui/Gui.h).
    ImmediateGui& gui() { return m_gui; }
    const ImmediateGui& gui() const { return m_gui; }

    FrameClock& clock() { return m_clock; }
    const IDeviceClock& deviceClock() const { return *m_deviceClock; }
    void SetDeviceClock(std::shared_ptr<IDeviceClock> i_clock);
    RandomSource& random() { return m_random; }
    MainThreadQueue& mainThreadQueue() { return m_mainThreadQueue; }
    RoutineScheduler& routines() { return m_routines; }
    // The managers published in this engine (engine/object/Services.h reads the current one).
    ServiceRegistry& services() { return m_services; }
    TouchScreen& touchScreen() { return m_touchScreen; }
    bool multiTouchEnabled() const { return m_bMultiTouch; }
    void SetMultiTouchEnabled(bool i_bEnabled) { m_bMultiTouch = i_bEnabled; }
    // The global audio pause (AudioListener::pause).
    bool audioPaused() const { return m_bAudioPaused; }
    void SetAudioPaused(bool i_bPaused) { m_bAudioPaused = i_bPaused; }
    EPhase phase() const { return m_ePhase; }

    // ---- scenes (SceneManager is the static face of these) ----
    void RegisterScene(std::string i_name, SceneBuilder i_builder, std::string i_path = {});
    bool IsSceneRegistered(std::string_view i_name) const;
    // Loads at the end of the current frame; the scene is in the open list (not loaded) at once.
    bool LoadScene(std::string_view i_name, LoadSceneMode i_mode);
    // Loads at the end of the next frame; progress 0.5 after the first end of frame, then done.
    AsyncOperation LoadSceneAsync(std::string_view i_name, LoadSceneMode i_mode);
    AsyncOperation UnloadSceneAsync(Scene i_scene);
    // Builds the scene now; only between frames (a backend opening the first scene).
    bool LoadSceneNow(std::string_view i_name, LoadSceneMode i_mode);
    Scene GetActiveScene() const;
    bool SetActiveScene(Scene i_scene);
    Scene GetSceneByName(std::string_view i_name) const;
    Scene GetSceneByPath(std::string_view i_path) const;
    int sceneCount() const { return static_cast<int>(m_openScenes.size()); }
    Scene GetSceneAt(int i_index) const;
    Event<Scene, LoadSceneMode>& sceneLoaded() { return m_sceneLoaded; }
    Event<Scene>& sceneUnloaded() { return m_sceneUnloaded; }
    Event<Scene, Scene>& activeSceneChanged() { return m_activeSceneChanged; }

    // ---- objects (used by GameObject, Component and the free functions) ----
    GameObject& CreateGameObject(std::string i_name, GameObject* i_pParent);
    void OnComponentAdded(Component& i_component);
    void OnActiveChanged(GameObject& i_root);
    void OnEnabledChanged(Component& i_component);
    void MarkDestroy(Object& i_object);
    void MarkDestroy(Object& i_object, float i_fDelaySeconds);
    void MoveToDontDestroyOnLoad(GameObject& i_object);
    // Re-parents (null: a root of its scene), keeping the scene lists and active states right.
    void Reparent(GameObject& i_object, GameObject* i_pParent);
    const std::vector<std::unique_ptr<GameObject>>& gameObjects() const { return m_objects; }
    std::size_t componentCount() const { return m_components.size(); }
    // The live components of a type, in object creation order (detail::ComponentsOfType<T> names the type).
    const std::vector<TypedComponent>& ComponentsOfType(const void* i_key, TypeCast i_cast)
    {
        return m_typeIndex.Of(i_key, i_cast, m_objects);
    }

    // While a load scope is open (scene or prefab build), Awake and OnEnable wait until it closes, so that
    // builders can set values first.
    void BeginLoadScope();
    void EndLoadScope();

    // Scene data by handle (Scene reads through these).
    struct SceneRecord
    {
        int m_iHandle = 0;
        std::string m_sName;
        std::string m_sPath;
        int m_iBuildIndex = -1;
        bool m_bLoaded = false;
        std::vector<GameObject*> m_roots;
    };
    const SceneRecord* FindScene(int i_handle) const;

private:
    struct RegisteredScene
    {
        std::string m_sName;
        std::string m_sPath;
        SceneBuilder m_builder;
        int m_iBuildIndex;
    };
    struct SceneOperation
    {
        enum class EKind
        {
            Load,
            Unload,
        } m_eKind;
        int m_iScene;
        LoadSceneMode m_eMode;
        int m_iDueFrame;
        std::shared_ptr<AsyncOperationState> m_state;
    };
    struct TimedDestroy
    {
        ObjectHandle m_handle;
        double m_dDue;
    };

    void StartPass();
    void UpdatePass();
    void LateUpdatePass();
    void GuiPass();
    template <class Call>
    static void RunFramePass(const std::vector<Component*>& i_pass, const char* i_hook, Call&& i_call);
    void RunSceneOperations();
    void FlushDestroys();
    void DestroyNow(std::vector<Object*>& io_targets);
    void DestroyEverything();

    SceneRecord* FindSceneMutable(int i_handle);
    const RegisteredScene* FindRegistered(std::string_view i_name) const;
    SceneRecord& OpenSceneRecord(const RegisteredScene& i_registered);
    void BuildScene(SceneRecord& io_record, LoadSceneMode i_mode);
    void UnloadSceneNow(int i_handle);
    void RemoveRoot(GameObject& i_object);
    void AddRoot(GameObject& i_object);
    void MoveToScene(GameObject& i_root, int i_scene);
    void SetActiveSceneHandle(int i_handle);

    void DeliverActivation(std::vector<GameObject*>& i_changed);
    void AwakeAndEnable(Component& i_component);
    void QueueStart(Component& i_component);
    void CallHook(Component& i_component, void (Component::*i_hook)(), const char* i_name);
    void CallPause(Component& i_component, bool i_bPaused);

    static Engine* s_pCurrent;

    FrameClock m_clock;
    std::shared_ptr<IDeviceClock> m_deviceClock;
    RandomSource m_random;
    MainThreadQueue m_mainThreadQueue;
    RoutineScheduler m_routines;
    ServiceRegistry m_services;
    TouchScreen m_touchScreen;
    ImmediateGui m_gui;
    bool m_bMultiTouch = true;
    bool m_bAudioPaused = false;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::uint64_t m_iObjectsCreated = 0;
    std::vector<Component*> m_components;
    ComponentTypeIndex m_typeIndex;
    // The components whose class overrides Update, LateUpdate or OnGUI, in creation order.
    std::vector<Component*> m_updatePass;
    std::vector<Component*> m_lateUpdatePass;
    std::vector<Component*> m_guiPass;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_snapshot;
    std::vector<ObjectHandle> m_destroyQueue;
    std::vector<TimedDestroy> m_timedDestroys;
    int m_iLoadDepth = 0;
    std::vector<ObjectHandle> m_loadedComponents;

    std::vector<RegisteredScene> m_registeredScenes;
    std::vector<std::unique_ptr<SceneRecord>> m_openScenes;
    SceneRecord m_dontDestroyScene;
    std::vector<SceneOperation> m_sceneOperations;
    int m_iNextSceneHandle = 1;
    int m_iActiveScene = 0;
    int m_iBuildingScene = 0;
    Event<Scene, LoadSceneMode> m_sceneLoaded{"scene-loaded handler"};
    Event<Scene> m_sceneUnloaded{"scene-unloaded handler"};
    Event<Scene, Scene> m_activeSceneChanged{"active-scene-changed handler"};

    EPhase m_ePhase = EPhase::Idle;
    int m_iGuiPasses = 0;
    bool m_bPaused = false;
    bool m_bQuit = false;
    bool m_bQuitRequested = false;
    bool m_bTearingDown = false;
};

} // namespace engine
