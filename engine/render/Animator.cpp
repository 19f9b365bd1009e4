/*
 * Runs clip playback and timed particle effects on game time. A trigger with a transition leads to
 * Play, which picks the clip and start time; Update then hands each frame's scaled time to
 * Advance, which moves the time, fires the events passed and decides whether to loop, stop or
 * return to the default state. Handlers run inside Advance and may call back into the animator, so
 * it copies what it needs first and checks afterwards whether the state has changed.
 */
#include "engine/render/Animator.h"

#include "engine/object/Private/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine
{

void Animator::SetTrigger(std::string_view i_trigger)
{
    m_triggerHistory.emplace_back(i_trigger);
    // A trigger with a transition is used up at once and never joins the set triggers, even if its
    // state has no clip.
    if (const auto transition = m_transitions.find(i_trigger); transition != m_transitions.end())
    {
        Play(transition->second);
        return;
    }
    if (!IsTriggerSet(i_trigger))
    {
        m_setTriggers.emplace_back(i_trigger);
    }
}

void Animator::ResetTrigger(std::string_view i_trigger)
{
    std::erase(m_setTriggers, i_trigger);
}

bool Animator::IsTriggerSet(std::string_view i_trigger) const
{
    return std::find(m_setTriggers.begin(), m_setTriggers.end(), i_trigger) != m_setTriggers.end();
}

const AnimationClip* Animator::FindClip(std::string_view i_name) const
{
    for (const AnimationClip& clip : m_clips)
    {
        if (clip.m_sName == i_name)
        {
            return &clip;
        }
    }
    return nullptr;
}

void Animator::Play(std::string_view i_state, int /*i_layer*/, float i_fNormalizedTime)
{
    const AnimationClip* clip = FindClip(i_state);
    if (clip == nullptr)
    {
        return;
    }
    m_sState = clip->m_sName;
    // The clip's offset in the list; unlike the pointer, it stays valid when AddClip makes the
    // list reallocate.
    m_iClip = static_cast<std::size_t>(clip - m_clips.data());
    // The start is a fraction of the length: 0.25 of a 2 second clip starts at 0.5 seconds.
    m_fTime = std::clamp(i_fNormalizedTime, 0.0f, 1.0f) * clip->m_fLength;
    m_bPlaying = true;
    m_bFresh = true;
}

float Animator::normalizedTime() const
{
    const AnimationClip* clip = FindClip(m_sState);
    return clip != nullptr && clip->m_fLength > 0.0f ? m_fTime / clip->m_fLength : 0.0f;
}

bool Animator::FireEvent(std::string_view i_function)
{
    const auto handler = m_handlers.find(i_function);
    // An empty std::function counts as no receiver, since calling it would throw.
    if (handler == m_handlers.end() || !handler->second)
    {
        detail::LogWarning("Animation event " + std::string(i_function) + " on " + name() + " has no receiver.");
        return false;
    }
    // Copy: the handler may replace itself.
    const std::function<void()> call = handler->second;
    call();
    return true;
}

void Animator::OnEnable()
{
    if (!m_sDefaultState.empty())
    {
        Play(m_sDefaultState);
    }
}

void Animator::Update()
{
    if (!m_bPlaying)
    {
        return;
    }
    Advance(Time::deltaTime() * m_fSpeed);
}

void Animator::Advance(float i_fDelta)
{
    // Play is the only way to a state, and it names the first clip of the name: the clip's place stands for the
    // state's name.
    const std::size_t state = m_iClip;
    const AnimationClip& clip = m_clips[state];
    // Copied out now because a handler that adds a clip can invalidate the reference.
    const float length = clip.m_fLength;
    const bool loop = clip.m_bLoop;
    const float from = m_fTime;
    const bool fresh = m_bFresh;
    m_bFresh = false;
    const bool wraps = loop && length > 0.0f && from + i_fDelta >= length;
    const float to = std::min(from + i_fDelta, length);
    m_fTime = to;
    const bool ends = !loop && to >= length;
    if (ends)
    {
        m_bPlaying = false;
    }
    // Collect the names first: a handler may play another state.
    std::vector<std::string> due;
    for (const AnimationClip::EventMark& mark : clip.m_events)
    {
        // The window excludes its start and includes its end, so a mark at 0.5 fires once across
        // the steps 0.4 to 0.5 and 0.5 to 0.6. A fresh start also includes its first instant, or
        // marks at time 0 would be missed.
        if ((mark.m_fTime > from || (fresh && mark.m_fTime >= from)) && mark.m_fTime <= to)
        {
            due.push_back(mark.m_sFunction);
        }
    }
    for (const std::string& function : due)
    {
        FireEvent(function);
    }
    if (m_iClip != state || m_fTime != to)
    {
        return; // a handler played a state
    }
    if (wraps)
    {
        // One pass per frame at most: the rest of a long frame starts the next pass.
        m_fTime = 0.0f;
        m_bFresh = true;
        // With length 1, time 0.9 and a step of 0.3, the rest is 0.2 and the next pass begins with
        // it. The cap at one length means the nested call has nothing left over, so the recursion
        // stops there.
        const float rest = std::min(from + i_fDelta - length, length);
        if (rest > 0.0f)
        {
            Advance(rest);
        }
    }
    else if (ends && !m_sDefaultState.empty() && m_sDefaultState != m_clips[state].m_sName)
    {
        Play(m_sDefaultState);
    }
}

void ParticleSystem::Play()
{
    m_bPlaying = true;
    m_fTime = 0.0f;
    // Counts each call, including one that restarts an effect still running.
    ++m_iPlayCount;
}

void ParticleSystem::Update()
{
    if (!m_bPlaying)
    {
        return;
    }
    m_fTime += Time::deltaTime();
    if (m_fTime >= m_fDuration)
    {
        m_bPlaying = false;
    }
}

} // namespace engine
