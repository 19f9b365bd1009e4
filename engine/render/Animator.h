#pragma once

#include "engine/object/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// A named animation with its length and the animation events it fires (by operation name, at seconds).
struct AnimationClip
{
    struct EventMark
    {
        float m_fTime;
        std::string m_sFunction;
    };

    std::string m_sName;
    float m_fLength = 1.0f;
    std::vector<EventMark> m_events;
    // A looping clip starts over at its end and fires its events again on each pass.
    bool m_bLoop = false;
};

// A small animator model: states are clips; a trigger records itself and, when a transition names it, plays
// that state. The playing state advances with game time x speed and fires its events as it passes them,
// calling the operations registered under their names (what a scene wires up). A state stops at its end
// unless its clip loops; the default state plays each time the animator is enabled and whenever a
// non-looping state has ended.
class Animator : public Component
{
    ENGINE_COMPONENT(Animator, "Engine.Animator")

public:
    void AddClip(AnimationClip i_clip) { m_clips.push_back(std::move(i_clip)); }
    const std::vector<AnimationClip>& clips() const { return m_clips; }
    // The state played on enable and after every other state ends; empty for none.
    void SetDefaultState(std::string i_state) { m_sDefaultState = std::move(i_state); }
    const std::string& defaultState() const { return m_sDefaultState; }
    bool isPlaying() const { return m_bPlaying; }
    // The trigger plays the state when set.
    void AddTransition(std::string i_trigger, std::string i_state)
    {
        m_transitions[std::move(i_trigger)] = std::move(i_state);
    }
    void SetEventHandler(std::string i_function, std::function<void()> i_handler)
    {
        m_handlers[std::move(i_function)] = std::move(i_handler);
    }

    void SetTrigger(std::string_view i_trigger);
    void ResetTrigger(std::string_view i_trigger);
    // Every trigger set so far, in order (tests and the desktop backend read it).
    const std::vector<std::string>& triggerHistory() const { return m_triggerHistory; }
    bool IsTriggerSet(std::string_view i_trigger) const;

    // Plays a state from a normalised time (0 = start, 1 = end); an unknown state is ignored.
    void Play(std::string_view i_state, int i_layer = -1, float i_fNormalizedTime = 0.0f);
    const std::string& currentState() const { return m_sState; }
    float normalizedTime() const;
    float speed() const { return m_fSpeed; }
    void SetSpeed(float i_fSpeed) { m_fSpeed = i_fSpeed; }
    // Calls the operation registered under the name; false when none is.
    bool FireEvent(std::string_view i_function);

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimationClip* FindClip(std::string_view i_name) const;
    // Advances the playing clip by i_fDelta seconds.
    void Advance(float i_fDelta);

    std::vector<AnimationClip> m_clips;
    std::map<std::string, std::string, std::less<>> m_transitions;
    std::map<std::string, std::function<void()>, std::less<>> m_handlers;
    std::vector<std::string> m_triggerHistory;
    std::vector<std::string> m_setTriggers;
    std::string m_sState;
    // The playing state's clip, by place: clips are only ever added, and a handler adding one moves the list.
    std::size_t m_iClip = 0;
    std::string m_sDefaultState;
    float m_fTime = 0.0f;
    float m_fSpeed = 1.0f;
    bool m_bPlaying = false;
    bool m_bFresh = false; // events at the start time still fire
};

// A particle effect: Play runs it for its duration of game time.
class ParticleSystem : public Component
{
    ENGINE_COMPONENT(ParticleSystem, "Engine.ParticleSystem")

public:
    float duration() const { return m_fDuration; }
    void SetDuration(float i_fSeconds) { m_fDuration = i_fSeconds; }
    void Play();
    void Stop() { m_bPlaying = false; }
    bool isPlaying() const { return m_bPlaying; }
    float time() const { return m_fTime; }
    int playCount() const { return m_iPlayCount; }

protected:
    void Update() override;

private:
    float m_fDuration = 1.0f;
    float m_fTime = 0.0f;
    bool m_bPlaying = false;
    int m_iPlayCount = 0;
};

} // namespace engine
