/*
 * Forwards each static call to the engine that Engine::Require answers at that moment. The class
 * keeps no state of its own, so scenes, registrations and events all belong to that engine.
 */
#include "engine/object/SceneManager.h"

namespace engine
{

void SceneManager::RegisterScene(std::string i_name, SceneBuilder i_builder, std::string i_path)
{
    // The texts and the builder arrive by value and are moved on, which spares a second copy of
    // whatever the builder captured.
    Engine::Require().RegisterScene(std::move(i_name), std::move(i_builder), std::move(i_path));
}

bool SceneManager::IsSceneRegistered(std::string_view i_name)
{
    return Engine::Require().IsSceneRegistered(i_name);
}

bool SceneManager::LoadScene(std::string_view i_name, LoadSceneMode i_mode)
{
    return Engine::Require().LoadScene(i_name, i_mode);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view i_name, LoadSceneMode i_mode)
{
    return Engine::Require().LoadSceneAsync(i_name, i_mode);
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view i_name)
{
    // The name is turned into a Scene first, so from here on unloading by name takes the same path
    // as unloading by Scene.
    return Engine::Require().UnloadSceneAsync(Engine::Require().GetSceneByName(i_name));
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene i_scene)
{
    return Engine::Require().UnloadSceneAsync(i_scene);
}
Scene SceneManager::GetActiveScene()
{
    return Engine::Require().GetActiveScene();
}
bool SceneManager::SetActiveScene(Scene i_scene)
{
    return Engine::Require().SetActiveScene(i_scene);
}
Scene SceneManager::GetSceneByName(std::string_view i_name)
{
    return Engine::Require().GetSceneByName(i_name);
}
Scene SceneManager::GetSceneByPath(std::string_view i_path)
{
    return Engine::Require().GetSceneByPath(i_path);
}
int SceneManager::sceneCount()
{
    return Engine::Require().sceneCount();
}
Scene SceneManager::GetSceneAt(int i_index)
{
    return Engine::Require().GetSceneAt(i_index);
}
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded()
{
    // This is a reference to the engine's own event, so handlers added through it are held by that
    // engine and not by this class.
    return Engine::Require().sceneLoaded();
}
Event<Scene>& SceneManager::sceneUnloaded()
{
    return Engine::Require().sceneUnloaded();
}
Event<Scene, Scene>& SceneManager::activeSceneChanged()
{
    return Engine::Require().activeSceneChanged();
}

} // namespace engine
