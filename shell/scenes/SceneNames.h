/*
 * Defines scene ids with their engine names, and the player's locations. The two enums number
 * their values differently: TOSScene is 1 as a scene but 2 as a location, so never cast between
 * them.
 */
#pragma once

#include <optional>
#include <string_view>

enum class EScene : int
{
    SplashScene = 0,
    TOSScene = 1,
    CoreMasterScene = 2,
    MetaMasterScene = 3,
    DevToolsScene = 4,
};

enum class EInGameLocation : int
{
    Invalid = 0,
    SplashScene = 1,
    TOSScene = 2,
    // The pair CoreMaster + MetaMaster.
    MainScene = 3,
};

class SceneNames
{
public:
    // Scenes are found by exact comparison with these strings; note that "CoreMaster" and
    // "MetaMaster" lack the "Scene" of their ids.
    static constexpr std::string_view SPLASH_SCENE = "SplashScene";
    static constexpr std::string_view TOS_SCENE = "TOSScene";
    static constexpr std::string_view CORE_MASTER_SCENE = "CoreMaster";
    static constexpr std::string_view META_MASTER_SCENE = "MetaMaster";
    static constexpr std::string_view DEVTOOLS_SCENE = "DevTools";

    // Nothing for a value outside the table.
    static std::optional<std::string_view> GetSceneNameFromSceneID(EScene i_eScene);
};
