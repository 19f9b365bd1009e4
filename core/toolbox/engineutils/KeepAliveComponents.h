#pragma once

#include "engine/object/Component.h"
#include "engine/object/Scene.h"

#include <string>
#include <string_view>

namespace Brisko::Toolbox::EngineUtils
{
// Keeps its scene object across scene loads, from its start.
class Brisko_DontDestroyOnLoad : public engine::Component
{
    ENGINE_COMPONENT(Brisko_DontDestroyOnLoad, "Brisko.Toolbox.EngineUtils.Brisko_DontDestroyOnLoad")
protected:
    void Start() override;
};
} // namespace Brisko::Toolbox::EngineUtils

namespace Quellmoor::Toolbox::EngineUtils
{
// Keeps its scene object across scene loads, from its creation.
class KeepAlive : public engine::Component
{
    ENGINE_COMPONENT(KeepAlive, "Quellmoor.Toolbox.EngineUtils.KeepAlive")
protected:
    void Awake() override;
};

// The same as KeepAlive.
class DontDestroyOnLoad : public engine::Component
{
    ENGINE_COMPONENT(DontDestroyOnLoad, "Quellmoor.Toolbox.EngineUtils.DontDestroyOnLoad")
protected:
    void Awake() override;
};

// Cheat-only objects never survive: destroys its own scene object on creation.
class CheatsSymbolOnly : public engine::Component
{
    ENGINE_COMPONENT(CheatsSymbolOnly, "Quellmoor.Toolbox.EngineUtils.CheatsSymbolOnly")
protected:
    void Awake() override;
};

// Debug-only objects never survive: destroys its own scene object on creation.
class DebugOnly : public engine::Component
{
    ENGINE_COMPONENT(DebugOnly, "Quellmoor.Toolbox.EngineUtils.DebugOnly")
protected:
    void Awake() override;
};
} // namespace Quellmoor::Toolbox::EngineUtils

namespace Quellmoor::Toolbox::EngineUtils::EngineSceneUtils
{
// Scene loading for UI events.
class SceneLoader : public engine::Component
{
    ENGINE_COMPONENT(SceneLoader, "Quellmoor.Toolbox.EngineUtils.EngineSceneUtils.SceneLoader")
public:
    void LoadNewScene(const std::string& i_sceneName);
    void LoadNewScene(const std::string& i_sceneName, engine::LoadSceneMode i_mode);
};
} // namespace Quellmoor::Toolbox::EngineUtils::EngineSceneUtils
