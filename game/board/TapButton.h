#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/UiLayout.h"

// The spawner button. Once the game is initialised it counts down TapPerDish seconds of game time per
// dish and then drops a covered dish on a random free cell: a level-4 dish under a Better3 cover or,
// from tile level 3, with MysteryChance percent a mystery dish of a higher level. A tap takes a second
// off the countdown. The countdown stops while the board is full or a tutorial step holds it. At the
// start and on resume it drops the dishes of the time away, muted, once the store part of the
// tutorial is complete.
class TapButton : public engine::Component
{
    ENGINE_COMPONENT(TapButton, "TapButton")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static TapButton* Instance() { return engine::Published<TapButton>(); }
    static engine::Event<> OnTap;

    void StartButton();
    void ButtonTapped();
    void SpawnElement(bool i_mute);
    void SpawnWhileAway();
    void ResetTimer() { m_timer = m_currentTapPerDish; }
    void UpdateButton();

    bool IsFull() const { return m_isFull; }
    bool GameStarted() const { return m_gameStarted; }
    float Timer() const { return m_timer; }

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> TimerBubble;
    engine::ObjectRef<engine::Text> TimerText;
    engine::ObjectRef<RectSize> DishButtonMask;
    engine::ObjectRef<engine::GameObject> FullTextGO;
    engine::ObjectRef<engine::Animator> ButtonAnimator;
    engine::ObjectRef<engine::Image> DishSilhouette;
    engine::ObjectRef<engine::Image> DishImage;
    engine::ObjectRef<engine::GameObject> TapFinger;
    engine::ObjectRef<engine::GameObject> MysteryMask;
    engine::ObjectRef<engine::GameObject> FasterMask;
    float TapPerDish = 10.0f;
    float MysteryChance = 10.0f;
    float TapFingerHintDelay = 5.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnDestroy() override;

private:
    void RefreshDisplay();
    engine::Routine FingerHint();

    engine::ServiceToken m_publication;

    bool m_gameStarted = false;
    float m_fullSize = 0.0f;
    float m_timer = 0.0f;
    float m_lastTapTimer = 0.0f;
    bool m_isFull = true;
    float m_currentTapPerDish = 0.0f;
    float m_currentMysteryChancePerDish = 0.0f;
    engine::Subscription m_gameInitialised;
    engine::Subscription m_tileCreated;
    engine::Subscription m_elementCreated;
};
