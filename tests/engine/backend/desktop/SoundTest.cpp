/*
 * Checks that generated sounds and the mixer follow the engine's audio sources. SoundBank turns a
 * clip name into samples, and AudioBridge starts and stops Mixer voices to match the sources.
 * Nothing a source does reaches the mixer until Frame has stepped the engine and tracked it, so
 * the tests call Frame after each change.
 */
#include "engine/backend/desktop/Sound.h"

#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using engine::backend::desktop::AudioBridge;
using engine::backend::desktop::Mixer;
using engine::backend::desktop::SoundBank;

// Takes the peak of one mixed block, not an average, so a silent block gives exactly 0.
float Loudness(Mixer& io_mixer)
{
    std::vector<float> out(2048);
    io_mixer.Mix(out.data(), out.size());
    float peak = 0.0f;
    for (const float sample : out)
    {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

TEST(SoundBank, VoicesRiseWithTheLevelAndEveryNameSounds)
{
    // Zero crossings over the first tenth of a second count the pitch.
    const auto crossings = [](const std::vector<float>& i_samples)
    {
        int count = 0;
        // Starts at 1 because each sample is compared with the one before it; zero counts as
        // positive.
        for (std::size_t i = 1; i < i_samples.size() / 3; ++i)
        {
            count += (i_samples[i - 1] < 0.0f) != (i_samples[i] < 0.0f) ? 1 : 0;
        }
        return count;
    };
    EXPECT_LT(crossings(SoundBank::Voice(1)), crossings(SoundBank::Voice(13)));
    SoundBank bank;
    for (const char* name : {"dish_7", "music_0", "music_2", "coin", ""})
    {
        EXPECT_FALSE(bank.Get(name)->empty()) << name;
    }
    EXPECT_EQ(bank.Get("coin"), bank.Get("coin")); // made once
    EXPECT_GT(SoundBank::Music(1).size(), SoundBank::Voice(1).size());
}

class AudioBridgeTest : public test::EngineFixture
{
protected:
    engine::AudioSource& Source()
    {
        auto& source = engine::GameObject::Create("speaker").AddComponent<engine::AudioSource>();
        source.SetClip(engine::MakeAudioClip("music_0", 3.2f));
        source.SetLoop(true);
        return source;
    }
    // Tracking comes after the step, so the bridge sees the state this frame left behind.
    void Frame()
    {
        Step();
        m_bridge.Track(TheEngine());
    }

    // The bank and the mixer stand before the bridge because members are built in this order and
    // the bridge is built from both.
    SoundBank m_bank;
    Mixer m_mixer;
    AudioBridge m_bridge{m_bank, m_mixer};
};

TEST_F(AudioBridgeTest, PlayStopAndOneShotsReachTheMixer)
{
    engine::AudioSource& source = Source();
    source.Play();
    source.PlayOneShot(engine::MakeAudioClip("coin", 0.15f), 0.5f);
    Frame();
    EXPECT_EQ(m_mixer.voiceCount(), 2u);
    source.Stop(); // the one-shot plays on
    Frame();
    EXPECT_EQ(m_mixer.voiceCount(), 1u);
    EXPECT_TRUE(m_mixer.IsSounding(source.InstanceId()));
    source.Play();
    Frame();
    // Unlike Stop, disabling the source leaves no voice at all, the one-shot included.
    source.SetEnabled(false);
    Frame();
    EXPECT_EQ(m_mixer.voiceCount(), 0u);
}

TEST_F(AudioBridgeTest, VolumeAndTheGlobalPauseApply)
{
    engine::AudioSource& source = Source();
    source.SetVolume(1.0f);
    source.Play();
    Frame();
    const float loud = Loudness(m_mixer);
    EXPECT_GT(loud, 0.0f);
    // Stopping and playing again restarts the clip, so both peaks cover the same samples. A first
    // peak of 0.8 would need 0.2 here, give or take 0.016.
    source.Stop();
    source.SetVolume(0.25f);
    source.Play(); // the same opening, a quarter as loud
    Frame();
    EXPECT_NEAR(Loudness(m_mixer), loud * 0.25f, loud * 0.02f);
    engine::AudioListener::SetPause(true);
    Frame();
    EXPECT_EQ(Loudness(m_mixer), 0.0f);
    engine::AudioListener::SetPause(false);
    Frame();
    EXPECT_GT(Loudness(m_mixer), 0.0f);
}
} // namespace
