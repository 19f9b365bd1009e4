#pragma once

#include "engine/object/Prefab.h"

#include <string_view>

namespace engine
{
class Animator;
class GameObject;
} // namespace engine

// What the core scene shows and plays around the board: the sound player and its clip tables, the HUD
// (gold bar, doubler icons, level bar, settings button), the merge effects and floating gold texts, the
// fade panel, the store's panel, the settings, level-up, new-food and biography popups, and the clips of the board's
// animators. The UI lives on a screen-overlay canvas whose buttons take the finger through an event system.
class CorePresentation
{
public:
    static constexpr std::string_view kSupportAddress = "support@skilletstack.example";
    static constexpr float kLevelUpCloseDelay = 0.5f;
    static constexpr float kMenuVolume = 1.0f;
    static constexpr float kVoiceVolume = 0.8f;
    static constexpr float kMusicVolume = 0.5f;
    static constexpr int kDoublerHours = 4;
    static constexpr int kDoublerAllowed = 3;
    static constexpr float kWelcomeMinMinutes = 5.0f;
    static constexpr float kWelcomeMaxMinutes = 5.0f;
    static constexpr int kLevelToPrestige = 12;
    // At least 1, so that a prestige never lowers production (the bonus is a bare product).
    static constexpr float kPrestigeIncrease = 1.5f;

    // Places everything above in the scene being built; the canvas becomes the UI canvas.
    static void Place(engine::GameObject& io_canvas);

    // The clips (with their lengths and animation events) of the animators whose triggers the board sets.
    static void SetupTileAnimator(engine::Animator& io_animator);
    static void SetupDishAnimator(engine::Animator& io_animator);
    static void SetupCoverAnimator(engine::Animator& io_animator);
    static void SetupSpawnerAnimator(engine::Animator& io_animator);
    // The store's full-board message: shown for its animation, which removes it at its end.
    static engine::Prefab FullTextTemplate();
    // The look of a store item made by the scene's template: one row of the store's list.
    static void LayStoreItem(engine::GameObject& io_item);
};
