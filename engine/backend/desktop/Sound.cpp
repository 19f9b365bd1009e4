/*
 * Synthesises mono clips from their names, mixes them into a buffer, and starts and stops them as
 * the engine's audio sources change. Track turns each source's new history entries into voices
 * with samples from the bank, then stops voices or changes their volume by instance id; Mix reads
 * those voices and advances them. The mixer's voice list is guarded by its mutex. The bank's clip
 * map and the bridge's source map have no lock, so Get and Track must not run concurrently on the
 * same objects.
 */
#include "engine/backend/desktop/Sound.h"

#include "engine/audio/Audio.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine::backend::desktop
{

namespace
{
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);

std::size_t Frames(float i_fSeconds)
{
    // The fraction is dropped: 0.35 s is 7717 frames, not 7717.5.
    return static_cast<std::size_t>(i_fSeconds * kRate);
}

// A plucked tone: a sine with a little of its octave, quick attack, exponential decay.
void AddNote(std::vector<float>& io_out, std::size_t i_start, float i_fHz, float i_fSeconds, float i_fGain)
{
    // Adds to what the buffer already holds, so notes may overlap; whatever would run past the
    // buffer's end is cut off.
    const std::size_t length = Frames(i_fSeconds);
    for (std::size_t i = 0; i < length && i_start + i < io_out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        // The attack reaches full level after 1/200 s, about 110 frames, which avoids a click at
        // the start. The decay is scaled by the note's length, so any note has fallen to exp(-6),
        // about 0.25%, when it ends.
        const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * 6.0f / i_fSeconds);
        const float wave = std::sin(kTwoPi * i_fHz * t) + 0.3f * std::sin(kTwoPi * 2.0f * i_fHz * t);
        io_out[i_start + i] += i_fGain * envelope * wave;
    }
}

float Semitones(float i_fBase, int i_steps)
{
    // Twelve steps double the frequency: 12 steps over 220 Hz give 440 Hz.
    return i_fBase * std::pow(2.0f, static_cast<float>(i_steps) / 12.0f);
}

// "voice_12" gives 12. A name without final digits, or with a number too large for an int, gives
// nothing; Get then makes a blip, or tune 0 for a music name.
std::optional<int> TrailingNumber(std::string_view i_name)
{
    std::size_t start = i_name.size();
    while (start > 0 && i_name[start - 1] >= '0' && i_name[start - 1] <= '9')
    {
        --start;
    }
    if (start == i_name.size())
    {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(i_name.data() + start, i_name.data() + i_name.size(), value);
    if (error != std::errc())
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

Samples SoundBank::Get(std::string_view i_name)
{
    const std::string key(i_name);
    if (const auto found = m_clips.find(key); found != m_clips.end())
    {
        return found->second;
    }
    std::vector<float> samples;
    // The prefix is tested before the number, because "music_2" also ends in digits and would
    // otherwise become a voice.
    if (i_name.substr(0, 6) == "music_")
    {
        samples = Music(TrailingNumber(i_name).value_or(0));
    }
    else if (const auto level = TrailingNumber(i_name))
    {
        samples = Voice(*level);
    }
    else
    {
        samples = Blip(i_name);
    }
    // The samples are shared and const: a playing voice keeps its clip alive by itself, and later
    // requests for the name reuse the same buffer.
    auto made = std::make_shared<const std::vector<float>>(std::move(samples));
    m_clips.emplace(key, made);
    return made;
}

std::vector<float> SoundBank::Voice(int i_level)
{
    std::vector<float> out(Frames(0.35f), 0.0f);
    // The clamp limits the pitch to five octaves, 220 to 7040 Hz; a level of 75 sounds like 60.
    const float hz = Semitones(220.0f, std::clamp(i_level, 0, 60));
    AddNote(out, 0, hz, 0.35f, 0.5f);
    // A quieter second note at one and a half times the frequency. It ends at 0.31 s, inside the
    // 0.35 s buffer.
    AddNote(out, Frames(0.06f), hz * 1.5f, 0.25f, 0.25f);
    return out;
}

std::vector<float> SoundBank::Music(int i_tune)
{
    // Sixteen steps of a bass and a melody per tune, as semitones over A (-1: rest).
    static constexpr std::array<std::array<int, 16>, kMusicLoops> kMelodies{{
        {0, 4, 7, 12, 7, 4, 0, -1, 2, 5, 9, 14, 9, 5, 2, -1},
        {0, -1, 3, 5, 7, -1, 5, 3, 0, -1, 3, 5, 10, 7, 5, 3},
        {12, 11, 7, 4, 5, 7, 9, -1, 12, 14, 12, 9, 7, 5, 4, -1},
    }};
    static constexpr std::array<std::array<int, 4>, kMusicLoops> kBass{{{0, 5, 7, 5}, {0, 3, 8, 7}, {0, 9, 5, 7}}};
    // Numbers beyond the table wrap round: tune 4 plays tune 1.
    const auto tune = static_cast<std::size_t>(std::abs(i_tune) % kMusicLoops);
    constexpr float kStep = 0.2f;
    std::vector<float> out(Frames(kStep * 16.0f), 0.0f);
    for (std::size_t step = 0; step < 16; ++step)
    {
        if (const int note = kMelodies[tune][step]; note >= 0)
        {
            // A melody note lasts one and a half steps and so overlaps the next. One started on
            // the last step, at 3.0 s, is cut at the loop's end at 3.2 s.
            AddNote(out, Frames(kStep * static_cast<float>(step)), Semitones(440.0f, note), kStep * 1.5f, 0.18f);
        }
        if (step % 4 == 0)
        {
            // One bass note is held for four steps, so step 8 takes entry 2 of the bass row.
            AddNote(out, Frames(kStep * static_cast<float>(step)), Semitones(110.0f, kBass[tune][step / 4]),
                    kStep * 4.0f, 0.25f);
        }
    }
    return out;
}

std::vector<float> SoundBank::Blip(std::string_view i_name)
{
    // A 32-bit FNV-1a hash, so a name keeps its pitch from run to run. The cast to unsigned char
    // makes non-ASCII characters hash alike whether char is signed or not.
    std::uint32_t hash = 2166136261U;
    for (const char c : i_name)
    {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    std::vector<float> out(Frames(0.15f), 0.0f);
    AddNote(out, 0, Semitones(330.0f, static_cast<int>(hash % 24)), 0.15f, 0.45f);
    return out;
}

void Mixer::Start(Voice i_voice)
{
    if (i_voice.m_samples == nullptr || i_voice.m_samples->empty())
    {
        return;
    }
    // An end of 0 stands for the whole clip, and a longer end is cut to the samples there are; Mix
    // relies on this when it indexes without a further check.
    i_voice.m_end = std::min(i_voice.m_end == 0 ? i_voice.m_samples->size() : i_voice.m_end, i_voice.m_samples->size());
    const std::lock_guard lock(m_mutex);
    m_voices.push_back(std::move(i_voice));
}

void Mixer::StopClip(std::uint64_t i_source)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& i_v) { return i_v.m_source == i_source && !i_v.m_bOneShot; });
}

void Mixer::StopAll(std::uint64_t i_source)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& i_v) { return i_v.m_source == i_source; });
}

void Mixer::SetVolume(std::uint64_t i_source, float i_fVolume)
{
    const std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices)
    {
        if (voice.m_source == i_source && !voice.m_bOneShot)
        {
            voice.m_fVolume = i_fVolume;
        }
    }
}

void Mixer::SetPaused(bool i_bPaused)
{
    const std::lock_guard lock(m_mutex);
    m_bPaused = i_bPaused;
}

bool Mixer::IsSounding(std::uint64_t i_source) const
{
    const std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& i_v) { return i_v.m_source == i_source; });
}

std::size_t Mixer::voiceCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_voices.size();
}

void Mixer::Mix(float* o_out, std::size_t i_frames)
{
    // Cleared before the pause check, so a paused mixer gives silence. The positions stay put, and
    // voices resume where they were.
    std::fill(o_out, o_out + i_frames, 0.0f);
    const std::lock_guard lock(m_mutex);
    if (m_bPaused)
    {
        return;
    }
    for (Voice& voice : m_voices)
    {
        const std::vector<float>& samples = *voice.m_samples;
        for (std::size_t i = 0; i < i_frames && voice.m_position < voice.m_end; ++i)
        {
            o_out[i] += samples[voice.m_position] * voice.m_fVolume;
            // Wrapping happens within the sample loop, so a short clip can repeat several times in
            // one buffer. With an end of 3, position 2 steps to 3 and back to 0, so a looping
            // voice is not taken for a finished one below.
            if (++voice.m_position >= voice.m_end && voice.m_bLoop)
            {
                voice.m_position = 0;
            }
        }
    }
    std::erase_if(m_voices, [](const Voice& i_v) { return i_v.m_position >= i_v.m_end; });
    for (std::size_t i = 0; i < i_frames; ++i)
    {
        // Clamped only after all voices are summed: 0.8 + 0.7 gives 1.0, while 0.8 + 0.7 - 0.6
        // keeps its 0.9.
        o_out[i] = std::clamp(o_out[i], -1.0f, 1.0f);
    }
}

void AudioBridge::Track(Engine& io_engine)
{
    m_mixer.SetPaused(io_engine.audioPaused() || io_engine.IsPaused());
    std::unordered_map<std::uint64_t, Followed> alive;
    for (const AudioSource* source : FindObjectsOfType<AudioSource>(true))
    {
        const std::uint64_t id = source->InstanceId();
        Followed followed;
        if (const auto found = m_sources.find(id); found != m_sources.end())
        {
            followed = found->second;
        }
        const auto& history = source->history();
        // Starts at the first entry not yet handled: with 3 seen and 5 in the history, entries 3
        // and 4 are played. A source met for the first time has 0 seen, so its earlier plays sound
        // too.
        for (std::size_t i = followed.m_seen; i < history.size(); ++i)
        {
            const AudioSource::Played& played = history[i];
            if (!played.m_bOneShot)
            {
                m_mixer.StopClip(id); // Play restarts the set clip
            }
            Mixer::Voice voice;
            voice.m_source = id;
            voice.m_samples = m_bank.Get(played.m_sClip);
            voice.m_fVolume = played.m_fVolume;
            voice.m_bOneShot = played.m_bOneShot;
            voice.m_bLoop = !played.m_bOneShot && source->loop();
            const AudioClip* clip = played.m_bOneShot ? nullptr : source->clip().get();
            if (clip != nullptr && !voice.m_bLoop)
            {
                // A clip of 0.5 s ends at frame 11025. The minimum of 1 matters because Start
                // would read an end of 0 as the whole clip.
                voice.m_end = std::max<std::size_t>(1, static_cast<std::size_t>(clip->m_fLength * kRate));
            }
            m_mixer.Start(std::move(voice));
        }
        followed.m_seen = history.size();
        // Checked after the new entries are started, so a play followed by a stop or a disable
        // between two calls is ended in this same pass.
        if (!source->isActiveAndEnabled())
        {
            m_mixer.StopAll(id);
        }
        else if (!source->isClipPlaying())
        {
            m_mixer.StopClip(id);
        }
        else if (source->volume() != followed.m_fVolume)
        {
            // Sent only on a change, which saves taking the lock and scanning the voices.
            // One-shots keep the volume they started with.
            m_mixer.SetVolume(id, source->volume());
        }
        followed.m_fVolume = source->volume();
        alive.emplace(id, followed);
    }
    // Sources that were followed last time but not found now are gone, and nothing else would end
    // their voices, looping ones above all.
    for (const auto& [id, followed] : m_sources)
    {
        if (!alive.contains(id))
        {
            m_mixer.StopAll(id);
        }
    }
    m_sources = std::move(alive);
}

} // namespace engine::backend::desktop
