/*
 * Checks how long an audio source counts as playing, what it records of its one-shots, and how
 * clip lists are read from JSON. The source tests step a headless engine and then look at
 * isPlaying and the history, while the clip table tests need no engine.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClipTable.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class AudioTest : public test::EngineFixture
{
protected:
    engine::AudioSource& m_source = engine::GameObject::Create("music").AddComponent<engine::AudioSource>();
};

TEST_F(AudioTest, PlaysForTheClipLengthInRealTimeAndHoldsWhileAudioIsPaused)
{
    Step();
    m_source.SetClip(engine::MakeAudioClip("track", 1.0f));
    // With game time stopped, the clip can only run out if playback follows real time.
    engine::Time::SetTimeScale(0.0f);

    m_source.Play();
    m_runner.StepSeconds(0.5f, 0.1f);
    engine::AudioListener::SetPause(true);
    m_runner.StepSeconds(5.0f, 0.1f);
    EXPECT_TRUE(m_source.isPlaying());
    engine::AudioListener::SetPause(false);
    // The clip has played 0.5 s, the 5 s under pause do not count, and 0.6 s more pass its length
    // of 1 s.
    m_runner.StepSeconds(0.6f, 0.1f);

    EXPECT_FALSE(m_source.isPlaying());
}

TEST_F(AudioTest, OneShotsAreRecordedAndADisabledSourcePlaysNothing)
{
    Step();
    m_source.SetVolume(0.5f);
    m_source.PlayOneShot(engine::MakeAudioClip("merge", 0.2f), 0.5f);
    EXPECT_TRUE(m_source.isPlaying());

    m_source.SetEnabled(false);
    m_source.PlayOneShot(engine::MakeAudioClip("tap", 0.2f));

    EXPECT_FALSE(m_source.isPlaying());
    // The one-shot sent to the disabled source is not recorded.
    ASSERT_EQ(m_source.history().size(), 1u);
    EXPECT_EQ(m_source.history()[0].m_sClip, "merge");
    // The source's volume times the shot's own: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(m_source.history()[0].m_fVolume, 0.25f);
}

TEST(AudioClipTable, ClipsKeepTheirPlacesAndBadEntriesReadAsNone)
{
    const std::string table = R"({"misc": [{"name": "pop", "length": 0.5}, {"name": "", "length": 1},
                                           {"name": "late", "length": -1}, 7, {"name": "tail", "length": 2}]})";
    const std::vector<engine::AudioClipRef> clips = engine::ReadAudioClipList(table, "misc");
    // Bad entries stay in the list as null, so an index into the table still means the same clip.
    ASSERT_EQ(clips.size(), 5u);
    EXPECT_EQ(clips[0]->m_sName, "pop");
    EXPECT_FLOAT_EQ(clips[0]->m_fLength, 0.5f);
    EXPECT_EQ(clips[1], nullptr);
    EXPECT_EQ(clips[2], nullptr);
    EXPECT_EQ(clips[3], nullptr);
    EXPECT_EQ(clips[4]->m_sName, "tail");

    // A missing list and text that does not parse both give an empty result.
    EXPECT_TRUE(engine::ReadAudioClipList(table, "music").empty());
    EXPECT_TRUE(engine::ReadAudioClipList("not json", "misc").empty());
}

} // namespace
