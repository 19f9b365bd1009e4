/*
 * Works out how far each animator's latest trigger has played and what scale, alpha and flash that
 * gives. Track has to run each frame before LookOf is asked, because it sets both the current time
 * and the table of tweens that LookOf reads. TweenLook holds the curves and depends on its
 * arguments alone.
 */
#include "engine/backend/desktop/Motion.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::backend::desktop
{

void MotionTracker::Track(Engine& io_engine)
{
    m_dNow = io_engine.clock().time();
    // Built afresh, so animators that are no longer found drop out of the table.
    std::unordered_map<std::uint64_t, Playing> alive;
    for (const Animator* animator : FindObjectsOfType<Animator>())
    {
        const std::uint64_t key = animator->gameObject().InstanceId();
        Playing state;
        if (const auto found = m_animators.find(key); found != m_animators.end())
        {
            state = found->second;
        }
        const auto& history = animator->triggerHistory();
        // Only the newest trigger plays: if two arrived since the last call, the earlier one is
        // passed over.
        if (history.size() > state.m_seenTriggers)
        {
            state.m_sTrigger = history.back();
            state.m_dStartTime = m_dNow;
            state.m_fLength = kTweenSeconds;
            for (const AnimationClip& clip : animator->clips())
            {
                if (clip.m_sName == animator->currentState() && clip.m_fLength > 0.0f)
                {
                    // A 0.6 second clip at speed 2 takes 0.3 seconds; the floor of 0.01 keeps a
                    // zero speed from dividing by zero.
                    state.m_fLength = clip.m_fLength / std::max(0.01f, animator->speed());
                }
            }
        }
        state.m_seenTriggers = history.size();
        alive.emplace(key, std::move(state));
    }
    m_animators = std::move(alive);
}

MotionLook MotionTracker::LookOf(const GameObject& i_object) const
{
    MotionLook look;
    for (const GameObject* object = &i_object; object != nullptr; object = object->parent())
    {
        const auto found = m_animators.find(object->InstanceId());
        // A negative start time marks an animator that has not been triggered yet.
        if (found == m_animators.end() || found->second.m_dStartTime < 0.0)
        {
            continue;
        }
        const auto elapsed = static_cast<float>(m_dNow - found->second.m_dStartTime);
        const MotionLook own = TweenLook(found->second.m_sTrigger, elapsed, found->second.m_fLength);
        look.m_fScale *= own.m_fScale;
        look.m_fAlpha *= own.m_fAlpha;
        look.m_fFlash = std::max(look.m_fFlash, own.m_fFlash);
    }
    return look;
}

MotionLook MotionTracker::TweenLook(const std::string& i_trigger, float i_fSeconds, float i_fLength)
{
    MotionLook look;
    // Tested before the range check below, which would give the idle look and show the object
    // again.
    if (i_trigger == "uncover" && i_fSeconds >= i_fLength)
    {
        look.m_fAlpha = 0.0f;
        return look;
    }
    if (i_fSeconds < 0.0f || i_fSeconds >= i_fLength || i_fLength <= 0.0f)
    {
        return look;
    }
    const float t = i_fSeconds / i_fLength;
    const float bump = std::sin(t * std::numbers::pi_v<float>); // 0 -> 1 -> 0
    if (i_trigger == "merge")
    {
        // Halfway through, the scale peaks at 1.35 and the flash is down to 0.3.
        look.m_fScale = 1.0f + 0.35f * bump;
        look.m_fFlash = 0.6f * (1.0f - t);
    }
    else if (i_trigger == "uncover")
    {
        look.m_fScale = 1.0f + 0.25f * t;
        look.m_fAlpha = 1.0f - t;
    }
    else if (i_trigger == "tap")
    {
        look.m_fScale = 1.0f - 0.15f * bump;
    }
    else if (i_trigger == "glow" || i_trigger == "xp")
    {
        look.m_fFlash = 0.7f * bump;
    }
    else
    {
        look.m_fScale = 1.0f + 0.1f * bump;
    }
    return look;
}

} // namespace engine::backend::desktop
