#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine
{
class Animator;
class Engine;
class GameObject;
} // namespace engine

namespace engine::backend::desktop
{

// How an object looks while its animator's latest trigger plays: a scale, an alpha and a white flash.
struct MotionLook
{
    float m_fScale = 1.0f;
    float m_fAlpha = 1.0f;
    float m_fFlash = 0.0f;

    bool IsIdle() const { return m_fScale == 1.0f && m_fAlpha == 1.0f && m_fFlash == 0.0f; }
};

// Turns animator triggers into short tweens on the game clock. Each frame Track reads every animator's
// trigger history; a new trigger restarts that animator's tween, which lasts as long as the clip the trigger
// plays (kTweenSeconds when it plays none). An uncovered object stays hidden after its tween.
class MotionTracker
{
public:
    static constexpr float kTweenSeconds = 0.3f;

    void Track(Engine& io_engine);
    // The look of an object (its own animator's tween combined with those of its ancestors).
    MotionLook LookOf(const GameObject& i_object) const;

    // The look of a trigger t seconds into its tween (an unknown trigger pulses gently).
    static MotionLook TweenLook(const std::string& i_trigger, float i_fSeconds, float i_fLength = kTweenSeconds);

private:
    struct Playing
    {
        std::size_t m_seenTriggers = 0;
        std::string m_sTrigger;
        double m_dStartTime = -1.0;
        float m_fLength = kTweenSeconds;
    };

    std::unordered_map<std::uint64_t, Playing> m_animators; // by the animator's object's instance id
    double m_dNow = 0.0;
};

} // namespace engine::backend::desktop
