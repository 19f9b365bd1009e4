#pragma once

#include "engine/object/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

// A sound asset: a name and its length in seconds.
struct AudioClip
{
    std::string m_sName;
    float m_fLength = 1.0f;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

inline AudioClipRef MakeAudioClip(std::string i_name, float i_fLength)
{
    return std::make_shared<const AudioClip>(AudioClip{std::move(i_name), i_fLength});
}

// The global audio pause of the current engine: while set, no source advances.
class AudioListener
{
public:
    static bool pause();
    static void SetPause(bool i_bPaused);
};

// Plays clips (data only: the desktop backend makes the sound). Play runs the set clip for its length in real
// time; PlayOneShot plays a clip over it without changing the set clip. Disabling or deactivating stops it.
class AudioSource : public Component
{
    ENGINE_COMPONENT(AudioSource, "Engine.AudioSource")

public:
    struct Played
    {
        std::string m_sClip;
        float m_fVolume;
        bool m_bOneShot;
    };

    const AudioClipRef& clip() const { return m_clip; }
    void SetClip(AudioClipRef i_clip) { m_clip = std::move(i_clip); }
    float volume() const { return m_fVolume; }
    void SetVolume(float i_fVolume) { m_fVolume = i_fVolume < 0.0f ? 0.0f : (i_fVolume > 1.0f ? 1.0f : i_fVolume); }
    bool loop() const { return m_bLoop; }
    void SetLoop(bool i_bLoop) { m_bLoop = i_bLoop; }

    void Play();
    void Stop();
    void PlayOneShot(const AudioClipRef& i_clip, float i_fVolumeScale = 1.0f);
    // The set clip or a one-shot is still sounding.
    bool isPlaying() const;
    // The set clip (not a one-shot) is playing.
    bool isClipPlaying() const { return m_bPlaying; }
    float time() const { return m_fTime; }
    // Every clip started, in order (tests read it).
    const std::vector<Played>& history() const { return m_history; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    AudioClipRef m_clip;
    float m_fVolume = 1.0f;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    float m_fTime = 0.0f;
    std::vector<float> m_oneShotsLeft;
    std::vector<Played> m_history;
};

} // namespace engine
