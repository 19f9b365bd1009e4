#pragma once

#include "engine/object/Prefab.h"

#include <string_view>

class ElementManager;

// The core scene "CoreMaster": board, camera, touch input, spawner, store and game manager, with the
// scene values they take, and the sound, HUD and popups that CorePresentation places around them.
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
    // The bottom bar under the board, on the canvas, and its two buttons within it.
    static constexpr float kBottomBarY = -760.0f;
    static constexpr float kSpawnerX = -200.0f;
    static constexpr float kStoreButtonX = 200.0f;
    static constexpr float kBottomButtonSide = 260.0f;

    // The board's templates and pictures as the scene sets them (tests build their boards from them too).
    static engine::Prefab TileTemplate();
    static engine::Prefab DishTemplate();
    static void SetBoardSprites(ElementManager& io_elements);

    // Registers the scene builder with the current engine.
    static void Register();
    // The scene builder itself, for an app that registers the scene with more placed in it.
    static void Build(engine::Scene i_scene);
    // A stand-in for the app's splash scene where the core scene is opened alone (tests, benchmarks, the
    // core-only simulation): the tables and the loaded profile, kept across scene loads. Created only when
    // missing; call it outside a scene build. In the app the splash scene places them and the start-up
    // routine loads them.
    static void PlaceProfileServices();
};
