/*
 * Routes one-shot effects and looping music to their audio sources and keeps two independent
 * controls on them. Settings switch a source's enabled flag, while silencing changes only its
 * volume, so the end of a prestige can't switch on a source the player turned off. The music loop
 * starts with the component but holds until UpdateSoundSettings has run once.
 */
#include "game/presentation/SoundFactory.h"

#include "engine/time/Random.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/SettingsController.h"

namespace
{
engine::AudioClipRef ClipAt(const std::vector<engine::AudioClipRef>& i_clips, int i_index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An index outside the list gives null instead of reading past the end.
    return i_index >= 0 && static_cast<std::size_t>(i_index) < i_clips.size()
               ? i_clips[static_cast<std::size_t>(i_index)]
               : nullptr;
}

void SetVolume(const engine::ObjectRef<engine::AudioSource>& i_source, float i_fVolume)
{
    if (i_source)
    {
        i_source->SetVolume(i_fVolume);
    }
}

void EnableSource(const engine::ObjectRef<engine::AudioSource>& i_source, bool i_bEnabled)
{
    if (i_source)
    {
        i_source->SetEnabled(i_bEnabled);
    }
}
} // namespace

void SoundFactory::Awake()
{
    m_publication = engine::Publish<SoundFactory>(this);
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { UpdateSoundSettings(); });
    m_settingsChanged = SettingsController::OnSettingsChanged.Subscribe([this] { UpdateSoundSettings(); });
    m_prestigeStarted = PlayerProfile::OnPrestigeStarted.Subscribe([this] { PrestigeStarted(); });
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { PrestigeEnded(); });
}

void SoundFactory::OnDestroy()
{
    m_gameInitialised.Reset();
    m_settingsChanged.Reset();
    m_prestigeStarted.Reset();
    m_prestigeEnded.Reset();
    m_publication.Reset();
}

void SoundFactory::Start()
{
    // The scene's volumes are the levels SilenceSounds(false) returns to, so they must be read
    // before anything sets a source to 0.
    m_menuVolume = MenuSource ? MenuSource->volume() : 1.0f;
    m_voiceVolume = VoiceSource ? VoiceSource->volume() : 1.0f;
    m_musicVolume = MusicSource ? MusicSource->volume() : 1.0f;
}

void SoundFactory::OnEnable()
{
    StartCoroutine(LoopMusicRoutine());
}

void SoundFactory::OnDisable()
{
    // The loop has to end along with the sources, or it would take the stopped music for a
    // finished track and start the next one.
    StopAllCoroutines();
    for (const auto* source : {&MenuSource, &VoiceSource, &MusicSource})
    {
        if (*source)
        {
            (*source)->Stop();
        }
    }
}

void SoundFactory::PlayMiscSound(MiscType i_type)
{
    if (MenuSource && MenuSource->enabled())
    {
        MenuSource->PlayOneShot(ClipAt(MiscSounds, static_cast<int>(i_type)));
    }
}

void SoundFactory::PlayElementSound(int i_level)
{
    if (VoiceSource && VoiceSource->enabled())
    {
        VoiceSource->PlayOneShot(ClipAt(ElementSounds, i_level));
    }
}

void SoundFactory::SilenceSounds(bool i_bSilence)
{
    SetVolume(MenuSource, i_bSilence ? 0.0f : m_menuVolume);
    SetVolume(VoiceSource, i_bSilence ? 0.0f : m_voiceVolume);
    SetVolume(MusicSource, i_bSilence ? 0.0f : m_musicVolume);
}

void SoundFactory::UpdateSoundSettings()
{
    // Set ahead of the profile check, so the playlist is released even when there is no profile to
    // read settings from.
    m_canPlay = true;
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr)
    {
        return;
    }
    EnableSource(MenuSource, profile->SFXOn());
    EnableSource(VoiceSource, profile->SFXOn());
    EnableSource(MusicSource, profile->MusicOn());
}

void SoundFactory::PlayTrack(int i_index)
{
    // Remembered so that the loop can work out the following track. MusicSource is used unchecked
    // here; callers test it first.
    m_musicIndex = i_index;
    MusicSource->SetClip(ClipAt(MusicClips, i_index));
    MusicSource->Play();
}

engine::Routine SoundFactory::LoopMusicRoutine()
{
    while (!m_canPlay)
    {
        co_await engine::WaitForEndOfFrame();
    }
    const int tracks = static_cast<int>(MusicClips.size());
    // Without a source or a playlist there is nothing to loop (the modulo below needs a track).
    if (!MusicSource || tracks == 0)
    {
        co_return;
    }
    PlayTrack(engine::Random::Range(0, tracks));
    // The source is tested again after each wait because it may have gone in the meantime.
    while (MusicSource)
    {
        co_await engine::WaitForEndOfFrame();
        co_await engine::WaitForSeconds(kMusicPoll);
        while (MusicSource && MusicSource->isPlaying())
        {
            co_await engine::WaitForSeconds(kMusicPoll);
        }
        co_await engine::WaitForSeconds(kMusicPoll);
        // With music switched off the loop waits here, so the playlist does not run on unheard and
        // the next track starts after it is switched on again.
        while (MusicSource && !MusicSource->enabled())
        {
            co_await engine::WaitForSeconds(kMusicPoll);
        }
        if (MusicSource)
        {
            // With 3 tracks, index 2 is followed by (2 + 1) % 3 = 0.
            PlayTrack((m_musicIndex + 1) % tracks);
        }
    }
}
