/*
 * Translates in-game locations into scene ids, ids into names, and hands the names to the engine.
 * The stored location is worked out from the open scenes in Awake; after that GoToInGameLocation
 * sets it as soon as it has requested the loads. It can therefore run ahead of what has finished
 * loading.
 */
#include "shell/scenes/QuellmoorSceneManager.h"

#include "engine/object/Scene.h"
#include "engine/object/Services.h"

#include <string>

std::optional<std::string_view> SceneNames::GetSceneNameFromSceneID(EScene i_eScene)
{
    // Without a default case, compilers can warn when a new EScene value is not handled. A number
    // outside the enum, such as 5, falls through to the empty result.
    switch (i_eScene)
    {
    case EScene::SplashScene:
        return SPLASH_SCENE;
    case EScene::TOSScene:
        return TOS_SCENE;
    case EScene::CoreMasterScene:
        return CORE_MASTER_SCENE;
    case EScene::MetaMasterScene:
        return META_MASTER_SCENE;
    case EScene::DevToolsScene:
        return DEVTOOLS_SCENE;
    }
    return std::nullopt;
}

QuellmoorSceneManager* QuellmoorSceneManager::Get()
{
    return engine::Published<QuellmoorSceneManager>();
}

void QuellmoorSceneManager::Awake()
{
    m_publication = engine::Publish<QuellmoorSceneManager>(this);
    CalcCurrentInGameLocation();
}

// Starts from Invalid and takes the first match in scene order. With DevTools open before
// CoreMaster, DevTools is passed over and the answer is MainScene; either scene of the main pair
// is enough.
EInGameLocation QuellmoorSceneManager::CalcCurrentInGameLocation()
{
    m_eCurrentInGameLocation = EInGameLocation::Invalid;
    for (int index = 0; index < engine::SceneManager::sceneCount(); ++index)
    {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(index);
        if (!scene.isLoaded())
        {
            continue;
        }
        const std::string name = scene.name();
        if (name == SceneNames::SPLASH_SCENE)
        {
            m_eCurrentInGameLocation = EInGameLocation::SplashScene;
        }
        else if (name == SceneNames::TOS_SCENE)
        {
            m_eCurrentInGameLocation = EInGameLocation::TOSScene;
        }
        else if (name == SceneNames::CORE_MASTER_SCENE || name == SceneNames::META_MASTER_SCENE)
        {
            m_eCurrentInGameLocation = EInGameLocation::MainScene;
        }
        else
        {
            continue;
        }
        // Reached only after a match, because the else branch above continues with the next scene.
        break;
    }
    return m_eCurrentInGameLocation;
}

void QuellmoorSceneManager::GoToInGameLocation(EInGameLocation i_eToLocation)
{
    if (m_eCurrentInGameLocation == EInGameLocation::Invalid)
    {
        CalcCurrentInGameLocation();
    }
    switch (i_eToLocation)
    {
    case EInGameLocation::MainScene:
        // CoreMaster has to come first: a Single load replaces the open scenes, so the reverse
        // order would drop MetaMaster again.
        LoadEngineScene(EScene::CoreMasterScene, engine::LoadSceneMode::Single);
        LoadEngineScene(EScene::MetaMasterScene, engine::LoadSceneMode::Additive);
        m_eCurrentInGameLocation = EInGameLocation::MainScene;
        break;
    case EInGameLocation::TOSScene:
        LoadEngineScene(EScene::TOSScene, engine::LoadSceneMode::Single);
        m_eCurrentInGameLocation = EInGameLocation::TOSScene;
        break;
    // SplashScene and Invalid end here, with nothing loaded and the location unchanged.
    default:
        break;
    }
}

void QuellmoorSceneManager::LoadEngineScene(EScene i_eScene, engine::LoadSceneMode i_eMode)
{
    if (const auto name = SceneNames::GetSceneNameFromSceneID(i_eScene))
    {
        engine::SceneManager::LoadScene(*name, i_eMode);
    }
}

bool QuellmoorSceneManager::IsEngineSceneLoaded(EScene i_eScene)
{
    const auto name = SceneNames::GetSceneNameFromSceneID(i_eScene);
    if (!name)
    {
        return false;
    }
    for (int index = 0; index < engine::SceneManager::sceneCount(); ++index)
    {
        // isLoaded is not asked, unlike in CalcCurrentInGameLocation. While CoreMaster is still
        // loading, this answers true and that method skips the scene.
        if (engine::SceneManager::GetSceneAt(index).name() == *name)
        {
            return true;
        }
    }
    return false;
}

bool QuellmoorSceneManager::SetEngineSceneAsActiveScene(EScene i_eScene)
{
    const auto name = SceneNames::GetSceneNameFromSceneID(i_eScene);
    // An id without a name gives false before the engine is asked.
    return name && engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(*name));
}
