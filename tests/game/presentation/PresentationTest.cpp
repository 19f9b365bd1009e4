/*
 * Checks the sound, level bar, gold, fade and effect components by driving a started game world
 * and reading back what they leave in the scene: texts, active flags, source histories and object
 * lifetimes. Most tests share a fixture that owns a temporary data folder and a world. They change
 * the profile or raise an event, step frames so the components can react, then compare. A second,
 * smaller fixture wires a bare sound component to its own sources, which lets the playlist order
 * be tested without a profile. Objects expected to disappear are held through object references
 * that read as false once the object is gone.
 */
#include "../core/CoreWorld.h"
#include "engine/object/GameObject.h"
#include "engine/object/Prefab.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/DataManager.h"
#include "game/popups/SettingsController.h"
#include "game/presentation/BannerManager.h"
#include "game/presentation/ExperienceFXController.h"
#include "game/presentation/FadePanel.h"
#include "game/presentation/FastCoinsButonController.h"
#include "game/presentation/GoldBar.h"
#include "game/presentation/GoldFarmCreator.h"
#include "game/presentation/LevelBar.h"
#include "game/presentation/SoundFactory.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using MiscType = SoundFactory::MiscType;

// Keeps the order of the history, so back() is the latest sound and std::count tells how often one
// clip was played. The history is not reset between steps, which is why callers compare with an
// earlier size or count a single name.
std::vector<std::string> Played(const engine::AudioSource& i_source)
{
    std::vector<std::string> names;
    for (const engine::AudioSource::Played& played : i_source.history())
    {
        names.push_back(played.m_sClip);
    }
    return names;
}

// The order is menu, voice, music, and the literal vectors in the silencing test depend on it:
// {1.0, 0.8, 0.5} means a menu volume of 1.0 and a music volume of 0.5.
std::vector<float> Volumes(const SoundFactory& i_sounds)
{
    return {i_sounds.MenuSource->volume(), i_sounds.VoiceSource->volume(), i_sounds.MusicSource->volume()};
}

class PresentationTest : public ::testing::Test
{
protected:
    SoundFactory& Sounds() const { return *SoundFactory::Instance(); }
    template <class T>
    T& Find() const
    {
        T* found = engine::FindObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Members are built in this order and destroyed in reverse, so the temporary folder exists
    // before the world starts and outlives it. Swapping the two would let the world start without
    // it.
    test::TempDataFolder m_folder;
    test::CoreWorld m_world;
};

TEST_F(PresentationTest, TheShippedClipTablesCoverEveryDishLevelAndMiscSound)
{
    // A clip reference converts to bool, so one empty entry makes this false. An empty vector
    // would give true, hence the size checks that come first.
    const auto all = [](const std::vector<engine::AudioClipRef>& i_clips)
    { return std::all_of(i_clips.begin(), i_clips.end(), [](const engine::AudioClipRef& i_clip) { return i_clip; }); };
    // Level 0 has an entry too, so a table indexed by level needs one more place than the highest
    // level. The misc table is indexed by the enumerator's value, so its size has to equal Noof.
    EXPECT_EQ(Sounds().ElementSounds.size(), static_cast<std::size_t>(PlayerProfile::m_maxEltLevel + 1));
    EXPECT_EQ(Sounds().MiscSounds.size(), static_cast<std::size_t>(MiscType::Noof));
    EXPECT_GE(Sounds().MusicClips.size(), 1u);
    EXPECT_TRUE(all(Sounds().ElementSounds));
    EXPECT_TRUE(all(Sounds().MiscSounds));
    EXPECT_TRUE(all(Sounds().MusicClips));
    // Sizes and filled entries say nothing about order. This samples one entry to show that the
    // table's order matches the enum.
    EXPECT_EQ(Sounds().MiscSounds[static_cast<std::size_t>(MiscType::TileAppear)]->m_sName, "sfx_tileAppear");
}

TEST_F(PresentationTest, EachSettingEnablesItsSourcesAndADisabledSourcePlaysNothing)
{
    struct Case
    {
        bool m_bSfx;
        bool m_bMusic;
    };
    // The cases run in one world, so each starts from the settings the previous one left: first
    // both on, then effects off, then both flipped, then effects off again with music still off.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}})
    {
        SCOPED_TRACE(std::string("sfx ") + (c.m_bSfx ? "on" : "off") + ", music " + (c.m_bMusic ? "on" : "off"));
        m_world.Profile().SetSFXOn(c.m_bSfx);
        m_world.Profile().SetMusicOn(c.m_bMusic);
        // Raised after both setters, so that listeners read the pair of flags that belongs to this
        // case.
        SettingsController::OnSettingsChanged.Raise();
        m_world.Step(); // the music starts at the end of the frame after the first settings update
        // The histories still hold sounds from the start and from earlier cases, so only the
        // growth after this point is compared.
        const std::size_t menuBefore = Sounds().MenuSource->history().size();
        const std::size_t voiceBefore = Sounds().VoiceSource->history().size();

        Sounds().PlayMiscSound(MiscType::LevelUp);
        Sounds().PlayElementSound(3);

        // The misc sound goes to the menu source and the dish sound to the voice source, so each
        // history may grow by one at most.
        EXPECT_EQ(Sounds().MenuSource->history().size() - menuBefore, c.m_bSfx ? 1u : 0u);
        EXPECT_EQ(Sounds().VoiceSource->history().size() - voiceBefore, c.m_bSfx ? 1u : 0u);
        EXPECT_EQ(Sounds().MusicSource->enabled(), c.m_bMusic);
        EXPECT_EQ(Sounds().MusicSource->isPlaying(), c.m_bMusic);
        if (c.m_bSfx)
        {
            EXPECT_EQ(Played(*Sounds().MenuSource).back(), "sfx_levelUp");
            EXPECT_EQ(Played(*Sounds().VoiceSource).back(), "voice_dish_03");
        }
        m_world.StepSeconds(1.0f);
    }
}

TEST_F(PresentationTest, SilencingIsNotCountedAndAPrestigeIsSilent)
{
    const std::vector<float> scene = Volumes(Sounds());
    EXPECT_EQ(scene, (std::vector<float>{1.0f, 0.8f, 0.5f}));
    // Silencing twice and releasing once must bring back the scene's volumes. That fails if calls
    // are counted, and also if the second call stores the zeros of the first as the volumes to
    // restore.
    Sounds().SilenceSounds(true);
    Sounds().SilenceSounds(true);
    EXPECT_EQ(Volumes(Sounds()), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    Sounds().SilenceSounds(false);
    EXPECT_EQ(Volumes(Sounds()), scene);

    bool ended = false;
    engine::Subscription prestige = PlayerProfile::OnPrestigeEnded.Subscribe([&] { ended = true; });
    m_world.Profile().PrestigePlayer();
    // No frame has been stepped since the call, so the silence has to take effect inside
    // PrestigePlayer itself and last until the end event.
    EXPECT_EQ(Volumes(Sounds()), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(m_world.Runner().StepUntil([&] { return ended; }, 10));
    EXPECT_EQ(Volumes(Sounds()), scene);
}

TEST_F(PresentationTest, TheLevelBarShowsExperienceOverNeededWithinAFullBar)
{
    DataManager& data = *DataManager::Instance();
    // Replaces the level table with two entries, level 1 needing 40 and level 2 needing 0.
    // LoadData has to follow, or the bar would go on using the values loaded before.
    data.LevelDataFile = R"({"levels":[{"level":1,"xp":40},{"level":2,"xp":0}]})";
    data.LoadData();
    LevelBar& bar = Find<LevelBar>();
    ASSERT_FLOAT_EQ(bar.FullBarLength(), 400.0f);
    struct Case
    {
        int m_level;
        int m_experience;
        const char* m_text;
        float m_width;
    };
    // The width is experience / needed * 400: 12/40 gives 120 and 20/40 gives 200. 55/40 would
    // give 550 and is capped at 400. A need of 0, or the -1 shown for level 3, which the table
    // lacks, gives a full bar instead of a division, and level 35 shows "Max".
    const Case cases[] = {
        {1, 12, "12/40", 120.0f}, {1, 0, "0/40", 0.0f},   {1, 20, "20/40", 200.0f}, {1, 55, "55/40", 400.0f},
        {2, 5, "5/0", 400.0f},    {3, 5, "5/-1", 400.0f}, {35, 7, "Max", 400.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_text);
        m_world.Profile().SetTileLevel(c.m_level);
        m_world.Profile().SetExperience(c.m_experience);
        bar.UpdateBar();
        EXPECT_EQ(bar.ExperienceText->text(), c.m_text);
        EXPECT_EQ(bar.LevelText->text(), std::to_string(c.m_level));
        EXPECT_FLOAT_EQ(bar.XP_bar->sizeDelta().x, c.m_width);
        EXPECT_FLOAT_EQ(bar.XP_bar->sizeDelta().y, 40.0f);
    }
}

TEST_F(PresentationTest, AnUncoveredDishLosesItsCoverThroughItsAnimation)
{
    const LineRow cell = m_world.Elements().GetEmptySpace().front();
    // Passing false as the last argument places the dish still covered, so the tap below has a
    // cover to remove.
    ElementScript* dish = m_world.Place(cell, 2, false);
    ASSERT_NE(dish, nullptr);
    // Held as an object reference, not a raw pointer, because the cover is destroyed during the
    // test and the reference can still be asked afterwards.
    const engine::ObjectRef<engine::GameObject> cover = dish->Cover;
    m_world.StepSeconds(1.0f); // the first wobble of the waiting cover sounds
    std::vector<std::string> sounds = Played(*Sounds().MenuSource);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_dishWobble"), 1);

    m_world.Tap(cell);
    // The dish counts as uncovered as soon as it is tapped, while the cover object lives on until
    // its animation has played. Both are checked before time moves on.
    ASSERT_FALSE(dish->IsCovered());
    EXPECT_TRUE(cover);
    m_world.StepSeconds(1.0f);
    EXPECT_FALSE(cover);
    sounds = Played(*Sounds().MenuSource);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_uncoverDish"), 1);
}

TEST_F(PresentationTest, TheGoldBarFollowsTheWalletFiveTimesASecondAtMost)
{
    GoldBar& bar = Find<GoldBar>();
    EXPECT_TRUE(bar.DoubleMask->activeSelf());
    BigNumber coin;
    coin.CreateFromString("1");
    int changes = 0;
    std::string shown = bar.TotalCoinsText->text();
    // The wallet changes in each of the 60 frames, but the text may change only 4 or 5 times. The
    // range allows for the refresh interval being partly used up when counting starts.
    for (int frame = 0; frame < 60; ++frame)
    {
        m_world.Profile().AddGold(coin);
        m_world.Step();
        if (bar.TotalCoinsText->text() != shown)
        {
            shown = bar.TotalCoinsText->text();
            ++changes;
        }
    }
    EXPECT_GE(changes, 4);
    EXPECT_LE(changes, 5);
    // A quarter of a second is longer than one refresh interval at five a second, so the text must
    // have caught up with the last coin.
    m_world.StepSeconds(0.25f);
    EXPECT_EQ(bar.TotalCoinsText->text(), m_world.Profile().GetGoldForDisplay());
    EXPECT_EQ(bar.CoinsPerSecondText->text(), m_world.Elements().GetGoldPerSecond(false).FormatToUI());
}

TEST_F(PresentationTest, TheFastCoinIconFollowsTheDoublerClock)
{
    FastCoinsButonController& icons = Find<FastCoinsButonController>();
    m_world.Step();
    EXPECT_TRUE(icons.InactiveIcon->activeSelf());
    EXPECT_FALSE(icons.ActiveIcon->activeSelf());
    // Half a second on the clock switches the icons within a frame. The 0.55 seconds stepped below
    // run past it, with 0.05 to spare for frames that do not add up exactly.
    m_world.Profile().SetCoinDoublerTime(0.5f);
    m_world.Step();
    EXPECT_TRUE(icons.ActiveIcon->activeSelf());
    EXPECT_FALSE(icons.InactiveIcon->activeSelf());
    m_world.StepSeconds(0.55f);
    EXPECT_FALSE(icons.ActiveIcon->activeSelf());
    EXPECT_TRUE(icons.InactiveIcon->activeSelf());
}

TEST_F(PresentationTest, TheFadePanelCoversTheStartAndThePrestige)
{
    // Looked up once and kept: the panel is deactivated after a fade, not destroyed, so the same
    // reference serves for the prestige.
    FadePanel& panel = Find<FadePanel>();
    m_world.StepSeconds(0.6f);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(engine::FindObjectOfType<BannerManager>(true), nullptr);

    bool ended = false;
    engine::Subscription prestige = PlayerProfile::OnPrestigeEnded.Subscribe([&] { ended = true; });
    m_world.Profile().PrestigePlayer();
    EXPECT_TRUE(panel.gameObject().activeSelf());
    ASSERT_TRUE(m_world.Runner().StepUntil([&] { return ended; }, 10));
    // The fade-out is timed from the end event: the panel is still active 0.4 seconds after it and
    // gone at 0.6.
    m_world.StepSeconds(0.4f);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    m_world.StepSeconds(0.2f);
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(PresentationTest, AMergeEffectFliesHalfItsParticlesThenGoesAndTheIconPlaysXp)
{
    struct Case
    {
        float m_duration;
        float m_arrival;
    };
    LevelBar& bar = Find<LevelBar>();
    VFXManager& effects = *VFXManager::Instance();
    // Arrival comes at half the duration, so 2 seconds of particles arrive after 1. A duration of
    // 0 is the edge case, which must still report its arrival once.
    for (const Case c : {Case{2.0f, 1.0f}, Case{0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.m_duration);
        // The builder captures the case by value, so it does not depend on the loop variable
        // whenever it runs. The particle system sits on a child, so the controller has to find it
        // below its own object.
        effects.MergeVFXTemplate = engine::Prefab("Fx",
                                                  [c](engine::GameObject& io_root)
                                                  {
                                                      io_root.AddComponent<ExperienceFXController>();
                                                      engine::GameObject::Create("Particles", &io_root)
                                                          .AddComponent<engine::ParticleSystem>()
                                                          .SetDuration(c.m_duration);
                                                  });
        int done = 0;
        engine::Subscription arrived = ExperienceFXController::OnExperienceFXDone.Subscribe([&] { ++done; });
        // The animator keeps its triggers from the previous case, so the check below is for one
        // more than this.
        const std::size_t triggers = bar.LevelIconAnimator->triggerHistory().size();
        effects.CreateMergeVFX(100.0f, 200.0f);
        auto* flight = engine::FindObjectOfType<ExperienceFXController>();
        ASSERT_NE(flight, nullptr);
        const engine::ObjectRef<engine::GameObject> object = &flight->gameObject();
        if (c.m_arrival > 0.0f)
        {
            // For the 2 second effect this stops at 0.9 seconds, just before the arrival. The next
            // step adds 0.25 and reaches 1.15, just after it.
            m_world.StepSeconds(c.m_arrival * 0.9f);
            EXPECT_EQ(done, 0);
        }
        m_world.StepSeconds(c.m_arrival * 0.2f + 0.05f);
        EXPECT_EQ(done, 1);
        // With no duration the object may already be gone by now, so only the longer case reads
        // its position.
        if (c.m_arrival > 0.0f)
        {
            ASSERT_TRUE(object);
            EXPECT_EQ(object->transform().position(),
                      (engine::Vector3{effects.MergeVFXTarget->transform().position().XY()}));
        }
        EXPECT_EQ(bar.LevelIconAnimator->triggerHistory().size(), triggers + 1);
        EXPECT_EQ(bar.LevelIconAnimator->triggerHistory().back(), "xp");
        // Steps past the end of the particles: 2 - 1 + 0.1 brings the longer case to 2.25 seconds
        // in all, after which the object must be gone.
        m_world.StepSeconds(c.m_duration - c.m_arrival + 0.1f);
        EXPECT_FALSE(object);
    }
}

TEST_F(PresentationTest, AFloatingGoldTextGoesAtTheEndOfItsAnimation)
{
    GoldProdController* text = GoldFarmCreator::Instance()->CreateSingle(10.0f, 20.0f);
    ASSERT_NE(text, nullptr);
    text->Setup("1.5K");
    const engine::ObjectRef<engine::GameObject> object = &text->gameObject();
    EXPECT_EQ(object->transform().position(), (engine::Vector3{10.0f, 20.0f, 0.0f}));
    EXPECT_EQ(text->AmountText->text(), "1.5K");
    // Brackets the end of the animation: the text is alive at 0.9 seconds and destroyed by 1.1.
    m_world.StepSeconds(0.9f);
    EXPECT_TRUE(object);
    m_world.StepSeconds(0.2f);
    EXPECT_FALSE(object);
}

// The music loop on its own sources, without a profile: the settings update only lets it start.
class MusicLoopTest : public test::EngineFixture
{
protected:
    // The initializer of m_sounds runs before this body, so the component already exists when its
    // sources are assigned. No frame has been stepped yet, so it never updates without them.
    MusicLoopTest()
    {
        engine::GameObject& object = engine::GameObject::Create("SoundFactory");
        m_sounds.MenuSource = &engine::GameObject::Create("Menu", &object).AddComponent<engine::AudioSource>();
        m_sounds.VoiceSource = &engine::GameObject::Create("Voice", &object).AddComponent<engine::AudioSource>();
        m_sounds.MusicSource = &engine::GameObject::Create("Music", &object).AddComponent<engine::AudioSource>();
    }

    std::vector<std::string> Tracks() const { return Played(*m_sounds.MusicSource); }

    SoundFactory& m_sounds = engine::GameObject::Create("Player").AddComponent<SoundFactory>();
};

TEST_F(MusicLoopTest, TheFirstTrackIsDrawnThenThePlaylistFollowsInOrderAndWraps)
{
    m_sounds.MusicClips = {engine::MakeAudioClip("a", 1.0f), engine::MakeAudioClip("b", 1.0f),
                           engine::MakeAudioClip("c", 1.0f)};
    StepFrames(30);
    EXPECT_TRUE(Tracks().empty()) << "no music before the settings are read";
    m_sounds.UpdateSoundSettings();
    // Room for at least five one-second tracks including any gaps between them. Five tracks from a
    // list of three must wrap at least once, whichever came first.
    StepFrames(60 * 8);
    const std::vector<std::string> tracks = Tracks();
    ASSERT_GE(tracks.size(), 5u);
    const std::string order = "abc";
    // The first track is drawn, so it is not predicted. Each later one is compared with its
    // predecessor: after "c" at index 2 comes (2 + 1) % 3 = 0, which is "a".
    for (std::size_t i = 1; i < tracks.size(); ++i)
    {
        EXPECT_EQ(order.find(tracks[i]), (order.find(tracks[i - 1]) + 1) % 3) << i;
    }

    // Switched off and on: the track after the one that was playing.
    const int playing = m_sounds.MusicIndex();
    m_sounds.MusicSource->SetEnabled(false);
    StepFrames(120);
    const std::size_t played = Tracks().size();
    m_sounds.MusicSource->SetEnabled(true);
    // Long enough for one track to start again but too short for a second, so the history must
    // grow by exactly one.
    StepFrames(30);
    ASSERT_EQ(Tracks().size(), played + 1);
    EXPECT_EQ(m_sounds.MusicIndex(), (playing + 1) % 3);
}

TEST_F(MusicLoopTest, OneTrackPlaysAgainAndNoTrackPlaysNothing)
{
    m_sounds.MusicClips = {engine::MakeAudioClip("only", 0.5f)};
    m_sounds.UpdateSoundSettings();
    StepFrames(60 * 4);
    const std::vector<std::string> tracks = Tracks();
    EXPECT_GE(tracks.size(), 3u);
    EXPECT_TRUE(
        std::all_of(tracks.begin(), tracks.end(), [](const std::string& i_track) { return i_track == "only"; }));

    m_sounds.MusicClips.clear();
    // Switching the object off and on makes the component meet the emptied playlist as it is
    // enabled again. The history must keep its length.
    m_sounds.gameObject().SetActive(false);
    m_sounds.gameObject().SetActive(true);
    StepFrames(60);
    EXPECT_EQ(Tracks().size(), tracks.size());
}

} // namespace
