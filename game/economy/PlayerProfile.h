#pragma once

#include "core/storage/SaveSchedule.h"
#include "engine/event/Event.h"
#include "engine/nrbf/NrbfFormat.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"
#include "game/economy/BigNumber.h"

#include <cstdint>
#include <string>

// The player's persistent progress and settings and the rules that change them: wallet, experience
// and tile level, highest dish level, coin-doubler clock, prestige count, sound settings, tutorial
// and consent flags, and when the player last left. A splash-scene component alive for the whole
// run; the start-up sequence loads its record after it has started. It saves to "/profile.bin"
// every 5 s of game time while changed, on pause and quit, and at a prestige, but only once the
// first tutorial part is complete.
class PlayerProfile : public engine::Component
{
    ENGINE_COMPONENT(PlayerProfile, "PlayerProfile")

public:
    struct ProfileData
    {
        static constexpr engine::nrbf::TypeName NrbfType{"PlayerProfile+ProfileData", engine::nrbf::kGameLibrary};
        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("saveVersion", saveVersion);
            io_a.Member("experience", experience);
            io_a.Member("tileLevel", tileLevel);
            io_a.Member("elementLevel", elementLevel);
            io_a.Member("wallet", wallet);
            io_a.Member("exitTime", exitTime);
            io_a.Member("coinDoublerTime", coinDoublerTime);
            io_a.Member("storeViews", storeViews);
            io_a.Member("musicOn", musicOn);
            io_a.Member("sfxOn", sfxOn);
            io_a.Member("prestigeCount", prestigeCount);
            io_a.Member("GDPRConsent", GDPRConsent);
            io_a.Member("ftueFirstCompleted", ftueFirstCompleted);
            io_a.Member("ftueStoreCompleted", ftueStoreCompleted);
            io_a.Member("LowPerformanceDevice", LowPerformanceDevice);
        }
        // Clamps the levels, experience, doubler time and store views into their ranges.
        bool Validate();

        std::int32_t saveVersion = 1;
        std::int32_t experience = 0;
        std::int32_t tileLevel = 1;
        std::int32_t elementLevel = 0;
        BigNumber wallet;
        // UTC, so that time-zone and daylight-saving changes do not count as time away.
        engine::DateTime exitTime;
        float coinDoublerTime = 0.0f;
        std::int32_t storeViews = 0;
        bool musicOn = true;
        bool sfxOn = true;
        std::uint32_t prestigeCount = 0;
        bool GDPRConsent = false;
        bool ftueFirstCompleted = false;
        bool ftueStoreCompleted = false;
        bool LowPerformanceDevice = false;
    };

    static constexpr int m_maxTileLevel = 35;
    static constexpr int m_maxEltLevel = 39;
    static constexpr float SAVE_TIME = 5.0f;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static PlayerProfile* Instance() { return engine::Published<PlayerProfile>(); }

    static engine::Event<> OnTileLevelUp;
    static engine::Event<int> OnElementLevelUp;
    static engine::Event<> OnExperienceAdded;
    static engine::Event<> OnGoldAdded;
    static engine::Event<> OnPrestigeStarted;
    static engine::Event<> OnPrestigeEnded;

    // Record fields; a write marks the profile changed (except LowPerformanceDevice).
    int Experience() const { return m_internalData.experience; }
    void SetExperience(int i_value)
    {
        m_internalData.experience = i_value;
        m_saveSchedule.MarkDirty();
    }
    int TileLevel() const { return m_internalData.tileLevel; }
    void SetTileLevel(int i_value)
    {
        m_internalData.tileLevel = i_value;
        m_saveSchedule.MarkDirty();
    }
    int ElementLevel() const { return m_internalData.elementLevel; }
    void SetElementLevel(int i_value)
    {
        m_internalData.elementLevel = i_value;
        m_saveSchedule.MarkDirty();
    }
    const BigNumber& Wallet() const { return m_internalData.wallet; }
    engine::DateTime ExitTime() const { return m_internalData.exitTime; }
    std::uint32_t PrestigeCount() const { return m_internalData.prestigeCount; }
    float CoinDoublerTime() const { return m_internalData.coinDoublerTime; }
    void SetCoinDoublerTime(float i_value)
    {
        m_internalData.coinDoublerTime = i_value;
        m_saveSchedule.MarkDirty();
    }
    bool CoinDoublerActive() const { return m_internalData.coinDoublerTime > 0.0f; }
    int StoreViews() const { return m_internalData.storeViews; }
    void SetStoreViews(int i_value)
    {
        m_internalData.storeViews = i_value;
        m_saveSchedule.MarkDirty();
    }
    int MaxTileLevel() const { return m_maxTileLevel; }
    bool IsMaxTileLevel() const { return m_internalData.tileLevel == m_maxTileLevel; }
    bool MusicOn() const { return m_internalData.musicOn; }
    void SetMusicOn(bool i_value)
    {
        m_internalData.musicOn = i_value;
        m_saveSchedule.MarkDirty();
    }
    bool SFXOn() const { return m_internalData.sfxOn; }
    void SetSFXOn(bool i_value)
    {
        m_internalData.sfxOn = i_value;
        m_saveSchedule.MarkDirty();
    }
    bool FTUEFirstCompleted() const { return m_internalData.ftueFirstCompleted; }
    void SetFTUEFirstCompleted(bool i_value)
    {
        m_internalData.ftueFirstCompleted = i_value;
        m_saveSchedule.MarkDirty();
    }
    bool FTUEStoreCompleted() const { return m_internalData.ftueStoreCompleted; }
    void SetFTUEStoreCompleted(bool i_value)
    {
        m_internalData.ftueStoreCompleted = i_value;
        m_saveSchedule.MarkDirty();
    }
    bool GDPRConsent() const { return m_internalData.GDPRConsent; }
    void SetGDPRConsent(bool i_value)
    {
        m_internalData.GDPRConsent = i_value;
        m_saveSchedule.MarkDirty();
    }
    bool LowPerformanceDevice() const { return m_internalData.LowPerformanceDevice; }
    void SetLowPerformanceDevice(bool i_value) { m_internalData.LowPerformanceDevice = i_value; }

    // Takes the saved record; a missing or unreadable one gives a new record and an empty save folder.
    void LoadProfile();
    bool IsLoaded() const { return m_loaded; }
    // Writes the record once the first tutorial part is complete; the changed mark is cleared only
    // when the file was written, so a failed save is retried. False when nothing was written.
    bool SaveProfile();
    const Brisko::Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }

    std::string GetGoldForDisplay() const { return m_internalData.wallet.FormatToUI(); }
    void AddGold(const BigNumber& i_gold);
    // The caller has checked that the wallet holds the amount.
    void SpendGold(const BigNumber& i_gold);
    // Unlocks the dish level when it is new, then gathers experience: at most one tile level-up per call.
    void AddExperience(int i_level);
    void PrestigePlayer();

    // Takes the seconds from the exit time to now off the doubler clock (a clock set back changes nothing).
    void UpdateCoinDoubleTime();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void LevelUpElement(int i_newLevel);
    void LevelUpTile();
    void SetProgressParameters();
    Brisko::Toolbox::DeviceStorage::SaveResult WriteProfile() const;
    engine::Routine PrestigeRoutine();
    static ProfileData NewRecord();

    engine::ServiceToken m_publication;

    ProfileData m_internalData;
    engine::Subscription m_merged;
    engine::Subscription m_goldProduced;
    bool m_loaded = false;
    Brisko::Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{
        {.clock = Brisko::Toolbox::DeviceStorage::ESaveClock::GameTime,
         .intervalSeconds = SAVE_TIME,
         .bSaveOnPause = true,
         .bSaveOnQuit = true},
        [this] { return WriteProfile(); }};
};
