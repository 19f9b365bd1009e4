#pragma once

#include <string_view>

// The core scene "CoreMaster": board, camera, touch input, spawner, store and game manager, with the
// scene values they take.
class CoreScene
{
public:
    static constexpr std::string_view kName = "CoreMaster";
    static constexpr int kElementLayer = 8;
    static constexpr int kTileLayer = 9;
    static constexpr float kTapPerDish = 10.0f;
    static constexpr float kMysteryChance = 10.0f;
    static constexpr float kTapFingerHintDelay = 5.0f;
    static constexpr int kStoreViewsForAd = 5;

    // Registers the scene builder with the current engine.
    static void Register();
    // What the splash scene and the start-up sequence give the core scene: the tables and the loaded
    // profile, kept across scene loads. Created only when missing; call it outside a scene build.
    static void PlaceProfileServices();
};
