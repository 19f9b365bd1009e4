/*
 * Simulates playback as timers, without producing sound. Starting a clip records it in the
 * history, and Update then counts the set clip up and each one-shot down until they end. The pause
 * flag lives in the current engine, so without one audio reads as not paused.
 */
#include "engine/audio/Audio.h"

#include "engine/object/Engine.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine
{

bool AudioListener::pause()
{
    const Engine* engine = Engine::Current();
    return engine != nullptr && engine->audioPaused();
}

void AudioListener::SetPause(bool i_bPaused)
{
    if (Engine* engine = Engine::Current())
    {
        engine->SetAudioPaused(i_bPaused);
    }
}

void AudioSource::Play()
{
    if (!isActiveAndEnabled() || m_clip == nullptr)
    {
        return;
    }
    m_bPlaying = true;
    m_fTime = 0.0f;
    m_history.push_back({m_clip->m_sName, m_fVolume, false});
}

void AudioSource::Stop()
{
    m_bPlaying = false;
    m_fTime = 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipRef& i_clip, float i_fVolumeScale)
{
    if (!isActiveAndEnabled() || i_clip == nullptr)
    {
        return;
    }
    // Each one-shot has its own countdown, so several can overlap, even of the same clip.
    m_oneShotsLeft.push_back(i_clip->m_fLength);
    m_history.push_back({i_clip->m_sName, m_fVolume * i_fVolumeScale, true});
}

bool AudioSource::isPlaying() const
{
    return m_bPlaying || !m_oneShotsLeft.empty();
}

void AudioSource::Update()
{
    if (AudioListener::pause())
    {
        return;
    }
    // Unscaled time keeps clips at real speed when game time is slowed or stopped.
    const float delta = Time::unscaledDeltaTime();
    for (float& left : m_oneShotsLeft)
    {
        left -= delta;
    }
    std::erase_if(m_oneShotsLeft, [](float i_left) { return i_left <= 0.0f; });
    if (!m_bPlaying || m_clip == nullptr)
    {
        return;
    }
    m_fTime += delta;
    if (m_fTime >= m_clip->m_fLength)
    {
        // A looping clip of length 0 must stop here, as subtracting 0 below would never end.
        if (m_bLoop && m_clip->m_fLength > 0.0f)
        {
            // Keeps the overshoot across several loops: 6.5 seconds into a 2 second clip becomes
            // 0.5.
            while (m_fTime >= m_clip->m_fLength)
            {
                m_fTime -= m_clip->m_fLength;
            }
        }
        else
        {
            Stop();
        }
    }
}

void AudioSource::OnDisable()
{
    Stop();
    m_oneShotsLeft.clear();
}

} // namespace engine
