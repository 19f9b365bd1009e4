#pragma once

#include "engine/audio/Audio.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"

#include <vector>

// Plays every sound of the game through three sources: misc sounds (interface and board), the dishes'
// voices, and the music, a playlist that starts on a random track once the settings are first read and
// then follows in order, wrapping. The sources follow the profile's sound and music settings (a
// disabled source plays nothing) and all three go quiet while an advert or a prestige silences them.
class SoundFactory : public engine::Component
{
    ENGINE_COMPONENT(SoundFactory, "SoundFactory")

public:
    enum class MiscType
    {
        OpenPopup = 0,
        ClosePopup = 1,
        NewDishLands = 2,
        MysteryDishLands = 3,
        UncoverDish = 4,
        MergeFoodGainXP = 5,
        MoneyFromFood = 6,
        TapToSpeedDish = 7,
        LevelUp = 8,
        DishWobble = 9,
        StorePurchase = 10,
        EarnMoney = 11,
        TileAppear = 12,
        Noof = 13,
    };

    static constexpr float kMusicPoll = 0.25f;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static SoundFactory* Instance() { return engine::Published<SoundFactory>(); }

    // Set on the scene: indexed by dish level, by MiscType, and the playlist. A missing clip plays nothing.
    std::vector<engine::AudioClipRef> ElementSounds;
    std::vector<engine::AudioClipRef> MiscSounds;
    std::vector<engine::AudioClipRef> MusicClips;
    engine::ObjectRef<engine::AudioSource> MenuSource;
    engine::ObjectRef<engine::AudioSource> VoiceSource;
    engine::ObjectRef<engine::AudioSource> MusicSource;

    void PlayMiscSound(MiscType i_type);
    void PlayElementSound(int i_level);
    // No count: one call with false undoes any number with true.
    void SilenceSounds(bool i_bSilence);
    void UpdateSoundSettings();
    void PrestigeStarted() { SilenceSounds(true); }
    void PrestigeEnded() { SilenceSounds(false); }

    int MusicIndex() const { return m_musicIndex; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine LoopMusicRoutine();
    void PlayTrack(int i_index);

    engine::ServiceToken m_publication;
    bool m_canPlay = false;
    int m_musicIndex = 0;
    float m_menuVolume = 1.0f;
    float m_voiceVolume = 1.0f;
    float m_musicVolume = 1.0f;
    engine::Subscription m_gameInitialised;
    engine::Subscription m_settingsChanged;
    engine::Subscription m_prestigeStarted;
    engine::Subscription m_prestigeEnded;
};
