/*
 * Scene components whose work is one engine call made from a lifecycle hook: some keep their
 * object across scene loads, others destroy it, and one forwards scene loads. No build setting or
 * flag is checked here, so the destroying ones act wherever they are attached.
 */
#include "core/toolbox/engineutils/KeepAliveComponents.h"

#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"

namespace Brisko::Toolbox::EngineUtils
{
void Brisko_DontDestroyOnLoad::Start()
{
    engine::DontDestroyOnLoad(gameObject());
}
} // namespace Brisko::Toolbox::EngineUtils

namespace Quellmoor::Toolbox::EngineUtils
{
void KeepAlive::Awake()
{
    engine::DontDestroyOnLoad(gameObject());
}

void DontDestroyOnLoad::Awake()
{
    // Inside this class the bare name means the class itself, so the engine function needs its
    // qualifier.
    engine::DontDestroyOnLoad(gameObject());
}

void CheatsSymbolOnly::Awake()
{
    engine::Destroy(gameObject());
}

void DebugOnly::Awake()
{
    engine::Destroy(gameObject());
}
} // namespace Quellmoor::Toolbox::EngineUtils

namespace Quellmoor::Toolbox::EngineUtils::EngineSceneUtils
{
void SceneLoader::LoadNewScene(const std::string& i_sceneName)
{
    LoadNewScene(i_sceneName, engine::LoadSceneMode::Single);
}

void SceneLoader::LoadNewScene(const std::string& i_sceneName, engine::LoadSceneMode i_mode)
{
    engine::SceneManager::LoadScene(i_sceneName, i_mode);
}
} // namespace Quellmoor::Toolbox::EngineUtils::EngineSceneUtils
