#pragma once

#include <string_view>

namespace engine
{
class GameObject;
}

// The app's scenes as scene builders: "SplashScene" (the root object with every manager the app
// composes, the profile and its tables, the splash views and the start-up routine), "TOSScene" (the
// consent popup), "MetaMaster" (the meta scene's marker), beside the game's "CoreMaster".
class AppScenes
{
public:
    static constexpr std::string_view kPrivacyUrl = "https://skillet-stack.example/privacy";
    static constexpr std::string_view kRemoteConfigSku = "skillet";

    // Registers all four with the current engine.
    static void Register();
    // The accept button of the terms popup while the popup shows; else null.
    static engine::GameObject* TermsAcceptButton();
};
