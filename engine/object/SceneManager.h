#pragma once

#include "engine/event/Event.h"
#include "engine/object/AsyncOperation.h"
#include "engine/object/Engine.h"
#include "engine/object/Scene.h"

#include <string>
#include <string_view>

namespace engine
{

// Static face of the current engine's scenes. Scenes are C++ builder functions registered by name; a load
// runs at the end of the frame (Single closes every open scene first, except objects kept by
// DontDestroyOnLoad). A requested scene is in the open list at once, not yet loaded.
class SceneManager
{
public:
    // The builder creates the scene's objects (they land in the scene) and sets their values; Awake and
    // OnEnable run after it returns. The path defaults to "Scenes/<name>".
    static void RegisterScene(std::string i_name, SceneBuilder i_builder, std::string i_path = {});
    static bool IsSceneRegistered(std::string_view i_name);

    // False (and an error line) for a scene that is not registered.
    static bool LoadScene(std::string_view i_name, LoadSceneMode i_mode = LoadSceneMode::Single);
    // An invalid operation for a scene that is not registered.
    static AsyncOperation LoadSceneAsync(std::string_view i_name, LoadSceneMode i_mode = LoadSceneMode::Single);
    // An invalid operation for an unknown scene or the last loaded one.
    static AsyncOperation UnloadSceneAsync(std::string_view i_name);
    static AsyncOperation UnloadSceneAsync(Scene i_scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene i_scene);
    static Scene GetSceneByName(std::string_view i_name);
    static Scene GetSceneByPath(std::string_view i_path);
    static int sceneCount();
    static Scene GetSceneAt(int i_index);

    // Raised after a scene's Awake and OnEnable calls, before its Starts.
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

} // namespace engine
