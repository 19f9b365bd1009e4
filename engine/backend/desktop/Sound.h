#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{
class Engine;
}

namespace engine::backend::desktop
{

using Samples = std::shared_ptr<const std::vector<float>>; // mono, kSampleRate

// The game ships no sounds: clips are synthesised from their names.
//   a name ending in a number (a dish level, "voice_12") is a voice rising a semitone per level;
//   "music_<n>" is one of three looping tunes from a small step sequencer;
//   any other name is a short blip whose pitch comes from the name.
class SoundBank
{
public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kMusicLoops = 3;

    // Made once per name and kept.
    Samples Get(std::string_view i_name);

    static std::vector<float> Voice(int i_level);
    static std::vector<float> Music(int i_tune);
    static std::vector<float> Blip(std::string_view i_name);

private:
    std::unordered_map<std::string, Samples> m_clips;
};

// Mixes the playing voices into a mono buffer. Its calls may come from the main thread and the audio
// thread: every call takes the lock.
class Mixer
{
public:
    struct Voice
    {
        std::uint64_t m_source = 0;
        Samples m_samples;
        std::size_t m_position = 0;
        std::size_t m_end = 0; // plays up to here (the clip's length)
        float m_fVolume = 1.0f;
        bool m_bLoop = false;
        bool m_bOneShot = false;
    };

    void Start(Voice i_voice);
    // Stops the source's set clip (one-shots go on), or every voice of it.
    void StopClip(std::uint64_t i_source);
    void StopAll(std::uint64_t i_source);
    void SetVolume(std::uint64_t i_source, float i_fVolume);
    void SetPaused(bool i_bPaused);
    bool IsSounding(std::uint64_t i_source) const;
    std::size_t voiceCount() const;

    // Adds every voice into o_out (which it clears first), advancing them; paused: silence.
    void Mix(float* o_out, std::size_t i_frames);

private:
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    bool m_bPaused = false;
};

// Follows the engine's audio sources each frame and plays what they start on the mixer: every new entry of a
// source's history starts a voice, a stopped or disabled source ends its voices, the source's volume and the
// global audio pause (and the application's pause) apply.
class AudioBridge
{
public:
    AudioBridge(SoundBank& io_bank, Mixer& io_mixer) : m_bank(io_bank), m_mixer(io_mixer) {}

    void Track(Engine& io_engine);

private:
    struct Followed
    {
        std::size_t m_seen = 0;
        float m_fVolume = 1.0f;
    };

    SoundBank& m_bank;
    Mixer& m_mixer;
    std::unordered_map<std::uint64_t, Followed> m_sources; // by the source's instance id
};

} // namespace engine::backend::desktop
